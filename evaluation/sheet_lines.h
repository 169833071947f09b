#pragma once
// Reading the answer sheet line by line, over the bytes of the whole file.
// The player maps the file and hands the bytes in.

#include <cstddef>
#include <span>
#include <string_view>

#include "quiz/quiz_content.h"

namespace mirvo {

struct SheetLine {
  // At most kMaxTextLength bytes: what an answer box is ever read back with.
  std::string_view text;
  // Where the following line starts; equals the sheet size past its end.
  std::size_t next = 0;
};

// The line that starts at `position`. Only CR ends a line; everything from
// that CR up to and including the next LF is passed over, so LF-only line
// ends stay inside the text. A line longer than kMaxTextLength bytes is cut
// there and the rest of it skipped, so the lines after it keep their boxes.
// A choice box's line may be longer: `maxLength` says how long.
SheetLine readSheetLine(std::span<const char> sheet, std::size_t position, std::size_t maxLength = kMaxTextLength);

// Whether bytes a pupil chose are an answer sheet for `boxes` answer boxes,
// before they replace every answer: what the player writes is one line per
// box of Windows-1252 text, each ended by CR LF. A line longer than a box
// holds is still read, cut, as the player reads it.
enum class SheetVerdict {
  Sheet,
  Empty,         // no byte at all
  NotText,       // a zero, a control character other than tab, or a line end other than CR LF
  TooManyLines,  // more lines than the quiz has boxes
};

struct SheetCheck {
  SheetVerdict verdict = SheetVerdict::Empty;
  std::size_t lines = 0;    // counted up to kMaxCountedLines
  std::size_t answers = 0;  // lines that are not empty
};

// A file of more lines than this is no sheet; they are counted no further.
inline constexpr std::size_t kMaxCountedLines = 999;

SheetCheck checkAnswerSheet(std::span<const char> sheet, std::size_t boxes);

}  // namespace mirvo
