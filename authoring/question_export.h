#pragma once
// A quiz written out for a learning platform's question bank, in GIFT or in
// its XML format: a typed question as a short-answer one (the answer and the
// accepted ones), a choice question as a multiple-choice one (or true/false,
// for "Vrai" and "Faux"), the explanation as general feedback, the pictures
// embedded in the XML. importQuestions reads either back to the same
// questions; what a format cannot hold is named in the notes.

#include <span>
#include <string>
#include <vector>

#include "authoring/messages.h"
#include "authoring/quiz_source.h"

namespace mirvo::authoring {

enum class BankFormat { Gift, MoodleXml };

struct WrittenBank {
  std::string text;                // UTF-8
  std::vector<Message> notes;  // what the format cannot carry ("the reward codes")
};

WrittenBank writeQuestionBank(const QuizContent& quiz, std::span<const MediaFile> media, BankFormat format);

// The notes writeQuestionBank gives, without writing the bank: they come
// from the quiz's keys and the media's roles, never from the media's bytes,
// so the studio can show them after every change without embedding a photo.
std::vector<Message> bankNotes(const QuizContent& quiz, std::span<const MediaFile> media, BankFormat format);

}  // namespace mirvo::authoring
