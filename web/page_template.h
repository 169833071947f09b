#pragma once
// The exported web page before a quiz is put in: markup, style, the play
// rules compiled to WebAssembly and the script that renders them, in one
// HTML text. Generated at build time from the files in web/.

#include <string_view>

namespace mirvo::web {

// Where `mirvo export` puts the quiz (a JSON object) into the template.
inline constexpr std::string_view kQuizMarker = "@MIRVO_QUIZ@";

// Empty when mirvo was built without em++: there is then no page to export.
std::string_view pageTemplate();

}  // namespace mirvo::web
