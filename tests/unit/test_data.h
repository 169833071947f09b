#pragma once
// The files of tests/data/authoring, as the unit tests read them.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mirvo::test {

inline std::vector<std::uint8_t> authoringDataFile(const char* name) {
  std::ifstream in(std::string(MIRVO_SOURCE_DIR) + "/tests/data/authoring/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mirvo::test
