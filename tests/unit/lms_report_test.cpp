// What a learning platform is told: percentage, status against a mastery
// score, interaction ids and responses, and the answer sheet packed into
// suspend data (whole or not at all).
#include "evaluation/lms_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/suspend_data.h"

namespace mirvo {
namespace {

// Each question has two boxes, with answers "A<i>" and "B<i>" where i counts from 0. As the id
// test expects, question i+1 owns boxes 2i+1 and 2i+2, so three questions give six boxes.
PlayModel twoAnswerQuiz(int questions) {
  PlayQuiz q;
  q.answersPerQuestion = 2;
  for (int i = 0; i < questions; ++i) q.questions.push_back({"A" + std::to_string(i), "B" + std::to_string(i), ""});
  q.questionCount = questions;
  return PlayModel(q);
}

TEST(LmsReport, PercentageAndStatus) {
  // `typed` fills boxes from 1 in order, and boxes past its end stay untouched. A0 and B0 are the
  // two right boxes of question 1, so rows typing only them right expect 33. Completion stays
  // incomplete while any box is empty or holds only blanks. Success is unknown without a mastery
  // score or while incomplete. The last rows expect lowercase a2 and b2 to count as right.
  struct Row {
    const char* name;
    std::vector<std::string> typed;  // box 1, 2, ...
    std::optional<int> mastery;
    LmsProgress expected;
  };
  const std::vector<Row> rows = {
      {"nothing typed", {}, 50, {0, Completion::Incomplete, Success::Unknown}},
      {"a right question, a box empty", {"A0", "B0", "x", ""}, 50, {33, Completion::Incomplete, Success::Unknown}},
      {"a blank is no answer", {"A0", "B0", "x", "  ", "y", "z"}, 50, {33, Completion::Incomplete, Success::Unknown}},
      {"every box answered, no mastery", {"A0", "B0", "x", "y", "z", "w"}, std::nullopt,
       {33, Completion::Completed, Success::Unknown}},
      {"2 of 3 is not 67%", {"A0", "B0", "A1", "B1", "z", "w"}, 67, {67, Completion::Completed, Success::Failed}},
      {"2 of 3 passes 66%", {"A0", "B0", "A1", "B1", "z", "w"}, 66, {67, Completion::Completed, Success::Passed}},
      {"all right against 100", {"A0", "B0", "A1", "B1", "a2", "b2"}, 100, {100, Completion::Completed, Success::Passed}},
      {"0 passes 0", {"x", "y", "z", "w", "v", "u"}, 0, {0, Completion::Completed, Success::Passed}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PlayModel m = twoAnswerQuiz(3);
    // Each box is typed and judged at once, using 1-based box numbers.
    for (std::size_t i = 0; i < r.typed.size(); ++i) {
      m.setTyped(static_cast<int>(i) + 1, r.typed[i]);
      m.judge(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(lmsProgress(m, m.boxCount(), r.mastery), r.expected);
  }
}

TEST(LmsReport, InteractionIdsAndResponses) {
  PlayModel m = twoAnswerQuiz(12);
  // For these two-box questions the question number is (box - 1) / 2 + 1 and the answer number is
  // (box - 1) % 2 + 1, so box 24 gives q12_a2.
  EXPECT_EQ(interactionId(m, 1), "q1_a1");
  EXPECT_EQ(interactionId(m, 2), "q1_a2");
  EXPECT_EQ(interactionId(m, 24), "q12_a2");
  // A response loses its blanks at both ends and is cut to the given length, so 259 x's come back
  // as 255.
  EXPECT_EQ(interactionResponse("  Lut\xE8" "ce ", 255), "Lut\xE8" "ce");
  EXPECT_EQ(interactionResponse(std::string(259, 'x'), 255), std::string(255, 'x'));
}

// A question of each kind a platform tells apart: typed, one right choice,
// several, and true or false in either order and any case.
PlayModel choiceQuiz() {
  // Builds one choice question whose first text also fills the question's first field. `right` is
  // a bit mask read from the lowest bit, so 0b100 marks the third choice, reported as "c".
  const auto choice = [](std::vector<std::string> texts, ChoiceSet right, ChoiceMode mode) {
    PlayQuestion q{texts[0], "", ""};
    q.kind = QuestionKind::Choice;
    q.choices.texts = std::move(texts);
    q.choices.right = right;
    q.choices.mode = mode;
    return q;
  };
  PlayQuiz q;
  // Box 1 holds the typed question, and boxes 2 to 10 hold one choice question each, in this
  // order.
  q.questions = {
      {"Paris", "", ""},
      choice({"La Seine", "La Loire", "Le Rh\xF4ne"}, 0b100, ChoiceMode::One),
      choice({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, 0b1000000101, ChoiceMode::Several),
      choice({"Faux", "Vrai"}, 0b01, ChoiceMode::One),
      choice({" TRUE", "false"}, 0b01, ChoiceMode::One),
      choice({"Vrai", "Faux", "Je ne sais pas"}, 0b01, ChoiceMode::One),
      choice({"Vrai", "False"}, 0b01, ChoiceMode::One),
      choice({"Vrai", "Faux"}, 0b11, ChoiceMode::Several),
      choice({"La Seine", "La Loire", "Le Rh\xF4ne"}, 0b101, ChoiceMode::One),
      choice({"Vrai", "Faux"}, 0b11, ChoiceMode::One),
  };
  q.questionCount = static_cast<int>(q.questions.size());
  return PlayModel(q);
}

TEST(LmsReport, ChoiceInteractionsInEachVersionsSyntax) {
  struct Row {
    const char* name;
    int box;
    std::string line;  // what the box holds
    InteractionType type;
    const char* response12;
    std::vector<std::string> correct12;
    const char* response2004;
    std::vector<std::string> correct2004;
  };
  // Typed lines name choices by their texts, with several joined by "|", and responses name them
  // by letters from "a". SCORM 1.2 joins several letters with "," and writes true-false as t or f,
  // while 2004 joins them with "[,]" and writes true or false. A line naming no choice, or both
  // choices of a true-false, gives an empty response, while the right answers still show. A
  // one-choice question with two right choices gets one pattern per choice.
  const std::vector<Row> rows = {
      {"typed: its text, no pattern", 1, " Lyon ", InteractionType::FillIn, "Lyon", {}, "Lyon", {}},
      {"one right choice", 2, "La Loire", InteractionType::Choice, "b", {"c"}, "b", {"c"}},
      {"nothing chosen", 2, "", InteractionType::Choice, "", {"c"}, "", {"c"}},
      {"several, up to the tenth", 3, "2|4|11", InteractionType::Choice, "a,c,j", {"a,c,j"}, "a[,]c[,]j", {"a[,]c[,]j"}},
      {"true-false, false written first", 4, "Vrai", InteractionType::TrueFalse, "t", {"f"}, "true", {"false"}},
      {"true-false in capitals and blanks", 5, "false", InteractionType::TrueFalse, "f", {"t"}, "false", {"true"}},
      {"both of a true-false named by a sheet", 4, "Faux|Vrai", InteractionType::TrueFalse, "", {"f"}, "", {"false"}},
      {"three choices are no true-false", 6, "Vrai", InteractionType::Choice, "a", {"a"}, "a", {"a"}},
      {"words of two languages", 7, "False", InteractionType::Choice, "b", {"a"}, "b", {"a"}},
      {"both right: no true-false", 8, "Vrai", InteractionType::Choice, "a", {"a,b"}, "a", {"a[,]b"}},
      {"a line naming no choice", 2, "La Garonne", InteractionType::Choice, "", {"c"}, "", {"c"}},
      {"one picked, another accepted: a pattern each", 9, "La Seine", InteractionType::Choice, "a", {"a", "c"}, "a",
       {"a", "c"}},
      {"true and false both accepted: a choice, a pattern each", 10, "Faux", InteractionType::Choice, "b", {"a", "b"}, "b",
       {"a", "b"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PlayModel m = choiceQuiz();
    m.setTyped(r.box, r.line);
    EXPECT_EQ(interactionType(m, r.box), r.type);
    EXPECT_EQ(boxResponse(m, r.box, LmsVersion::Scorm12, 255), r.response12);
    EXPECT_EQ(correctResponses(m, r.box, LmsVersion::Scorm12), r.correct12);
    EXPECT_EQ(boxResponse(m, r.box, LmsVersion::Scorm2004, 250), r.response2004);
    EXPECT_EQ(correctResponses(m, r.box, LmsVersion::Scorm2004), r.correct2004);
  }
}

TEST(SuspendData, PackedWholeOrNotAtAll) {
  std::string sheet;
  // Ninety-six lines of the same few words pack below the 4096 budget and smaller than the sheet,
  // and unpack byte for byte.
  for (int i = 0; i < 96; ++i) sheet += "R\xE9ponse " + std::to_string(i) + "\r\n";
  const std::string packed = authoring::packSuspendData(sheet, 4096);
  ASSERT_FALSE(packed.empty());
  EXPECT_LT(packed.size(), sheet.size());
  EXPECT_EQ(authoring::unpackSuspendData(packed), sheet);
  // Too long even packed: nothing, never a cut sheet.
  std::string noise;
  // Lines mixing shifting punctuation, letter runs and large numbers leave little to pack, so with
  // a budget of 200 the result is empty rather than cut.
  for (int i = 0; i < 192; ++i) noise += std::string(1, static_cast<char>('!' + (i * 37) % 90)) + std::string(i % 7, static_cast<char>('a' + i % 26)) + std::to_string(i * 7919) + "\r\n";
  EXPECT_EQ(authoring::packSuspendData(noise, 200), "");
  // Text not made by packSuspendData, including a prefix followed by text that does not unpack,
  // gives a result that tests false instead of a sheet.
  for (const char* foreign : {"", "viewed=1,2,3", "mirvo1:***", "mirvo1:QUJD"}) {
    EXPECT_FALSE(authoring::unpackSuspendData(foreign)) << foreign;
  }
}

}  // namespace
}  // namespace mirvo
