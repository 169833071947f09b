/*
 * Reads and writes 16- and 32-bit little-endian values at byte offsets in a span, and rounds
 * values up to an alignment.
 */
#pragma once
// Little-endian fields of PE files. The callers check the bounds first.

#include <cstdint>
#include <span>
#include <vector>

namespace mirvo::authoring::bytes {

inline std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}

inline void put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  // Byte i receives bits 8i through 8i+7, so the lowest byte lands at `at`.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The alignment must be a power of two, because the mask clears its low bits: alignUp(0x1234,
// 0x200) gives 0x1433 & ~0x1FF = 0x1400.
inline std::uint32_t alignUp(std::uint32_t v, std::uint32_t alignment) {
  return (v + alignment - 1) & ~(alignment - 1);
}

}  // namespace mirvo::authoring::bytes
