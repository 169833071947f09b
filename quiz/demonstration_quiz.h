#pragma once
// The quiz a player carrying no description plays, and what `mirvo inspect`
// reports for such an executable.

#include "quiz/quiz_content.h"

namespace mirvo {

QuizContent demonstrationQuiz();

}  // namespace mirvo
