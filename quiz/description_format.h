#pragma once
// Reader and writer of the unpacked quiz description ("PATCH" 104), of the
// reward-code list ("PATCH" 105), of the answer options ("PATCH" 106) and of
// the pictures' texts ("PATCH" 107).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "quiz/quiz_content.h"

namespace mirvo {

enum class ReadStatus {
  Ok,
  EndsEarly,          // the bytes end inside a number or before a "|" / CR
  FieldTooLong,       // a field or code line of more than 259 bytes
  BadType,            // type byte outside 1..4
  BadAnswerCount,     // answers byte other than 1 or 2
  TooManyQuestions,   // more than 96
  BadLineEnd,         // a code line whose CR is not followed by LF
  UnknownVersion,     // answer options or pictures' texts of a version this program does not know
  BadAccentRule,      // answer options' accent byte other than 0 or 1
  CountMismatch,      // answer options or pictures' texts for another number of questions than the description's
  EmptyField,         // an accepted answer that is empty
  UnusedAnswer,       // answers accepted for answer 2 in a quiz of one answer per question
  TrailingBytes,      // bytes after the last group of the answer options or pictures' texts
  BadWindowSize,      // answer options' window byte other than 0 or 1
  BadRule,            // answer options' case, typo or order byte other than 0 or 1
  BadWebsite,         // answer options' website that is not an http or https address
  BadKind,            // a question kind this program does not know, or one the quiz's layout has no place for
  BadChoices,         // choices out of 2..10, an empty one, one twice, or right choices that are none, past them, or several for one
};

// First byte of the answer options: the layout that follows. A reader takes
// only the versions it knows, so a later layout is never misread. Version 2
// is version 1 followed by one byte, the window size; it is written only for
// a quiz whose window is not fixed, so every other quiz keeps version 1.
inline constexpr std::uint8_t kAnswerOptionsVersion = 1;
inline constexpr std::uint8_t kAnswerOptionsWithWindowVersion = 2;
// Version 3 is version 2 followed by the case rule, the typo rule and the
// question order (a byte each) and the website (a field ended by "|",
// empty for none). It is written only for a quiz that uses one of these, so
// every other quiz keeps the version it had.
inline constexpr std::uint8_t kAnswerOptionsWithRulesVersion = 3;
// Version 4 is version 3 followed, per question of the description, by its
// own accent rule and case rule, a byte each: 0 the quiz's, else 1 + the
// rule's value. It is written only for a quiz with a question that has a
// rule of its own.
inline constexpr std::uint8_t kAnswerOptionsWithQuestionRulesVersion = 4;
inline constexpr std::uint8_t kQuizRule = 0;
// First byte of the pictures' texts; then the question count, then per
// question two fields: the picture's text and the answer picture's.
inline constexpr std::uint8_t kPictureTextsVersion = 1;
// First byte of the question kinds ("PATCH" 108); then the question count,
// then per question its kind byte and that kind's parts (a choice question:
// a flags byte, the choice count, the choices as "|"-ended fields, the right
// ones as a 16-bit set, low byte first). A later kind is a new kind byte; a
// reader refuses a kind it does not know rather than judge it as another.
inline constexpr std::uint8_t kQuestionKindsVersion = 1;
// The flags byte of a choice question.
inline constexpr std::uint8_t kChoiceSeveralFlag = 1;
inline constexpr std::uint8_t kChoiceShuffledFlag = 2;
// Accepted answers per expected answer: their count is one byte.
inline constexpr std::size_t kMaxAcceptedAnswers = 255;

enum class WriteStatus {
  Ok,
  SeparatorInText,    // a "|" in a field
  TextTooLong,        // a field or code over 259 bytes
  LineBreakInCode,    // a CR or LF in a reward code
  TooManyQuestions,
  TooManyCodes,       // more codes than questions
  BadAnswerCount,
  BadType,
  ZeroInText,         // a zero byte in a field or code (the reader would drop it)
  UnusedText,         // a second answer, explanation or second reveal field the
                      // answer count or reveal mode leaves no place for
  BadRevealMode,      // outside 0..255 (one byte)
  EmptyText,          // an accepted answer that is empty
  TooManyAccepted,    // more than kMaxAcceptedAnswers for one answer
  BadAccentRule,      // neither Exact nor Ignore
  BadWindowSize,      // neither Fixed nor Fit
  BadRule,            // a case rule, typo rule or question order of no known value
  BadWebsite,         // a website that is not an http or https address
  BadChoices,         // a choice question's choices or right ones the question kinds cannot carry
};

// Fills quiz from the unpacked description. Never reads outside bytes.
// Anything but Ok leaves quiz exactly as it was: a description is taken
// whole or not at all. On Ok every field is replaced and rewardCodes and
// answerOptions are emptied (they come from their own resources). A zero byte inside a field
// is dropped; bytes after the colour are not read; a reveal-mode byte above
// 3 is kept (it reveals nothing and reads no explanation).
ReadStatus readDescription(std::span<const std::uint8_t> bytes, QuizContent& quiz);
// Fills quiz.rewardCodes from the unpacked code list; reads one CR LF line
// per question of quiz.questions, so on Ok rewardCodes holds exactly that
// many codes (empty lines are empty codes). Lines after those are not read.
// Anything but Ok leaves quiz.rewardCodes as it was.
ReadStatus readRewardCodes(std::span<const std::uint8_t> bytes, QuizContent& quiz);

// Fills quiz.answerOptions from the unpacked answer options, checked against
// the question count and answers per question of quiz (read first). Anything
// but Ok leaves quiz.answerOptions as it was.
ReadStatus readAnswerOptions(std::span<const std::uint8_t> bytes, QuizContent& quiz);
// Fills the pictureText and answerPictureText of quiz.questions (read first)
// from the unpacked pictures' texts. Anything but Ok leaves them as they were.
ReadStatus readPictureTexts(std::span<const std::uint8_t> bytes, QuizContent& quiz);
// Fills the kind and choices of quiz.questions (read first) from the
// unpacked question kinds. Anything but Ok leaves them as they were: the
// quiz then plays every question as typed.
ReadStatus readQuestionKinds(std::span<const std::uint8_t> bytes, QuizContent& quiz);

// Anything but Ok leaves out empty. The code list has one line per question;
// codes missing at the end are written as empty lines.
WriteStatus writeDescription(const QuizContent& quiz, std::vector<std::uint8_t>& out);
WriteStatus writeRewardCodes(const QuizContent& quiz, std::vector<std::uint8_t>& out);
// One group per question of quiz, whether or not quiz.answerOptions.inUse():
// whether to carry them at all is the caller's choice.
WriteStatus writeAnswerOptions(const QuizContent& quiz, std::vector<std::uint8_t>& out);
// One pair of fields per question, whether or not hasPictureTexts: whether to
// carry them at all is the caller's choice.
WriteStatus writePictureTexts(const QuizContent& quiz, std::vector<std::uint8_t>& out);
// One kind per question, whether or not hasQuestionKinds: whether to carry
// them at all is the caller's choice.
WriteStatus writeQuestionKinds(const QuizContent& quiz, std::vector<std::uint8_t>& out);

}  // namespace mirvo
