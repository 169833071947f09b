// The question kinds' reader ("PATCH" 108) on arbitrary bytes: the first
// byte gives the question count and whether the quiz has two answers, the
// rest is the resource. What it accepts is a choice question the player can
// show and judge, writes back to bytes that read the same, and plays: every
// line of its own choices is taken and judged, a line naming any other text
// is refused. What it refuses leaves every question as it was (typed).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "evaluation/play_model.h"
#include "fuzz_check.h"
#include "quiz/description_format.h"

using namespace mirvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  QuizContent quiz;
  quiz.answersPerQuestion = (data[0] & 0x80) != 0 ? 2 : 1;
  quiz.questions.resize(data[0] & 0x7F);
  for (QuestionContent& q : quiz.questions) q.answer1 = "avant";
  const QuizContent before = quiz;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  if (readQuestionKinds(bytes, quiz) != ReadStatus::Ok) {
    FUZZ_CHECK(quiz == before);
    return 0;
  }
  for (const QuestionContent& q : quiz.questions) {
    if (q.kind == QuestionKind::Typed) continue;
    FUZZ_CHECK(q.kind == QuestionKind::Choice && quiz.answersPerQuestion == 1);
    FUZZ_CHECK(q.choices.wellFormed());
    for (const std::string& text : q.choices.texts) {
      FUZZ_CHECK(!text.empty() && text.size() <= kMaxTextLength && text.find('|') == std::string::npos);
    }
  }
  std::vector<std::uint8_t> written;
  FUZZ_CHECK(writeQuestionKinds(quiz, written) == WriteStatus::Ok);
  QuizContent again = before;
  FUZZ_CHECK(readQuestionKinds(written, again) == ReadStatus::Ok && again == quiz);

  // Played: the right choices' line is right (where one is picked, each
  // right choice alone), each choice's line is taken, and a line naming a
  // choice twice is not.
  PlayModel model(PlayQuiz::from(quiz));
  for (int position = 0; position < static_cast<int>(quiz.questions.size()); ++position) {
    const ChoiceParts& c = quiz.questions[static_cast<std::size_t>(position)].choices;
    if (quiz.questions[static_cast<std::size_t>(position)].kind != QuestionKind::Choice) continue;
    const int box = model.boxOf(position, 1);
    FUZZ_CHECK(model.choicesOf(box) != nullptr);
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      const ChoiceSet picked = c.mode == ChoiceMode::Several ? c.right : static_cast<ChoiceSet>(1u << i);
      if ((c.right & picked) != picked) continue;
      const std::string right = choiceLine(c, picked);
      FUZZ_CHECK(model.takesLine(box, right) && right.size() <= model.lineLimit(box));
      model.setTyped(box, right);
      FUZZ_CHECK(model.chosen(box) == picked);
      model.judge(box);
      FUZZ_CHECK(model.boxRight(box));
      if (c.mode == ChoiceMode::Several) break;
    }
    FUZZ_CHECK(model.takesLine(box, choiceLine(c, c.all())));
    FUZZ_CHECK(!model.takesLine(box, c.texts[0] + "|" + c.texts[0]));
  }
  return 0;
}
