/*
 * Computes the 64-bit FNV-1a identities of a quiz. QuizIdentityHash folds bytes into one running
 * value, taking numbers as eight bytes, least significant first, so a given input gives the same
 * digits on any machine. quizVersionIdentity hashes the description and the codes in that fixed
 * order. quizFamilyIdentity hashes a fixed tag, the title and the box count.
 */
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

void QuizIdentityHash::addNumber(std::uint64_t n) {
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
  addBytes(bytes);
}

void QuizIdentityHash::addText(std::string_view text) {
  addBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void QuizIdentityHash::addResource(std::uint16_t id, std::span<const std::uint8_t> bytes) {
  addNumber(id);
  // The length goes in before the bytes, so bytes that move from one resource into the next change
  // the hash.
  addNumber(bytes.size());
  addBytes(bytes);
}

// A missing resource adds only the zero and no id, so it hashes differently from an empty
// resource, which adds its id first.
void QuizIdentityHash::addMissing() { addNumber(0); }

std::string QuizIdentityHash::hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // The least significant nibble fills the rightmost digit and leading zeros are kept, so a hash
  // of 0x1f gives "000000000000001f".
  for (int i = 0; i < 16; ++i) text[15 - i] = kDigits[(hash_ >> (4 * i)) & 0xF];
  return text;
}

std::string quizVersionIdentity(std::optional<std::span<const std::uint8_t>> description,
                                std::optional<std::span<const std::uint8_t>> codes) {
  QuizIdentityHash h;
  const std::pair<std::uint16_t, std::optional<std::span<const std::uint8_t>>> parts[] = {
      {kIdentityDescriptionId, description}, {kIdentityCodesId, codes}};
  for (const auto& [id, bytes] : parts) {
    if (bytes) {
      h.addResource(id, *bytes);
    } else {
      h.addMissing();
    }
  }
  return h.hex();
}

std::string quizFamilyIdentity(std::string_view cp1252Title, std::size_t boxCount) {
  QuizIdentityHash h;
  h.addText("mirvo-family");  // never equal to a version by construction
  h.addNumber(cp1252Title.size());
  h.addText(cp1252Title);
  h.addNumber(boxCount);
  return h.hex();
}

}  // namespace mirvo
