#pragma once
// The exported web page before a quiz is put in: markup, style, the play
// rules compiled to WebAssembly and the script that renders them, in one
// HTML text. Generated at build time from the files in web/.

#include <string_view>

namespace mirvo::web {

// Empty when mirvo was built without em++: there is then no page to export.
std::string_view pageTemplate();

}  // namespace mirvo::web
