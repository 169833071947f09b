/*
 * Tests the answer-sheet code. readSheetLine returns one CR LF line's text and the position just
 * after it. checkAnswerSheet judges a whole file against a number of boxes and counts its lines
 * and non-empty answers. sheetNameForModule derives the sheet's file name from a module path. The
 * restore helper chains readSheetLine calls, filling boxes in order the way the panel does.
 */
#include "evaluation/sheet_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "evaluation/sheet_name.h"
#include "quiz/quiz_content.h"

namespace mirvo {
namespace {

using namespace std::string_literals;

// Every line of a sheet, read the way the panel reads it for `boxes` boxes.
std::vector<std::string> restore(std::string_view sheet, int boxes) {
  std::vector<std::string> lines;
  std::size_t position = 0;
  for (int k = 0; k < boxes; ++k) {
    const SheetLine line = readSheetLine(sheet, position);
    lines.emplace_back(line.text);
    // Feeding next back is what moves to the following line; without it every box would get the
    // first line again.
    position = line.next;
  }
  return lines;
}

TEST(SheetLines, RestoresEveryBoxFromItsLine) {
  struct Case {
    const char* name;
    std::string sheet;
    int boxes;
    std::vector<std::string> expected;
  };
  // The first sheet's lines take 7+2+6+7+2+3 = 27 bytes. Only CR LF ends a line: LF-only text
  // fills one box whole, and a lone CR cuts its line there and drops everything up to the next LF.
  // Once the sheet runs out, each further box is empty.
  const Case cases[] = {
      {"six CR LF lines, 27 bytes", std::string("Paris\r\n\r\nRome\r\nMilan\r\n\r\nx\r\n"), 6,
       {"Paris", "", "Rome", "Milan", "", "x"}},
      {"last line without CR LF", std::string("un\r\ndeux"), 2, {"un", "deux"}},
      {"LF-only line ends stay in the first box", std::string("ab\ncd\nef\n"), 2, {"ab\ncd\nef\n", ""}},
      {"a CR that no LF follows drops up to the next LF", std::string("ab\rcd\r\nef\r\n"), 2, {"ab", "ef"}},
      {"a CR at the very end without LF", std::string("ab\rcd"), 2, {"ab", ""}},
      {"fewer lines than boxes", std::string("seul\r\n"), 3, {"seul", "", ""}},
      {"empty sheet", std::string(), 2, {"", ""}},
      {"accented bytes pass unchanged", std::string("\xE9t\xE9\r\n"), 1, {"\xE9t\xE9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(restore(c.sheet, c.boxes), c.expected) << c.name;
  }
}

// What the page loads only when the pupil chose an answer sheet of this
// quiz: never an empty or binary file, nor one of more lines than boxes.
TEST(SheetCheck, TellsASheetFromWhatIsNoneAndCountsItsAnswers) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t boxes;
    SheetVerdict verdict;
    std::size_t lines;
    std::size_t answers;
  };
  // A line of exactly kMaxTextLength bytes is the longest a box holds. One byte more is read cut
  // and still makes a Sheet.
  const std::string longest(kMaxTextLength, 'a');
  // A NotText verdict keeps the lines counted before the fault. In the picture's bytes, "\x89PNG"
  // ends in CR LF and counts as one line, then the LF-only line after it fails.
  const Case cases[] = {
      {"the player's sheet", "Paris\r\n\r\nRome\r\n", 3, SheetVerdict::Sheet, 3, 2},
      {"fewer lines than boxes", "Paris\r\n", 3, SheetVerdict::Sheet, 1, 1},
      {"a last line without CR LF", "un\r\ndeux", 2, SheetVerdict::Sheet, 2, 2},
      {"every line empty", "\r\n\r\n", 2, SheetVerdict::Sheet, 2, 0},
      {"tab and Windows-1252 letters", "a\tb\r\n\xE9t\xE9\r\n", 2, SheetVerdict::Sheet, 2, 2},
      {"a line as long as a box holds", longest + "\r\n", 1, SheetVerdict::Sheet, 1, 1},
      {"empty file", "", 3, SheetVerdict::Empty, 0, 0},
      {"a zero byte", "ab\0cd\r\n"s, 3, SheetVerdict::NotText, 0, 0},
      {"a picture's first bytes", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, 3, SheetVerdict::NotText, 1, 1},
      {"LF-only line ends", "ab\ncd\n", 3, SheetVerdict::NotText, 0, 0},
      {"a CR on its own", "ab\rcd\r\n", 3, SheetVerdict::NotText, 0, 0},
      {"a CR at the very end", "ab\r", 3, SheetVerdict::NotText, 0, 0},
      {"a line longer than a box holds is read cut", longest + "a\r\nb\r\n", 3, SheetVerdict::Sheet, 2, 2},
      {"more lines than boxes", "a\r\nb\r\nc\r\n", 2, SheetVerdict::TooManyLines, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetCheck check = checkAnswerSheet(c.bytes, c.boxes);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.lines, c.lines);
    EXPECT_EQ(check.answers, c.answers);
  }
  std::string many;
  // With 5000 lines against 192 boxes, counting stops at kMaxCountedLines rather than running
  // through the whole file.
  for (int i = 0; i < 5000; ++i) many += "x\r\n";
  const SheetCheck check = checkAnswerSheet(many, 192);
  EXPECT_EQ(check.verdict, SheetVerdict::TooManyLines);
  EXPECT_EQ(check.lines, kMaxCountedLines);
}

TEST(SheetLines, SixLineSheetIsTwentySevenBytesAndEndsAtItsSize) {
  const std::string_view sheet = "Paris\r\n\r\nRome\r\nMilan\r\n\r\nx\r\n";
  ASSERT_EQ(sheet.size(), 27u);
  std::size_t position = 0;
  for (int k = 0; k < 6; ++k) position = readSheetLine(sheet, position).next;
  EXPECT_EQ(position, sheet.size());
  // Reading on past the end stays there.
  EXPECT_EQ(readSheetLine(sheet, position).next, sheet.size());
  EXPECT_TRUE(readSheetLine(sheet, position + 5).text.empty());
}

TEST(SheetLines, OverlongLineIsCutAndTheNextLineKeepsItsBox) {
  const std::string longLine(300, 'a');
  const std::string sheet = longLine + "\r\nsuite\r\n";
  const auto lines = restore(sheet, 2);
  // The 300-byte line keeps its first 259 bytes, and the rest up to CR LF is skipped, so "suite"
  // still lands in the second box.
  EXPECT_EQ(lines[0], std::string(259, 'a'));
  EXPECT_EQ(lines[1], "suite");
}

TEST(SheetName, ReplacesTheLastThreeCharactersOfTheFileName) {
  struct Case {
    const char* modulePath;
    const char* expected;
  };
  // Only the file name after the last backslash is kept. Its last three characters become "txt"
  // even without a dot, so "quiz" gives "qtxt". Names shorter than three get ".txt" appended
  // instead.
  const Case cases[] = {
      {"C:\\jeux\\Player.exe", "Player.txt"},
      {"C:\\JEUX\\PLAYER.EXE", "PLAYER.txt"},
      {"Player.exe", "Player.txt"},
      {"C:\\a.b\\quiz", "qtxt"},
      {"C:\\x\\abc", "txt"},
      // Too short to lose three characters: the sheet must not take the
      // executable's own name.
      {"C:\\x\\ab", "ab.txt"},
      {"C:\\x\\", ".txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheetNameForModule(c.modulePath), c.expected) << c.modulePath;
  }
}

}  // namespace
}  // namespace mirvo
