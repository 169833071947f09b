#include "authoring/quiz_text.h"

#include <algorithm>
#include <cstdio>

#include "authoring/text_encoding.h"
#include "quiz/description_format.h"

namespace mirvo::authoring {

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool isControlFor(char ch, TextUse use) {
  const auto c = static_cast<unsigned char>(ch);
  if ((c >= 0x20 && c != 0x7F) || c == 0) return false;  // a zero has its own message
  return use == TextUse::Typed || (c != '\t' && c != '\n' && c != '\r');
}

std::string controlName(char ch) {
  switch (ch) {
    case '\n': return "a line break (\\n)";
    case '\r': return "a line break (\\r)";
    case '\t': return "a tab (\\t)";
    case '\b': return "a backspace (\\b)";
    case '\f': return "a form feed (\\f)";
    default: {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(ch)));
      return "a control character (" + std::string(number) + ")";
    }
  }
}

}  // namespace

std::vector<std::string> quizTextProblems(std::string_view utf8, const std::string& name, std::string& out, TextUse use) {
  EncodingError e;
  if (!utf8ToCp1252(utf8, out, e)) {
    out.clear();
    if (e.codePoint == 0) return {name + " is not valid UTF-8"};
    // The character itself, as the author typed it, and its number for
    // the ones that do not show (a combining accent, a zero-width space).
    const std::size_t length = utf8Sequence(utf8.substr(e.offset), e.codePoint);
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(e.codePoint));
    return {name + ": " + inQuotes(utf8.substr(e.offset, length)) + " (" + number +
            ") cannot be shown by the player (it shows Windows-1252 characters only)"};
  }
  std::vector<std::string> problems;
  if (out.find('|') != std::string::npos) {
    problems.push_back(name + ": a \"|\" cannot be part of a text (it separates the quiz's fields)");
  }
  if (out.find('\0') != std::string::npos) {
    problems.push_back(name + ": a zero character cannot be part of a text");
  }
  if (use == TextUse::Code && out.find_first_of("\r\n") != std::string::npos) {
    problems.push_back(name + ": a reward code cannot hold a line break");
  } else if (const auto c = std::find_if(out.begin(), out.end(), [&](char ch) { return isControlFor(ch, use); });
             c != out.end()) {
    // Mostly a Windows path or a backslash meant as one: "C:\new" holds
    // a line break, which the author never sees in the source.
    problems.push_back(name + " holds " + controlName(*c) +
                       (use == TextUse::Typed ? ", which nobody can type in an answer box"
                                              : ", which the player cannot show") +
                       ": in a \"...\" text \\ starts an escape; write \\\\ for a backslash, or use '...' quotes");
  }
  if (out.size() > kMaxTextLength) {
    problems.push_back(name + " is " + std::to_string(out.size()) + " bytes in Windows-1252; at most " +
                       std::to_string(kMaxTextLength) + " fit");
  }
  return problems;
}

}  // namespace mirvo::authoring
