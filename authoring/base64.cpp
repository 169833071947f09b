/*
 * Converts bytes to and from base64 text in the '+' and '/' alphabet. The encoder packs each three
 * bytes into a 24-bit value and writes four six-bit digits, padding a short tail with '='. The
 * decoder gathers digits into groups of four and skips whitespace. It refuses an unknown
 * character, a digit after padding, and padding that does not complete the last group.
 */
#include "authoring/base64.h"

namespace mirvo::authoring {
namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out.push_back(kDigits[(v >> shift) & 0x3F]);
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    // With one byte left, 0x4D, v is 0x4D0000, which gives the digits 'T' and 'Q' and then two
    // '='.
    const unsigned v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out.push_back(kDigits[(v >> 18) & 0x3F]);
    out.push_back(kDigits[(v >> 12) & 0x3F]);
    out.push_back(rest == 2 ? kDigits[(v >> 6) & 0x3F] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  unsigned group = 0;
  int digits = 0;
  int padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = digitValue(c);
    if (v < 0 || padding > 0) return std::nullopt;  // a digit after the padding
    group = (group << 6) | static_cast<unsigned>(v);
    if (++digits == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      digits = 0;
    }
  }
  // Two digits carry one byte, three carry two; one alone carries none.
  // Padding, when written, completes the last group.
  if (digits == 1 || (padding > 0 && digits + padding != 4)) return std::nullopt;
  // Two leftover digits hold 12 bits: the top 8 are the byte, and the low 4 are dropped.
  if (digits == 2) out.push_back(static_cast<std::uint8_t>(group >> 4));
  // Three leftover digits hold 18 bits: the top 16 are two bytes, and the low 2 are dropped.
  if (digits == 3) {
    out.push_back(static_cast<std::uint8_t>(group >> 10));
    out.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace mirvo::authoring
