/*
 * Maps a shown verdict word to a tone and that tone to its colour, and picks black or white text
 * for a background by whichever gives the higher contrast ratio of relative luminances.
 */
#include "evaluation/palette.h"

#include <algorithm>
#include <cmath>

#include "evaluation/verdict_words.h"

namespace mirvo {

// Only the anagram, right, wrong and nothing-typed words have tones of their own; any other
// verdict word falls to Tone::Hint.
Tone toneOf(std::string_view shown) {
  if (shown == verdict::kAnagram) return Tone::Anagram;
  if (shown == verdict::kRight) return Tone::Right;
  if (shown == verdict::kWrong) return Tone::Wrong;
  if (shown == verdict::kNothingTyped) return Tone::None;
  return Tone::Hint;
}

Rgb toneColour(Tone tone) {
  switch (tone) {
    case Tone::Right: return kRightColour;
    case Tone::Wrong: return kWrongColour;
    case Tone::Anagram: return kAnagramColour;
    case Tone::Hint: return kHintColour;
    case Tone::None: break;
  }
  // Tone::None has no colour of its own and yields a default-constructed Rgb.
  return {};
}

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
  // The 0.05 added to both keeps the ratio finite for black: black on white gives 1.05 / 0.05 =
  // 21, any colour on itself 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb readableTextOn(Rgb background) {
  constexpr Rgb kBlack{0, 0, 0};
  constexpr Rgb kWhite{255, 255, 255};
  // On a tie black wins.
  return contrastRatio(kBlack, background) >= contrastRatio(kWhite, background) ? kBlack : kWhite;
}

}  // namespace mirvo
