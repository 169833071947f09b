#include "evaluation/sheet_lines.h"

#include <algorithm>

#include "quiz/quiz_content.h"

namespace mirvo {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
}  // namespace

SheetLine readSheetLine(std::span<const char> sheet, std::size_t position, std::size_t maxLength) {
  const std::size_t size = sheet.size();
  std::size_t at = std::min(position, size);
  const std::size_t start = at;
  while (at < size && sheet[at] != kCr) ++at;
  const std::size_t length = std::min(at - start, maxLength);
  while (at < size && sheet[at] != kLf) ++at;
  // Past the LF, or one past the end: a caller at or beyond the end keeps
  // getting empty lines.
  const std::size_t next = at < size ? at + 1 : size;
  return {std::string_view(sheet.data() + start, length), next};
}

SheetCheck checkAnswerSheet(std::span<const char> sheet, std::size_t boxes) {
  SheetCheck out;
  if (sheet.empty()) return out;
  std::size_t length = 0;  // of the line so far
  const auto endLine = [&] {
    ++out.lines;
    if (length > 0) ++out.answers;
    length = 0;
  };
  for (std::size_t at = 0; at < sheet.size(); ++at) {
    const auto c = static_cast<unsigned char>(sheet[at]);
    if (c == kCr) {
      // CR LF ends a line; a CR or LF on its own is read otherwise by the player.
      if (at + 1 >= sheet.size() || sheet[at + 1] != kLf) return {SheetVerdict::NotText, out.lines, out.answers};
      ++at;
      endLine();
      if (out.lines >= kMaxCountedLines) break;
      continue;
    }
    if ((c < 0x20 && c != '\t') || c == 0x7F) return {SheetVerdict::NotText, out.lines, out.answers};
    ++length;
  }
  if (length > 0) endLine();  // a last line without its CR LF
  out.verdict = out.lines > boxes ? SheetVerdict::TooManyLines : SheetVerdict::Sheet;
  return out;
}

}  // namespace mirvo
