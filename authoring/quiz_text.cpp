#include "authoring/quiz_text.h"

#include <algorithm>
#include <cstdio>

#include "authoring/text_encoding.h"
#include "quiz/description_format.h"

namespace mirvo::authoring {

namespace {

bool isControlFor(char ch, TextUse use) {
  const auto c = static_cast<unsigned char>(ch);
  if ((c >= 0x20 && c != 0x7F) || c == 0) return false;  // a zero has its own message
  return use == TextUse::Typed || (c != '\t' && c != '\n' && c != '\r');
}

Message controlName(char ch) {
  switch (ch) {
    case '\n': return message(MessageId::ControlLineBreakN);
    case '\r': return message(MessageId::ControlLineBreakR);
    case '\t': return message(MessageId::ControlTab);
    case '\b': return message(MessageId::ControlBackspace);
    case '\f': return message(MessageId::ControlFormFeed);
    default: {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(ch)));
      return message(MessageId::ControlOther, number);
    }
  }
}

}  // namespace

std::vector<Message> quizTextProblems(std::string_view utf8, const Message& name, std::string& out, TextUse use) {
  EncodingError e;
  if (!utf8ToCp1252(utf8, out, e)) {
    out.clear();
    if (e.codePoint == 0) return {message(MessageId::TextNotUtf8, name)};
    // The character itself, as the author typed it, and its number for
    // the ones that do not show (a combining accent, a zero-width space).
    const std::size_t length = utf8Sequence(utf8.substr(e.offset), e.codePoint);
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(e.codePoint));
    return {message(MessageId::TextCharacterNotShown, name, utf8.substr(e.offset, length), number)};
  }
  std::vector<Message> problems;
  if (out.find('|') != std::string::npos) {
    problems.push_back(message(MessageId::TextHoldsBar, name));
  }
  if (out.find('\0') != std::string::npos) {
    problems.push_back(message(MessageId::TextHoldsZero, name));
  }
  if (use == TextUse::Code && out.find_first_of("\r\n") != std::string::npos) {
    problems.push_back(message(MessageId::CodeHoldsLineBreak, name));
  } else if (const auto c = std::find_if(out.begin(), out.end(), [&](char ch) { return isControlFor(ch, use); });
             c != out.end()) {
    // Mostly a Windows path or a backslash meant as one: "C:\new" holds
    // a line break, which the author never sees in the source.
    problems.push_back(message(use == TextUse::Typed ? MessageId::TextHoldsControlTyped : MessageId::TextHoldsControlShown,
                               name, controlName(*c)));
  }
  if (out.size() > kMaxTextLength) {
    problems.push_back(message(MessageId::TextTooLong, name, out.size(), kMaxTextLength));
  }
  return problems;
}

}  // namespace mirvo::authoring
