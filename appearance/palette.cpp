/*
 * Turns the verdict text a result label shows into a tone by exact comparison with the verdict
 * words, then a tone into its colour.
 */
#include "appearance/palette.h"

#include "evaluation/verdict_words.h"

namespace mirvo {

Tone toneOf(std::string_view shown) {
  if (shown == verdict::kAnagram) return Tone::Anagram;
  if (shown == verdict::kRight) return Tone::Right;
  if (shown == verdict::kWrong) return Tone::Wrong;
  if (shown == verdict::kNothingTyped) return Tone::None;
  // Any text equal to none of the four verdict words is painted as a hint.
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
  return {};
}

}  // namespace mirvo
