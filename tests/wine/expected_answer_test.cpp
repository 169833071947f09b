// Which expected answer each answer box of the player's quiz document is
// judged against, through the play model the window code renders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/verdict_words.h"
#include "quiz/quiz_paint_win.h"
#include "quiz_spec.h"
#include "resources/control_ids.h"
#include "ui/judgement.h"

namespace mirvo {
namespace {

using testing::QuizSpec;

struct Case {
  int boxId;
  int position;
  std::string answer;  // typed exactly, it must be judged "BRAVO"
};

void expectAnswers(const QuizSpec& spec, const std::vector<Case>& cases) {
  const Quiz quiz(spec.content());
  for (const auto& c : cases) {
    PlayModel model(PlayQuiz::from(quiz.content));
    const int box = c.boxId - kAnswerBoxBase;
    model.setTyped(box, c.answer);
    const Judgement got = model.judge(box);
    EXPECT_EQ(got.questionPosition, c.position) << c.boxId;
    EXPECT_EQ(got.verdict, c.answer.empty() ? verdict::kNothingTyped : verdict::kRight) << c.boxId;
    // And nothing else is right for it.
    model.setTyped(box, c.answer + "xyz");
    EXPECT_NE(model.judge(box).verdict, verdict::kRight) << c.boxId;
  }
}

TEST(ExpectedAnswerFor, OneAnswerPerQuestion) {
  QuizSpec quiz;
  quiz.addQuestion("Paris", "", "Capitale de la France ?");
  quiz.addQuestion("Rome", "", "Capitale de l'Italie ?");
  quiz.questionCount = 5;  // more than the records: the last record answers
  expectAnswers(quiz, {{4001, 0, "Paris"}, {4002, 1, "Rome"}, {4005, 4, "Rome"}});
}

TEST(ExpectedAnswerFor, TwoAnswersPerQuestion) {
  QuizSpec quiz;
  quiz.answersPerQuestion = 2;
  quiz.addQuestion("Hugo", "Victor", "");
  quiz.addQuestion("Zola", "\xC9mile", "");
  expectAnswers(quiz, {{4001, 0, "Hugo"}, {4002, 0, "Victor"}, {4003, 1, "Zola"}, {4004, 1, "\xC9mile"}});
}

TEST(ExpectedAnswerFor, QuizWithoutRecordsGivesAnEmptyAnswer) {
  const QuizSpec spec;  // two questions, no record: empty answers
  const Quiz quiz(spec.content());
  PlayModel model(PlayQuiz::from(quiz.content));
  for (int box : {1, 2}) {
    model.setTyped(box, "x");
    EXPECT_EQ(model.judge(box).verdict, verdict::kOneEdit) << box;  // one byte from the empty answer
  }
}

TEST(ExpectedAnswerFor, RewardCodesAndExplanationsComeFromTheDocument) {
  QuizSpec spec;
  spec.addQuestion("Paris", "", "");
  spec.rewardCodes = {"CODE-1", ""};
  const Quiz quiz(spec.content());
  const PlayQuiz play = PlayQuiz::from(quiz.content);
  ASSERT_EQ(play.rewardCodes.size(), 2u);
  EXPECT_EQ(play.rewardCodes[0], "CODE-1");
  EXPECT_EQ(play.questionCount, quiz.questionCount());
}

}  // namespace
}  // namespace mirvo
