#pragma once
// The player's colours as red, green and blue bytes, and which colour a
// verdict is shown in: the window code makes its brushes from these, and the
// web page its style.

#include <cstdint>
#include <string_view>

namespace mirvo {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// How a result label is painted. None: the control's default colours ("?").
enum class Tone : int { None = 0, Right = 1, Wrong = 2, Anagram = 3, Hint = 4 };

inline constexpr Rgb kRightColour{0, 255, 0};
inline constexpr Rgb kWrongColour{255, 0, 0};
inline constexpr Rgb kAnagramColour{255, 100, 0};
inline constexpr Rgb kHintColour{255, 203, 38};
inline constexpr Rgb kQuestionLabelColour{255, 255, 192};
inline constexpr Rgb kHeaderColour{128, 128, 255};
inline constexpr Rgb kLinkColour{50, 50, 255};

// "BRAVO" green, "FAUX" red, "Anagramme" orange, every other hint gold,
// "?" (and anything else unjudged) in the default colours.
Tone toneOf(std::string_view verdict);
// The colour of a tone; None has none and gives black.
Rgb toneColour(Tone tone);

// Text on the quiz's own background is black when its red or green byte is
// above 59, else white; blue is not looked at.
constexpr bool wantsBlackText(std::uint8_t red, std::uint8_t green) {
  constexpr std::uint8_t kDarkBackgroundLimit = 59;
  return red > kDarkBackgroundLimit || green > kDarkBackgroundLimit;
}

// Black or white, whichever reads better on `background` by the contrast
// ratio of the web's accessibility guidelines (relative luminances L1 > L2:
// (L1 + 0.05) / (L2 + 0.05)). One of the two always reaches 4.5:1. The page
// paints its text on the quiz's colour with it; the player keeps its rule.
Rgb readableTextOn(Rgb background);
// The contrast ratio of two colours, from 1 to 21.
double contrastRatio(Rgb a, Rgb b);

}  // namespace mirvo
