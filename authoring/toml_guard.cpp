#include "authoring/toml_guard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "authoring/text_encoding.h"

namespace mirvo::authoring {

namespace {

// Whether the line around `at` gives a media file, where a "\" is a
// Windows folder separator rather than a mistyped escape.
bool onMediaLine(std::string_view text, std::size_t at) {
  const std::size_t start = text.rfind('\n', at);
  std::string_view line = text.substr(start == std::string_view::npos ? 0 : start + 1);
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  return line.starts_with("media") || line.starts_with("answer_picture");
}

// What a "\" before `next` in a "..." text means to an author who did not
// mean an escape.
Message badEscape(std::string_view text, std::size_t at, char next) {
  if (onMediaLine(text, at)) return message(MessageId::TomlWindowsPath);
  const bool printable = next != ' ' && std::isprint(static_cast<unsigned char>(next));
  return printable ? message(MessageId::TomlNotAnEscape, std::string(1, next))
                   : message(MessageId::TomlBackslashNotAnEscape);
}

bool hexDigitsFollow(std::string_view rest, std::size_t count) {
  return rest.size() >= count && std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(count),
                                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "C:\Users" in a "..." text: \U would start a character number, which
// toml++ reports as a broken value; the author meant a backslash.
Message badNumberEscape(std::string_view text, std::size_t at) {
  if (onMediaLine(text, at)) return badEscape(text, at, text[at + 1]);
  constexpr std::size_t kLongestShown = 12;
  std::size_t end = at + 2;
  while (end < text.size() && end - at < kLongestShown && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
  const bool four = text[at + 1] == 'u';
  constexpr int kShortDigits = 4, kLongDigits = 8;
  return message(MessageId::TomlNotANumberEscape, text.substr(at, end - at), std::string(1, text[at + 1]),
                 four ? kShortDigits : kLongDigits);
}

}  // namespace

// toml++ 3.3.0 asks whether a character is whitespace in places where TOML
// only allows ASCII, and for most of U+00A1 to U+0499 (the accented letters
// among them) that test reaches code the library marks unreachable. So it
// never sees such a character there:
// - outside strings and comments, where keys, numbers and words are ASCII
//   anyway, a byte above 0x7F is refused;
// - in a """ text, a "\" right before one (no escape) is refused, and the
//   first character after a line-ending "\" is handed over as \uXXXX, which
//   is the same text.
// `safe` receives what toml++ may parse; lines stay where they were.
// A quote opens a string only where a key or value starts (line start, after
// = [ { or ,); a quote or bracket anywhere else is refused. Quoted dotted
// keys go with it: a quiz source has no use for them.
// A text left open at its line end (or a """ text at the file's end), and an
// escape TOML does not have, are the author's typing mistakes: said here in
// their words.
TomlHazard prepareForToml(std::string_view text, std::string& safe) {
  enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral };
  In in = In::Code;
  std::uint32_t line = 1;
  bool continued = false;  // in a """ text after a line-ending "\", only whitespace so far
  char last = '\n';        // the last character that counts outside strings and comments
  bool keyHere = true;     // a key may start: at a line start, in an inline table after { or ,
  std::string nesting;     // arrays and inline tables open in the current value
  std::uint32_t opened = 0;  // where the current """ or ''' text began
  std::size_t i = 0;
  safe.clear();
  safe.reserve(text.size());
  const auto emit = [&](std::size_t n) {
    safe.append(text.substr(i, n));
    i += n;
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") emit(3);  // a UTF-8 byte-order mark, as Notepad writes
  const auto runOf = [&](char quote) {
    std::size_t n = 0;
    while (i + n < text.size() && text[i + n] == quote) ++n;
    return n;
  };
  while (i < text.size()) {
    const char c = text[i];
    const bool ascii = static_cast<unsigned char>(c) <= 0x7F;
    // TOML allows no control character but tab anywhere, and toml++ checks
    // some of them only with assertions.
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
      return {line, message(MessageId::TomlControlCharacter)};
    }
    if (c == '\n') {
      if (in == In::Basic || in == In::Literal) {
        return {line, message(in == In::Basic ? MessageId::TomlTextNotClosedOnLine : MessageId::TomlLiteralNotClosedOnLine)};
      }
      ++line;
      if (in != In::MultiBasic && in != In::MultiLiteral) in = In::Code;
      if (in == In::Code) {
        last = '\n';
        if (nesting.empty()) keyHere = true;
      }
      emit(1);
      continue;
    }
    if (continued && c != ' ' && c != '\t' && c != '\r') {
      continued = false;
      char32_t cp = 0;
      if (const std::size_t n = ascii ? 0 : utf8Sequence(text.substr(i), cp)) {
        char escape[16];
        std::snprintf(escape, sizeof escape, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(cp));
        safe += escape;
        i += n;
        continue;
      }
    }
    switch (in) {
      case In::Code:
        if (!ascii) return {line, message(MessageId::TomlNonAsciiOutsideQuotes)};
        if (c == '#') in = In::Comment;
        // Only where a key or value starts can a quote open a text, or a
        // bracket a table, array or inline table. Anywhere else either would
        // be glued to a bare word, which is never valid, and the parser would
        // read the rest differently from this scan: refused.
        if ((c == '"' || c == '\'' || c == '[' || c == '{') &&
            std::string_view("\n=[{,").find(last) == std::string_view::npos) {
          return {line, message(MessageId::TomlQuoteAfterWord)};
        }
        // Which "=" starts a value: in the middle of a bare value one would
        // make the scan take what follows for a new value and its texts.
        if (c == '=') {
          if (!keyHere) return {line, message(MessageId::TomlEqualsWhereValueGoes)};
          keyHere = false;
        } else if (c == '{' || (c == '[' && !keyHere)) {
          if (keyHere) return {line, message(MessageId::TomlBraceWhereKeyGoes)};
          nesting += c;
          keyHere = c == '{';
        } else if (c == ',' && !nesting.empty() && nesting.back() == '{') {
          keyHere = true;
        } else if ((c == ']' || c == '}') && !nesting.empty() && nesting.back() == (c == ']' ? '[' : '{')) {
          nesting.pop_back();
          keyHere = false;
        }
        if (c == '"' || c == '\'') {
          last = c;
          const bool multi = runOf(c) >= 3;
          in = c == '"' ? (multi ? In::MultiBasic : In::Basic) : (multi ? In::MultiLiteral : In::Literal);
          opened = line;
          emit(multi ? 3 : 1);
          continue;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '#') last = c;
        break;
      case In::Comment: break;
      case In::Basic:
      case In::MultiBasic:
        if (c == '\\') {
          std::size_t j = i + 1;
          while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
          if (in == In::MultiBasic && j < text.size() && static_cast<unsigned char>(text[j]) > 0x7F) {
            return {line, message(MessageId::TomlBackslashBeforeNonAscii)};
          }
          if (in == In::MultiBasic && (j < text.size() && (text[j] == '\n' || text[j] == '\r'))) {
            continued = true;
            emit(j - i);
            continue;
          }
          const char next = i + 1 < text.size() ? text[i + 1] : '\n';
          if (next != '\n' && next != '\r' && std::string_view("btnfr\"\\uU").find(next) == std::string_view::npos) {
            return {line, badEscape(text, i, next)};
          }
          if ((next == 'u' || next == 'U') && !hexDigitsFollow(text.substr(i + 2), next == 'u' ? 4 : 8)) {
            return {line, badNumberEscape(text, i)};
          }
          // An escape takes the next byte with it, so \" does not end the
          // text; a line end after it is left to the line count.
          emit(i + 1 < text.size() && text[i + 1] != '\n' ? 2 : 1);
          continue;
        }
        [[fallthrough]];
      case In::Literal:
      case In::MultiLiteral: {
        const char quote = in == In::Basic || in == In::MultiBasic ? '"' : '\'';
        if (c != quote) break;
        if (in == In::Basic || in == In::Literal) {
          in = In::Code;
          break;
        }
        // Up to two quotes may end the text right before its closing three.
        const std::size_t run = runOf(quote);
        if (run >= 3) in = In::Code;
        emit(run);
        continue;
      }
    }
    emit(1);
  }
  if (in == In::Basic || in == In::Literal) {
    return {line, message(MessageId::TomlTextNotClosed)};
  }
  if (in == In::MultiBasic || in == In::MultiLiteral) {
    return {opened, message(MessageId::TomlTripleQuotesNotClosed)};
  }
  return {};
}

std::optional<SourceProblem> encodingProblem(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return SourceProblem{0, Severity::Error, message(MessageId::FileIsUtf16)};
  }
  // UTF-16 without a byte-order mark: ASCII text with a zero byte after (or
  // before) each character.
  if (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0')) {
    return SourceProblem{0, Severity::Error, message(MessageId::FileIsUtf16)};
  }
  std::uint32_t line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      line += c == '\n';
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = utf8Sequence(text.substr(i), cp);
    if (n == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", c);
      return SourceProblem{line, Severity::Error, message(MessageId::FileNotUtf8, byte)};
    }
    i += n;
  }
  return std::nullopt;
}

