#pragma once
// The commented starter source `mirvo new` writes: two questions that check
// and build as they stand, in the quiz maker's language (the keys and the
// words they take stay TOML's). For the picture, audio and video layouts the
// media lines are comments: a question without its file still builds, so
// the starter needs no file that is not there yet.

#include <string>

#include "authoring/messages.h"
#include "quiz/quiz_content.h"

namespace mirvo::authoring {

std::string starterSource(QuizType layout, Language language);

}  // namespace mirvo::authoring
