#include "appearance/palette.h"

#include <algorithm>
#include <cmath>

// Apart from the rest of the palette: the page uses these, the player does
// not, and a Windows executable links all that an object it needs refers
// to; std::pow would come into every quiz executable with the palette.

namespace mirvo {

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(Rgb c) {
  const auto linear = [](std::uint8_t byte) {
    const double v = byte / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

}  // namespace

double contrastRatio(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb readableTextOn(Rgb background) {
  constexpr Rgb kBlack{0, 0, 0};
  constexpr Rgb kWhite{255, 255, 255};
  return contrastRatio(kBlack, background) >= contrastRatio(kWhite, background) ? kBlack : kWhite;
}

}  // namespace mirvo
