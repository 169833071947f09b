#pragma once
// What a media file's name says it is, the one rule for the source reader
// and the importers: a clip plays by its extension, in any letter case.

#include <string_view>

#include "quiz/quiz_content.h"

namespace mirvo::authoring {

// A file name's extension as paths have it: from the last dot of the last
// component, none for a name that only starts with one (".mp3").
std::string_view extensionOf(std::string_view name);

// QuizType::Audio for an .mp3 file, QuizType::Video for an .avi file,
// QuizType::Text for any other name (nothing the player plays).
QuizType clipKindOf(std::string_view name);

}  // namespace mirvo::authoring
