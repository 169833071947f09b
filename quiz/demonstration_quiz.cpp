/*
 * Returns a picture quiz of two answers per question that reveals text and picture, with fixed
 * titles, labels and background colour, and seven questions sharing the same texts.
 */
#include "quiz/demonstration_quiz.h"

namespace mirvo {

QuizContent demonstrationQuiz() {
  QuizContent q;
  q.type = QuizType::Picture;
  q.answersPerQuestion = 2;
  q.revealMode = RevealMode::TextAndPicture;
  q.title = "Nom du mirvo";
  q.creator = "Createur mirvo";
  q.quizExplanation = "Explications du mirvo";
  q.columnLabel1 = "Pr\xE9nom - Nom";
  q.columnLabel2 = "Manga / Anime";
  q.backgroundRed = 53;
  q.backgroundGreen = 203;
  q.backgroundBlue = 163;
  q.questions.assign(7, QuestionContent{"test", "test", "emplacement", "", "", "", ""});
  return q;
}

}  // namespace mirvo
