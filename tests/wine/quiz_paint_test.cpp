/*
 * Checks the paint resources a Quiz builds from its content and how it answers questions about its
 * own size. Each test makes a Quiz from a QuizContent and reads back its brushes and fonts through
 * GDI object queries. One test lets the Quiz go out of scope to show its GDI objects are deleted
 * with it. The last test checks the demonstration quiz's questions and background colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/demonstration_quiz.h"
#include "quiz/quiz_paint_win.h"

namespace mirvo {
namespace {

// GetObjectA on a deleted or non-brush handle returns a size other than a LOGBRUSH, so such a
// handle reads as CLR_INVALID and fails the colour comparison.
COLORREF brushColour(HBRUSH brush) {
  LOGBRUSH info{};
  if (GetObjectA(brush, sizeof info, &info) != sizeof info) return CLR_INVALID;
  return info.lbColor;
}

// If the handle is not a font, GetObjectA fills nothing and the zeroed LOGFONTA comes back.
LOGFONTA fontOf(HFONT font) {
  LOGFONTA info{};
  GetObjectA(font, sizeof info, &info);
  return info;
}

TEST(QuizModel, MakesItsFontsAndSixBrushesInTheirColours) {
  QuizContent content;
  content.backgroundRed = 10;
  content.backgroundGreen = 20;
  content.backgroundBlue = 30;
  const Quiz quiz(content);
  const struct {
    HBRUSH brush;
    COLORREF colour;
  } rows[] = {
      {quiz.paint.background.get(), RGB(10, 20, 30)}, {quiz.paint.wrong.get(), 0x000000FF},
      {quiz.paint.right.get(), 0x0000FF00},           {quiz.paint.anagram.get(), 0x000064FF},
      {quiz.paint.hint.get(), 0x0026CBFF},            {quiz.paint.questionLabel.get(), 0x00C0FFFF},
  };
  // COLORREF stores 0x00BBGGRR, so 0x000000FF is pure red for wrong, 0x0000FF00 pure green for
  // right.
  for (const auto& row : rows) EXPECT_EQ(brushColour(row.brush), row.colour);
  EXPECT_EQ(quiz.paint.backgroundColour, RGB(10, 20, 30));

  const LOGFONTA score = fontOf(quiz.paint.scoreFont.get());
  EXPECT_EQ(score.lfHeight, 25);
  EXPECT_EQ(score.lfWeight, 400);
  EXPECT_STREQ(score.lfFaceName, "");
  const LOGFONTA answer = fontOf(quiz.paint.answerFont.get());
  EXPECT_EQ(answer.lfHeight, 15);
  EXPECT_EQ(answer.lfWeight, 100);
}

// Shutdown destroys every window before the quiz, so nothing still draws
// with these when they go.
TEST(QuizModel, DestructionReleasesTheBrushesAndTheFonts) {
  std::vector<HGDIOBJ> objects;
  {
    const Quiz quiz{QuizContent{}};
    const QuizPaint& p = quiz.paint;
    objects = {p.background.get(), p.wrong.get(), p.right.get(),      p.anagram.get(),
               p.hint.get(),       p.questionLabel.get(), p.answerFont.get(), p.scoreFont.get()};
    for (HGDIOBJ object : objects) ASSERT_NE(GetObjectType(object), 0u);
  }
  // GetObjectType returns 0 for a handle that no longer names a GDI object, so each zero here is
  // an object released by the Quiz's destructor.
  for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u) << "still alive";
}

TEST(QuizModel, CountsQuestionsAndBoxesAndGivesQuestionTexts) {
  QuizContent content;
  content.answersPerQuestion = 2;
  content.questions = {{"a", "b", "first", "", ""}, {"c", "d", "second", "", ""}};
  const Quiz quiz(content);
  EXPECT_EQ(quiz.questionCount(), 2);
  // Boxes are questions times answers per question: 2 x 2 = 4.
  EXPECT_EQ(quiz.boxCount(), 4);
  const struct {
    int position;
    const char* text;
  } rows[] = {{0, "first"}, {1, "second"}, {2, ""}, {-1, ""}};
  for (const auto& row : rows) EXPECT_STREQ(quiz.questionText(row.position), row.text) << row.position;
}

TEST(QuizModel, DemonstrationQuizShowsSevenLikeQuestionsOnItsGreen) {
  const Quiz quiz(demonstrationQuiz());
  EXPECT_EQ(quiz.questionCount(), 7);
  EXPECT_EQ(quiz.boxCount(), 14);
  for (const QuestionContent& q : quiz.content.questions) {
    EXPECT_EQ(q.answer1, "test");
    EXPECT_EQ(q.answer2, "test");
    EXPECT_EQ(q.questionText, "emplacement");
  }
  EXPECT_EQ(quiz.paint.backgroundColour, 0x00A3CB35u);
}

}  // namespace
}  // namespace mirvo
