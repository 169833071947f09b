#pragma once
// UTF-8 <-> Windows-1252 (and the other encodings a text file may come
// in), for everything the authoring tool takes from or
// gives to a person (command line, quiz sources, printed TOML).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo::authoring {

struct EncodingError {
  std::size_t offset = 0;   // byte offset in the UTF-8 input
  char32_t codePoint = 0;   // the character that has no Windows-1252 byte (0: malformed UTF-8)
};

// False (and error filled) for malformed UTF-8 or a character outside Windows-1252.
bool utf8ToCp1252(std::string_view utf8, std::string& out, EncodingError& error);
// ASCII letters in lower case, every other byte as it is: how file names,
// keys and column headers are compared without regard to case.
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lowerAscii(std::string_view s);

// The length of the valid UTF-8 sequence at the start of `s` and its code
// point, or 0 (ASCII included).
std::size_t utf8Sequence(std::string_view s, char32_t& cp);
// Whether `text` is well-formed UTF-8 throughout.
bool isUtf8(std::string_view text);
std::string cp1252ToUtf8(std::string_view cp1252);
// Appends the UTF-8 form of code point c (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

// What an ANSI text box holds of what a person typed: each character that
// Windows-1252 cannot hold, and each malformed UTF-8 sequence, becomes one
// `replacement` byte instead of refusing the whole text.
std::string utf8ToCp1252Replacing(std::string_view utf8, char replacement);
// The characters of `utf8` that utf8ToCp1252Replacing replaces, each once,
// in the order they first come (a malformed sequence as U+FFFD), as UTF-8:
// what to tell a person whose text cannot be kept as typed. Empty when all
// of it can.
std::string unkeepableCharacters(std::string_view utf8);

struct SourceProblem;
// A text file's bytes as UTF-8: UTF-8 with or without a byte-order mark,
// UTF-16 with one, anything else read as Windows-1252 with a note saying so.
std::string decodeTextFile(std::span<const std::uint8_t> bytes, std::vector<SourceProblem>& notes);

}  // namespace mirvo::authoring
