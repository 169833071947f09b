#pragma once
// Which quiz a results file belongs to, told two ways (docs/results-format.md):
//
// - its version: 64-bit FNV-1a over the quiz description and the reward
//   codes ("PATCH" 104 and 105, unpacked), each preceded by its resource
//   number and its length. Any change to a question, an answer, an
//   explanation, the layout or a code makes another version; accepted
//   answers and media are left out, so widening what is accepted keeps it.
// - its family: over the title (as the quiz holds it, in Windows-1252) and
//   the number of answer boxes. Every version a teacher makes by editing
//   questions and explanations shares it, so the class's files are judged
//   again against the quiz as it is now; another title or another number of
//   boxes is another quiz.
//
// The player, `mirvo results`, the page and the studio all make them here.
// Standard C++ only, and no printf: the player links it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirvo {

// The resources the version is taken over, in this order.
inline constexpr std::uint16_t kIdentityDescriptionId = 104;
inline constexpr std::uint16_t kIdentityCodesId = 105;

class QuizIdentityHash {
 public:
  // A resource the quiz carries: its bytes unpacked (as stored when they do
  // not unpack). Resources go in the order 104, 105.
  void addResource(std::uint16_t id, std::span<const std::uint8_t> bytes);
  // A resource the quiz lacks.
  void addMissing();
  void addText(std::string_view text);
  // Eight bytes, least significant first, whatever the machine.
  void addNumber(std::uint64_t n);
  std::uint64_t value() const { return hash_; }
  // 16 lowercase hex digits.
  std::string hex() const;

 private:
  void addBytes(std::span<const std::uint8_t> bytes);
  std::uint64_t hash_ = 14695981039346656037ull;
};

// A quiz's version from its description and codes as unpacked (or, when a
// resource does not unpack, its bytes as stored); nullopt for a resource the
// quiz lacks.
std::string quizVersionIdentity(std::optional<std::span<const std::uint8_t>> description,
                                std::optional<std::span<const std::uint8_t>> codes);

// A quiz's family from its title (Windows-1252, as the description holds
// it) and its number of answer boxes (questions x answers per question).
std::string quizFamilyIdentity(std::string_view cp1252Title, std::size_t boxCount);

}  // namespace mirvo