// toml++'s description of a syntax error, in the words of someone writing a
// quiz; what it cannot place gets the general rule.
Message syntaxInAuthorWords(std::string_view description) {
  const auto has = [&](std::string_view part) { return description.find(part) != std::string_view::npos; };
  if (has("redefine existing") && has("'question'")) {
    return message(has("array") ? MessageId::TomlQuestionTableAndArray : MessageId::TomlQuestionTableTwice);
  }
  if (has("redefine existing")) {
    const std::size_t open = description.find('\'');
    const std::size_t close = open == std::string_view::npos ? open : description.find('\'', open + 1);
    return close == std::string_view::npos
               ? message(MessageId::TomlThisKeyGivenTwice)
               : message(MessageId::TomlKeyGivenTwice, description.substr(open + 1, close - open - 1));
  }
  if (has("end-of-file")) return message(MessageId::TomlFileEndsInside);
  if (has("expected '='")) return message(MessageId::TomlKeyWithoutValue);
  if (has("inline table")) return message(MessageId::TomlInlineTableNotClosed);
  if (has("closing ']'")) return message(MessageId::TomlListNotClosed);
  if (has("expected ']'")) return message(MessageId::TomlHeaderNotClosed);
  if (has("expected a comment or whitespace") || has("value-terminator")) {
    return message(MessageId::TomlSomethingFollowsValue);
  }
  // A bare word is taken for true, false, inf or nan, a bare number for an
  // integer, float, date or time.
  if (has("expected value") || has("value type") || has("digit") || has("leading zero") || has("boolean") ||
      has("integer") || has("floating") || has("date") || has("time") || has("infinity") || has("nan")) {
    return message(MessageId::TomlNeitherTextNorNumber);
  }
  return message(MessageId::TomlNotALine);
}

std::string_view linesBefore(std::string_view text, std::uint32_t line) {
  std::size_t end = 0;
  for (std::uint32_t l = 1; l < line; ++l) {
    const std::size_t nl = text.find('\n', end);
    if (nl == std::string_view::npos) return text;
    end = nl + 1;
  }
  return text.substr(0, end);
}

}  // namespace mirvo::authoring
