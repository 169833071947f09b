#pragma once
// The small pictures in tests/data/pictures, as bytes. Tests that put a
// picture into a quiz take a real one: every picture a quiz takes must
// decode whole.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mirvo {

inline std::vector<std::uint8_t> testPicture(const std::string& name) {
  std::ifstream in(std::string(MIRVO_SOURCE_DIR) + "/tests/data/pictures/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace mirvo
