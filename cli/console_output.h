#pragma once
// What mirvo prints is UTF-8. A Windows console shows it right only when it
// is handed UTF-16 through its wide-character output, whatever its code page
// and font; a file or a pipe gets the UTF-8 bytes as they are.

#include <cstddef>
#include <string_view>

namespace mirvo::cli {

// Where std::cout and std::cerr are a Windows console, they write through
// WriteConsoleW from here on. Elsewhere, and on any other system, nothing
// changes.
void writeConsolesWide();

// How many bytes at the start of `utf8` are whole characters: a character
// cut at the end, whose other bytes are still to come, is left out.
std::size_t wholeUtf8Prefix(std::string_view utf8);

}  // namespace mirvo::cli
