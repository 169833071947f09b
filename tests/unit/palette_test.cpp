// Which text colour the page paints on a quiz's colour.
#include "appearance/palette.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(Palette, PageTextReachesFourAndAHalfToOneOnAnyBackground) {
  const struct {
    Rgb background;
    Rgb text;
  } rows[] = {
      {{90, 95, 150}, {255, 255, 255}},  // the default colour: black would give 3.5:1
      {{255, 255, 255}, {0, 0, 0}},
      {{0, 0, 0}, {255, 255, 255}},
      {{0, 255, 0}, {0, 0, 0}},
      {{255, 0, 0}, {0, 0, 0}},          // 5.3:1 against white's 4.0:1
      {{0, 0, 255}, {255, 255, 255}},
      {{119, 119, 119}, {0, 0, 0}},      // mid grey: the two are close
  };
  for (const auto& row : rows) {
    EXPECT_EQ(readableTextOn(row.background), row.text)
        << int(row.background.red) << "," << int(row.background.green) << "," << int(row.background.blue);
  }
  EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio({90, 95, 150}, {0, 0, 0}), 3.5, 0.05);
  // Every grey and every pure hue, a step apart: never under 4.5:1.
  for (int v = 0; v <= 255; v += 5) {
    for (const Rgb c : {Rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}, Rgb{std::uint8_t(v), 0, 0},
                        Rgb{0, std::uint8_t(v), 0}, Rgb{0, 0, std::uint8_t(v)}, Rgb{std::uint8_t(v), std::uint8_t(v), 0}}) {
      EXPECT_GE(contrastRatio(readableTextOn(c), c), 4.5) << v;
    }
  }
}

}  // namespace
}  // namespace mirvo
