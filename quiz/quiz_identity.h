#pragma once
// Which quiz a results file belongs to, told two ways (docs/results-format.md):
//
// - its version: 16 lowercase hex digits over the quiz description and the
//   reward codes ("PATCH" 104 and 105, unpacked). Any change to a question,
//   an answer, an explanation, the layout or a code makes another version;
//   accepted answers and media are left out, so widening what is accepted
//   keeps it.
// - its family: 16 hex digits over the title (as the quiz holds it, in
//   Windows-1252) and the number of answer boxes. Every version a teacher
//   makes by editing questions and explanations shares it, so the class's
//   files are judged again against the quiz as it is now; another title or
//   another number of boxes is another quiz.
//
// Standard C++ only, header-only and small: the studio, `mirvo results`, the
// page (through the authoring core) and the player compute them alike.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirvo {

// 64-bit FNV-1a, written as 16 lowercase hex digits.
class IdentityHash {
 public:
  void bytes(std::span<const std::uint8_t> data) {
    for (const std::uint8_t b : data) {
      h_ ^= b;
      h_ *= kPrime;
    }
  }
  void text(std::string_view data) {
    bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  }
  // Eight bytes, least significant first, whatever the machine.
  void number(std::uint64_t n) {
    std::uint8_t little[8];
    for (int i = 0; i < 8; ++i) little[i] = static_cast<std::uint8_t>(n >> (8 * i));
    bytes(little);
  }
  std::string hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h_));
    return out;
  }

 private:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h_ = kOffset;
};

// The resources the version is taken over, in this order.
inline constexpr std::uint16_t kIdentityDescriptionId = 104;
inline constexpr std::uint16_t kIdentityCodesId = 105;

// A quiz's version from its description and codes as unpacked (or, when a
// resource does not unpack, its bytes as stored); nullopt for a resource the
// quiz lacks.
inline std::string quizVersionIdentity(std::optional<std::span<const std::uint8_t>> description,
                                       std::optional<std::span<const std::uint8_t>> codes) {
  IdentityHash h;
  const std::pair<std::uint16_t, std::optional<std::span<const std::uint8_t>>> parts[] = {
      {kIdentityDescriptionId, description}, {kIdentityCodesId, codes}};
  for (const auto& [id, bytes] : parts) {
    if (!bytes) {
      h.number(0);
      continue;
    }
    h.number(id);
    h.number(bytes->size());
    h.bytes(*bytes);
  }
  return h.hex();
}

// A quiz's family from its title (Windows-1252, as the description holds
// it) and its number of answer boxes (questions x answers per question).
inline std::string quizFamilyIdentity(std::string_view cp1252Title, std::size_t boxCount) {
  IdentityHash h;
  h.text("mirvo-family");  // never equal to a version by construction
  h.number(cp1252Title.size());
  h.text(cp1252Title);
  h.number(boxCount);
  return h.hex();
}

}  // namespace mirvo
