/*
 * Packs a sheet with lzw::pack and base64-encodes it behind kSuspendDataTag; unpackSuspendData
 * undoes these steps in reverse order.
 */
#include "authoring/suspend_data.h"

#include <cstdint>
#include <span>
#include <vector>

#include "authoring/base64.h"
#include "quiz/lzw_codec.h"

namespace mirvo::authoring {

std::string packSuspendData(std::string_view sheet, std::size_t limit) {
  // Input over the codec's size limit, a failed pack and a result longer than `limit` all give "".
  if (sheet.size() > lzw::kMaxInputSize) return {};
  std::vector<std::uint8_t> packed;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(sheet.data());
  if (lzw::pack(std::span(bytes, sheet.size()), packed) != lzw::kOk) return {};
  std::string text = std::string(kSuspendDataTag) + base64Encode(packed);
  return text.size() <= limit ? text : std::string();
}

std::optional<std::string> unpackSuspendData(std::string_view text) {
  if (!text.starts_with(kSuspendDataTag)) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> packed = base64Decode(text.substr(kSuspendDataTag.size()));
  if (!packed) return std::nullopt;
  std::vector<std::uint8_t> sheet;
  if (lzw::unpack(*packed, sheet) != lzw::kOk) return std::nullopt;
  return std::string(sheet.begin(), sheet.end());
}

}  // namespace mirvo::authoring
