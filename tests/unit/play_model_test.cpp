// The rules of a game without a window: verdicts, what a right answer
// reveals, score, reward code and the answer sheet.
#include "evaluation/play_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "evaluation/question_order.h"
#include "evaluation/sheet_lines.h"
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

// A typed question, then "Le plus long ?" (one right: La Loire), then
// "Lesquels ?" (Le Rhône and L'Aude right, ticked as check boxes).
PlayQuiz choiceQuiz(RevealMode reveal = RevealMode::None) {
  PlayQuiz q = oneAnswerQuiz({"Rome", "La Loire", "Le Rh\xF4ne"}, reveal);
  q.questions[1].kind = QuestionKind::Choice;
  q.questions[1].choices = {{"La Seine", "La Loire", "Le Rh\xF4ne"}, 0b010, ChoiceMode::One, ChoiceOrder::Written};
  q.questions[2].kind = QuestionKind::Choice;
  q.questions[2].choices = {{"Le Rh\xF4ne", "La Seine", "L'Aude", "La Garonne"}, 0b0101, ChoiceMode::Several,
                            ChoiceOrder::Shuffled};
  return q;
}

TEST(PlayModel, AChoiceQuestionIsRightForExactlyItsRightChoices) {
  const struct {
    int box;
    ChoiceSet chosen;
    std::string_view line;
    std::string_view verdict;
  } rows[] = {
      {2, 0b010, "La Loire", v::kRight},
      {2, 0b001, "La Seine", v::kWrong},
      {2, 0, "", v::kNothingTyped},
      {3, 0b0101, "Le Rh\xF4ne|L'Aude", v::kRight},
      {3, 0b0001, "Le Rh\xF4ne", v::kIncomplete},
      {3, 0b0100, "L'Aude", v::kIncomplete},
      {3, 0b0111, "Le Rh\xF4ne|La Seine|L'Aude", v::kWrong},
      {3, 0b0010, "La Seine", v::kWrong},
      {3, 0b1111, "Le Rh\xF4ne|La Seine|L'Aude|La Garonne", v::kWrong},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    PlayModel m(choiceQuiz(RevealMode::ExplanationText));
    m.setChosen(row.box, row.chosen);
    EXPECT_EQ(m.typed(row.box), row.line);
    EXPECT_EQ(m.chosen(row.box), row.chosen);
    const Judgement j = m.judge(row.box);
    EXPECT_EQ(j.verdict, row.verdict);
    EXPECT_EQ(j.questionPosition, row.box - 1);
    // A right choice reveals as an exactly typed answer does; anything else hides.
    EXPECT_EQ(j.showExplanation, row.verdict == v::kRight);
    EXPECT_EQ(j.clearExplanation, row.verdict != v::kRight);
    EXPECT_EQ(m.questionRight(row.box - 1), row.verdict == v::kRight);
    EXPECT_FALSE(m.boxRight(1));
  }
  // The same set whatever order a line names it in; a typed question's box
  // is no choice box.
  PlayModel m(choiceQuiz());
  m.setTyped(3, "L'Aude|Le Rh\xF4ne");
  EXPECT_EQ(m.judge(3).verdict, v::kRight);
  EXPECT_EQ(m.kindOf(1), QuestionKind::Typed);
  EXPECT_EQ(m.choicesOf(1), nullptr);
  m.setChosen(1, 0b1);
  EXPECT_EQ(m.typed(1), "");
  EXPECT_EQ(type(m, 1, "ROME").verdict, v::kRight);
  EXPECT_EQ(m.score(), 2);
}

// A question where the pupil picks one may accept other choices beside its
// answer: any one of them picked alone is right, two picked are wrong, never
// on the way, whichever of them is the declared answer.
TEST(PlayModel, AOneRightQuestionTakesAnyOfItsRightChoicesAlone) {
  const struct {
    ChoiceSet chosen;
    std::string_view verdict;
  } rows[] = {
      {0b010, v::kRight},  // the answer
      {0b100, v::kRight},  // accepted beside it
      {0b001, v::kWrong},
      {0b110, v::kWrong},  // both right ones: one is picked, not two
      {0b011, v::kWrong},
      {0, v::kNothingTyped},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chosen);
    PlayQuiz q = choiceQuiz(RevealMode::ExplanationText);
    q.questions[1].choices.right = 0b110;
    ASSERT_TRUE(q.questions[1].choices.wellFormed());
    PlayModel m(q);
    m.setChosen(2, row.chosen);
    const Judgement j = m.judge(2);
    EXPECT_EQ(j.verdict, row.verdict);
    EXPECT_EQ(j.showExplanation, row.verdict == v::kRight);
    EXPECT_EQ(m.score(), row.verdict == v::kRight ? 1 : 0);
  }
}

