// The answer-options reader: the first byte gives the question count (its
// low bit the answers per question), the rest is the options. What it
// accepts must fit the slots and write back to options that read the same.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "quiz/description_format.h"

using namespace mirvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  QuizContent quiz;
  quiz.questions.resize((data[0] >> 1) % 100);
  quiz.answersPerQuestion = (data[0] & 1) != 0 ? 2 : 1;
  quiz.answerOptions.accents = AccentRule::Ignore;
  const AnswerOptions before = quiz.answerOptions;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  if (readAnswerOptions(bytes, quiz) != ReadStatus::Ok) {
    FUZZ_CHECK(quiz.answerOptions == before);
    return 0;
  }
  FUZZ_CHECK(quiz.answerOptions.accepted.size() == quiz.questions.size());
  for (const AcceptedAnswers& a : quiz.answerOptions.accepted) {
    if (quiz.answersPerQuestion == 1) FUZZ_CHECK(a.answer2.empty());
    for (const auto* list : {&a.answer1, &a.answer2}) {
      for (const std::string& text : *list) {
        FUZZ_CHECK(!text.empty() && text.size() <= kMaxTextLength);
        FUZZ_CHECK(text.find('|') == std::string::npos);
      }
    }
  }
  std::vector<std::uint8_t> written;
  FUZZ_CHECK(writeAnswerOptions(quiz, written) == WriteStatus::Ok);
  QuizContent again = quiz;
  again.answerOptions = before;
  FUZZ_CHECK(readAnswerOptions(written, again) == ReadStatus::Ok && again == quiz);
  return 0;
}
