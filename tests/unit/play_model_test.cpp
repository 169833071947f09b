// The rules of a game without a window: verdicts, what a right answer
// reveals, score, reward code and the answer sheet.
#include "evaluation/play_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/verdict_words.h"

namespace mirvo {
namespace {

namespace v = verdict;

PlayQuiz oneAnswerQuiz(std::vector<std::string> answers, RevealMode reveal = RevealMode::None) {
  PlayQuiz q;
  q.revealMode = reveal;
  for (std::string& a : answers) q.questions.push_back({std::move(a), "", "why"});
  q.questionCount = static_cast<int>(q.questions.size());
  return q;
}

Judgement type(PlayModel& m, int box, std::string_view text) {
  m.setTyped(box, text);
  return m.judge(box);
}

// One row per word a box can end with.
TEST(PlayModel, JudgesEveryVerdict) {
  const struct {
    const char* expected;
    const char* typed;
    std::string_view verdict;
  } rows[] = {
      {"Paris", "", v::kNothingTyped},
      {"Paris", "  paris ", v::kRight},
      {"Roma", "amor", v::kAnagram},
      {"chat", "chats", v::kOneEdit},
      {"ABCDEFGHIJ", "ABCDEFGH", v::kTwoEdits},
      {"ABCDEFGHIJK", "ABCDEFGH", v::kTooShort},
      {"ABCDEFGHIJ", "ABCDEF", v::kNotFar},
      {"chat", "le chat noir", v::kTooLong},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMXYZ", v::kMostlyAlike},
      {"Paris", "Lyon", v::kWrong},
  };
  for (const auto& row : rows) {
    PlayModel m(oneAnswerQuiz({row.expected}));
    EXPECT_EQ(type(m, 1, row.typed).verdict, row.verdict) << row.typed;
    EXPECT_EQ(m.verdict(1), row.verdict) << row.typed;
  }
}

TEST(PlayModel, BoxesCountQuestionByQuestionAndPastTheRecordsUseTheLastOne) {
  PlayQuiz q;
  q.answersPerQuestion = 2;
  q.questions = {{"Son Goku", "Dragon Ball", ""}, {"Luffy", "One Piece", ""}};
  q.questionCount = 3;  // one more than the records, as the demonstration quiz
  PlayModel m(q);
  ASSERT_EQ(m.boxCount(), 6);
  EXPECT_EQ(type(m, 2, "dragon ball").verdict, v::kRight);
  EXPECT_EQ(type(m, 3, "luffy").verdict, v::kRight);
  EXPECT_EQ(type(m, 6, "One Piece").verdict, v::kRight);
  EXPECT_EQ(type(m, 5, "Luffy").questionPosition, 2);

  PlayQuiz empty;
  empty.questionCount = 2;
  PlayModel none(empty);
  EXPECT_EQ(type(none, 1, "x").verdict, v::kOneEdit);  // one byte away from the empty answer
  EXPECT_EQ(type(none, 9, "x").verdict, v::kNothingTyped);  // no such box: nothing happens
}

TEST(PlayModel, ARightQuestionNeedsEveryAnswerAndCountsOnce) {
  PlayQuiz q;
  q.answersPerQuestion = 2;
  q.questions = {{"Paris", "Marseille", ""}, {"Rome", "Milan", ""}};
  q.questionCount = 2;
  PlayModel m(q);
  type(m, 1, "Paris");
  EXPECT_FALSE(m.questionRight(0));
  EXPECT_EQ(m.score(), 0);
  type(m, 2, "Marseile");  // "Quasiment" does not count
  EXPECT_EQ(m.score(), 0);
  type(m, 2, "Marseille");
  EXPECT_TRUE(m.questionRight(0));
  EXPECT_EQ(m.score(), 1);
  type(m, 1, "");  // emptied: "?" again
  EXPECT_EQ(m.verdict(1), v::kNothingTyped);
  EXPECT_EQ(m.score(), 0);
}

// An exact answer to the whole question reveals what the mode says; a right
// answer with blanks around it scores but reveals nothing; anything else
// empties the explanation.
TEST(PlayModel, RevealFollowsTheModeAndNeedsAnExactAnswer) {
  const struct {
    RevealMode mode;
    const char* typed;
    bool explanation, picture, clear;
  } rows[] = {
      {RevealMode::None, "paris", false, false, false},
      {RevealMode::AnswerPicture, "paris", false, true, false},
      {RevealMode::ExplanationText, "PARIS", true, false, false},
      {RevealMode::TextAndPicture, "Paris", true, true, false},
      {RevealMode::TextAndPicture, "  Paris ", false, false, false},
      {RevealMode::TextAndPicture, "Pari", false, false, true},
      {RevealMode::TextAndPicture, "", false, false, true},
      {static_cast<RevealMode>(7), "Paris", false, false, false},
  };
  for (const auto& row : rows) {
    PlayModel m(oneAnswerQuiz({"Paris"}, row.mode));
    const Judgement j = type(m, 1, row.typed);
    EXPECT_EQ(j.showExplanation, row.explanation) << row.typed << " mode " << static_cast<int>(row.mode);
    EXPECT_EQ(j.showAnswerPicture, row.picture) << row.typed << " mode " << static_cast<int>(row.mode);
    EXPECT_EQ(j.clearExplanation, row.clear) << row.typed << " mode " << static_cast<int>(row.mode);
  }
}

TEST(PlayModel, TwoAnswersRevealOnlyWhenBothAreExact) {
  PlayQuiz q;
  q.answersPerQuestion = 2;
  q.revealMode = RevealMode::ExplanationText;
  q.questions = {{"Paris", "Marseille", "why"}};
  q.questionCount = 1;
  PlayModel m(q);
  EXPECT_FALSE(type(m, 1, "paris").showExplanation);  // the second box is still empty
  EXPECT_TRUE(type(m, 2, "marseille").showExplanation);
}

TEST(PlayModel, ScoreTextAndRewardCode) {
  PlayQuiz q = oneAnswerQuiz({"a", "b", "c"});
  q.rewardCodes = {"C1", "C2"};
  PlayModel m(q);
  const struct {
    std::vector<const char*> typed;
    const char* score;
    std::string_view code;
  } rows[] = {
      {{"x", "x", "x"}, " 0 / 3", kNoRewardCode},
      {{"a", "x", "x"}, " 1 / 3", "C1"},
      {{"a", "b", "x"}, " 2 / 3", "C2"},
      {{"a", "b", "c"}, " 3 / 3", ""},  // beyond the code list: an empty code
  };
  for (const auto& row : rows) {
    for (int box = 1; box <= 3; ++box) type(m, box, row.typed[box - 1]);
    EXPECT_EQ(m.scoreText(), row.score);
    EXPECT_EQ(m.rewardCode(), row.code) << row.score;
  }
}

TEST(PlayModel, SheetHasOneCrLfLinePerBoxCutAsABoxIsRead) {
  PlayQuiz q;
  q.answersPerQuestion = 2;
  q.questions = {{"a", "b", ""}};
  q.questionCount = 2;
  PlayModel m(q);
  m.setTyped(1, "Paris");
  m.setTyped(3, std::string(300, 'x'));
  m.setTyped(0, "ignored");
  m.setTyped(5, "ignored");
  EXPECT_EQ(m.sheetText(), "Paris\r\n\r\n" + std::string(kMaxTextLength, 'x') + "\r\n\r\n");
}

TEST(PlayModel, FromContentKeepsAnswersRevealAndCodes) {
  QuizContent c;
  c.answersPerQuestion = 2;
  c.revealMode = RevealMode::AnswerPicture;
  c.questions = {{"a1", "a2", "text", "expl", "", "", ""}};
  c.rewardCodes = {"CODE"};
  c.answerOptions = {AccentRule::Ignore, {{{"b1"}, {"b2"}}}};
  const PlayQuiz q = PlayQuiz::from(c);
  EXPECT_EQ(q.answersPerQuestion, 2);
  EXPECT_EQ(q.questionCount, 1);
  EXPECT_EQ(q.revealMode, RevealMode::AnswerPicture);
  ASSERT_EQ(q.questions.size(), 1u);
  EXPECT_EQ(q.questions[0].answer2, "a2");
  EXPECT_EQ(q.questions[0].explanation, "expl");
  EXPECT_EQ(q.rewardCodes, std::vector<std::string>{"CODE"});
  EXPECT_EQ(q.answerOptions, c.answerOptions);
}

// A two-answer question with other answers accepted for each box: one game
// played row by row, every row typing one box and checking the whole state.
TEST(PlayModel, AcceptedAnswersJudgeCountAndRevealLikeTheAnswer) {
  PlayQuiz q;
  q.answersPerQuestion = 2;
  q.revealMode = RevealMode::TextAndPicture;
  q.questions = {{"Paris", "France", "why"}, {"Rome", "Italie", "why"}};
  q.questionCount = 3;  // the third question is judged against the last record
  q.answerOptions = {AccentRule::Exact, {{{"Lut\xE8" "ce"}, {"Gaule"}}, {{"Roma"}, {}}}};
  PlayModel m(q);
  const struct {
    int box;
    const char* typed;
    std::string_view verdict;
    bool reveal;
    int score;
  } rows[] = {
      {1, "lut\xE8" "ce", v::kRight, false, 0},  // box 2 still empty: no reveal, no point
      {2, "GAULE", v::kRight, true, 1},        // both boxes exact through accepted answers
      {2, " Gaule", v::kRight, false, 1},      // right, counts, but a blank is not exact
      {2, "Gaul", v::kOneEdit, false, 0},      // nearest candidate: "Gaule"
      {2, "france", v::kRight, true, 1},       // the answer and an accepted one together
      {1, "lutece", v::kOneEdit, false, 0},    // accents count here
      {3, "roma", v::kRight, false, 0},
      {4, "Italie", v::kRight, true, 1},
      {5, "Roma", v::kRight, false, 1},        // past the records: the last record's
      {6, "italie", v::kRight, true, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    const Judgement j = type(m, row.box, row.typed);
    EXPECT_EQ(j.verdict, row.verdict);
    EXPECT_EQ(j.showExplanation, row.reveal);
    EXPECT_EQ(j.showAnswerPicture, row.reveal);
    EXPECT_EQ(m.score(), row.score);
  }
}

TEST(PlayModel, IgnoredAccentsJudgeAndRevealWithoutThem) {
  PlayQuiz q = oneAnswerQuiz({"\xC9tienne", "Montr\xE9" "al"}, RevealMode::ExplanationText);
  q.answerOptions.accents = AccentRule::Ignore;
  PlayModel m(q);
  const Judgement j = type(m, 1, "etienne");
  EXPECT_EQ(j.verdict, v::kRight);
  EXPECT_TRUE(j.showExplanation);
  EXPECT_EQ(type(m, 2, "MONTREAL ").verdict, v::kRight);
  EXPECT_FALSE(m.judge(2).showExplanation);  // the blank still keeps the reveal back
  EXPECT_EQ(m.score(), 2);
}

// A quiz that forgives typos scores a slip of one letter as right, code and
// all, while the box still shows the slip's verdict, the sheet keeps what was
// typed and nothing is revealed; capitals that count score nothing.
TEST(PlayModel, ForgivenTyposScoreAndExactCapitalsDoNot) {
  const struct {
    const char* typed;
    TypoRule typos;
    CaseRule letterCase;
    std::string_view verdict;
    bool right;
  } rows[] = {
      {"Pars", TypoRule::Forgive, CaseRule::Ignore, v::kOneEdit, true},
      {"Pairs", TypoRule::Forgive, CaseRule::Ignore, v::kAnagram, true},
      {"Sarip", TypoRule::Forgive, CaseRule::Ignore, v::kAnagram, false},
      {"Pxrxs", TypoRule::Forgive, CaseRule::Ignore, v::kTwoEdits, false},
      {"Pars", TypoRule::Count, CaseRule::Ignore, v::kOneEdit, false},
      {"paris", TypoRule::Count, CaseRule::Exact, v::kCapitals, false},
      {"paris", TypoRule::Forgive, CaseRule::Exact, v::kCapitals, false},
      {"Paris", TypoRule::Count, CaseRule::Exact, v::kRight, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    PlayQuiz q = oneAnswerQuiz({"Paris", "Rome"}, RevealMode::ExplanationText);
    q.rewardCodes = {"UN", "DEUX"};
    q.answerOptions.typos = row.typos;
    q.answerOptions.letterCase = row.letterCase;
    PlayModel m(q);
    const Judgement j = type(m, 1, row.typed);
    EXPECT_EQ(j.verdict, row.verdict);
    EXPECT_EQ(m.boxRight(1), row.right);
    EXPECT_EQ(m.score(), row.right ? 1 : 0);
    EXPECT_EQ(m.rewardCode(), row.right ? "UN" : kNoRewardCode);
    // Only the exact answer reveals.
    EXPECT_EQ(j.showExplanation, row.verdict == v::kRight);
    EXPECT_EQ(m.sheetText(), std::string(row.typed) + "\r\n\r\n");
  }
}

}  // namespace
}  // namespace mirvo