// What a sheet or a results file puts into a box must be a line of the
// box's own choices; anything else is refused before it changes a box.
TEST(PlayModel, AChoiceBoxTakesOnlyALineOfItsChoices) {
  const PlayModel m(choiceQuiz());
  const struct {
    std::string_view line;
    bool taken;
  } rows[] = {
      {"", true},
      {"Le Rh\xF4ne", true},
      {"La Garonne|Le Rh\xF4ne", true},
      {"le rh\xF4ne", false},   // choices are named as written
      {"La Loire", false},      // another question's choice
      {"L'Aude|L'Aude", false},
      {"L'Aude|", false},
      {"|L'Aude", false},
      {"L'Aude||La Seine", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(m.takesLine(3, row.line), row.taken);
    EXPECT_TRUE(m.takesLine(1, row.line));  // a typed box takes any text
  }
  const std::string sheet = "Rome\r\nLa Loire\r\nLa Seine|La Garonne\r\n";
  EXPECT_EQ(m.firstLineNotTaken(sheet), 0u);
  EXPECT_EQ(m.firstLineNotTaken(std::string("Rome\r\nLa Loire\r\nLa Loire\r\n")), 3u);
  EXPECT_EQ(m.firstLineNotTaken(std::string("Rome\r\nLa Garonne\r\n")), 2u);
  EXPECT_EQ(m.firstLineNotTaken(std::string("Rome\r\n")), 0u);  // lines missing at the end are empty boxes

  // Every choice at its longest fits a choice box's line, not a typed one's.
  PlayQuiz longest = choiceQuiz();
  longest.questions[2].choices.texts.clear();
  for (char c = 'a'; c < 'a' + static_cast<char>(kMaxChoices); ++c) {
    longest.questions[2].choices.texts.push_back(std::string(kMaxTextLength, c));
  }
  longest.questions[2].choices.right = 0b11;
  PlayModel all(longest);
  all.setChosen(3, longest.questions[2].choices.all());
  EXPECT_EQ(all.typed(3).size(), kMaxChoiceLineLength);
  EXPECT_EQ(all.chosen(3), longest.questions[2].choices.all());
  const std::string saved = all.sheetText();
  EXPECT_EQ(all.firstLineNotTaken(saved), 0u);
  PlayModel back(longest);
  std::size_t at = 0;
  for (int box = 1; box <= back.boxCount(); ++box) {
    const SheetLine line = readSheetLine(saved, at, back.lineLimit(box));
    back.setTyped(box, line.text);
    at = line.next;
  }
  EXPECT_EQ(back.chosen(3), longest.questions[2].choices.all());
}

TEST(ShownChoiceOrder, WrittenUnlessShuffledAndOwnToEachQuestionAndStart) {
  const ChoiceParts written{{"a", "b", "c", "d", "e", "f"}, 1, ChoiceMode::One, ChoiceOrder::Written};
  EXPECT_EQ(shownChoiceOrder(written, 3, 12345), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ChoiceParts shuffled = written;
  shuffled.order = ChoiceOrder::Shuffled;
  const std::vector<int> order = shownChoiceOrder(shuffled, 3, 12345);
  EXPECT_EQ(order, shownChoiceOrder(shuffled, 3, 12345));  // one start, one order
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Over a few starts and questions, orders differ: no question shows one order always.
  std::set<std::vector<int>> seen;
  for (std::uint32_t seed = 0; seed < 8; ++seed) {
    for (int position = 0; position < 4; ++position) seen.insert(shownChoiceOrder(shuffled, position, seed));
  }
  EXPECT_GT(seen.size(), 20u);
}

}  // namespace
}  // namespace mirvo
