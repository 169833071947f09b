#pragma once
// Reads the quiz from the executable's own "PATCH" resources, or gives the
// demonstration quiz when the executable carries none.

#include "quiz/loader_texts.h"
#include "quiz/quiz_content.h"

#include <string>

namespace mirvo {

// Reports failures itself (quiz/loader_texts.h). A description that cannot be
// unpacked or read gives the player's first values (kUnreadQuizTitle…) and no
// question: none is claimed without a record behind it. Codes that cannot be
// read leave the quiz without codes.
QuizContent loadQuizContent();

// The identity of the quiz this executable carries, as its results file
// names it (quiz/quiz_identity.h): the same as the page's and `mirvo
// results`'. Read again from the resources when a pupil hands in.
std::string loadedQuizIdentity();

}  // namespace mirvo
