#include "quiz/quiz_identity.h"

namespace mirvo {

namespace {
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
}  // namespace

void QuizIdentityHash::addBytes(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    hash_ ^= b;
    hash_ *= kFnvPrime;
  }
}

// Eight bytes, least significant first.
void QuizIdentityHash::addNumber(std::uint64_t n) {
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
  addBytes(bytes);
}

void QuizIdentityHash::addResource(std::uint16_t id, std::span<const std::uint8_t> bytes) {
  addNumber(id);
  addNumber(bytes.size());
  addBytes(bytes);
}

void QuizIdentityHash::addMissing() { addNumber(0); }

std::string QuizIdentityHash::hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 0; i < 16; ++i) text[15 - i] = kDigits[(hash_ >> (4 * i)) & 0xF];
  return text;
}

}  // namespace mirvo
