// The PE checksum goes eight bytes at a time; these are the places where
// that can part from the word-by-word definition: lengths around a step,
// an odd last byte, a field offset that is odd, straddles a step or lies
// past the end, and files large enough for the wide sums to need carrying.
#include "authoring/pe_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirvo::authoring {
namespace {

// One's-complement sum of the little-endian words at even offsets, a word
// that starts on one of the field's four bytes counting as zero, folded as
// it goes, plus the length: the checksum as defined.
std::uint32_t byDefinition(const std::vector<std::uint8_t>& file, std::size_t field) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < file.size(); i += 2) {
    if (i >= field && i < field + 4) continue;
    std::uint32_t word = file[i];
    if (i + 1 < file.size()) word |= std::uint32_t{file[i + 1]} << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum + static_cast<std::uint32_t>(file.size());
}

enum class Fill { Ones, Zeros, Mixed };

std::vector<std::uint8_t> filled(std::size_t size, Fill fill) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = 12345;
  for (std::uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;  // any spread of values will do
    b = fill == Fill::Ones ? 0xFF : fill == Fill::Zeros ? 0 : static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

struct ChecksumCase {
  const char* name;
  std::size_t size;
  std::size_t field;
  Fill fill;
};

// Ones give the largest sums, so the most carries.
constexpr std::size_t kManySteps = (std::size_t{1} << 20) + 13;

const ChecksumCase kCases[] = {
    {"empty", 0, 0, Fill::Mixed},
    {"one byte", 1, 0, Fill::Ones},
    {"shorter than a step", 7, 2, Fill::Mixed},
    {"one step exactly", 8, 4, Fill::Ones},
    {"a step and an odd byte", 9, 64, Fill::Mixed},
    {"field at an odd offset", 40, 13, Fill::Mixed},
    {"field across two steps", 40, 6, Fill::Ones},
    {"field in the odd tail", 41, 38, Fill::Mixed},
    {"field past the end", 24, 100, Fill::Mixed},
    {"all zeros", 4096, 216, Fill::Zeros},
    {"all ones over many steps", kManySteps, 216, Fill::Ones},
    {"mixed over many steps", kManySteps + 1, 217, Fill::Mixed},
};

TEST(PeCheckSum, AgreesWithTheWordByWordDefinition) {
  for (const ChecksumCase& c : kCases) {
    const std::vector<std::uint8_t> file = filled(c.size, c.fill);
    EXPECT_EQ(peCheckSum(file, static_cast<std::uint32_t>(c.field)), byDefinition(file, c.field)) << c.name;
  }
}

}  // namespace
}  // namespace mirvo::authoring
