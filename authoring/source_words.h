#pragma once
// The words a quiz source gives for its settings (layout = "picture"), with
// the values they stand for: read by the source reader, written by the
// source writer.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace mirvo::authoring {

struct SettingWord {
  std::string_view word;
  std::int32_t value;
};
inline constexpr std::array<SettingWord, 4> kLayouts = {{{"text", 0}, {"picture", 1}, {"audio", 2}, {"video", 3}}};
inline constexpr std::array<SettingWord, 4> kReveals = {{{"none", 0}, {"picture", 1}, {"explanation", 2}, {"both", 3}}};
inline constexpr std::array<SettingWord, 2> kAccents = {{{"exact", 0}, {"ignore", 1}}};
inline constexpr std::array<SettingWord, 2> kWindowSizes = {{{"fixed", 0}, {"fit", 1}}};
inline constexpr std::array<SettingWord, 2> kCaseRules = {{{"ignore", 0}, {"exact", 1}}};
inline constexpr std::array<SettingWord, 2> kTypoRules = {{{"count", 0}, {"forgive", 1}}};
inline constexpr std::array<SettingWord, 2> kOrders = {{{"fixed", 0}, {"shuffled", 1}}};

// The word for `value`, the first one when none has it.
inline std::string_view wordOf(std::span<const SettingWord> words, std::int32_t value) {
  for (const SettingWord& w : words) {
    if (w.value == value) return w.word;
  }
  return words.front().word;
}

}  // namespace mirvo::authoring
