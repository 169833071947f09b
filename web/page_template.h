#pragma once
// The exported web page before a quiz is put in: markup, style, the play
// rules compiled to WebAssembly and the script that renders them, in one
// HTML text. Generated at build time from the files in web/.

#include <string_view>

namespace mirvo::web {

// Empty when mirvo was built without em++: there is then no page to export.
std::string_view pageTemplate();

// The studio before its players and page are put in (at its markers
// @MIRVO_STUDIO_PAGE@, @MIRVO_STUDIO_PLAYER32@, @MIRVO_STUDIO_PLAYER64@);
// empty without em++ or the npm modules it inlines.
std::string_view studioTemplate();

}  // namespace mirvo::web
