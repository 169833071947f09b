// The pictures' texts reader: the first byte gives the question count, the
// rest is the texts. What it accepts fits the text slots and writes back to
// texts that read the same; what it refuses leaves the questions alone.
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
  quiz.questions.resize(data[0] % 100);
  if (!quiz.questions.empty()) quiz.questions[0].pictureText = "avant";
  const QuizContent before = quiz;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  if (readPictureTexts(bytes, quiz) != ReadStatus::Ok) {
    FUZZ_CHECK(quiz == before);
    return 0;
  }
  for (const QuestionContent& q : quiz.questions) {
    for (const std::string* text : {&q.pictureText, &q.answerPictureText}) {
      FUZZ_CHECK(text->size() <= kMaxTextLength && text->find('|') == std::string::npos);
    }
  }
  std::vector<std::uint8_t> written;
  FUZZ_CHECK(writePictureTexts(quiz, written) == WriteStatus::Ok);
  QuizContent again = before;
  FUZZ_CHECK(readPictureTexts(written, again) == ReadStatus::Ok && again == quiz);
  return 0;
}
