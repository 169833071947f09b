#pragma once
// A quiz's identity, as a results file names the quiz it was handed in for
// (docs/results-format.md): 64-bit FNV-1a over the quiz description and the
// reward codes ("PATCH" 104 and 105), unpacked, each preceded by its
// resource number and its length. The player, `mirvo results` and the
// studio all make it here, so an executable and the page of one quiz name
// it alike. A looser identity, one that a later edit of an explanation keeps,
// would be made here beside this one.

#include <cstdint>
#include <span>
#include <string>

namespace mirvo {

class QuizIdentityHash {
 public:
  // A resource the quiz carries: its bytes unpacked (as stored when they do
  // not unpack). Resources go in the order 104, 105.
  void addResource(std::uint16_t id, std::span<const std::uint8_t> bytes);
  // A resource the quiz lacks.
  void addMissing();
  std::uint64_t value() const { return hash_; }
  // 16 lowercase hex digits.
  std::string hex() const;

 private:
  void addBytes(std::span<const std::uint8_t> bytes);
  void addNumber(std::uint64_t n);
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace mirvo
