// A Windows console gets whole characters only: a character whose bytes are
// split between two writes waits for the rest, or it would show as two
// replacement marks.
#include "cli/console_output.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mirvo::cli {
namespace {

TEST(ConsoleOutput, WholeCharactersOnly) {
  struct Case {
    std::string_view bytes;
    std::size_t whole;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"caf\xC3\xA9", 5},              // é whole
      {"caf\xC3", 3},                  // é cut after its first byte
      {"\xE2\x80\x99", 3},             // ’ whole
      {"l\xE2\x80", 1},                // ’ cut after two of three bytes
      {"\xF0\x9F\x99\x82", 4},         // a character beyond the BMP, whole
      {"a\xF0\x9F\x99", 1},            // the same, cut
      {"\x80\x80\x80\x80", 4},         // no UTF-8 at all: nothing to wait for
  };
  for (const Case& c : cases) EXPECT_EQ(wholeUtf8Prefix(c.bytes), c.whole) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace mirvo::cli
