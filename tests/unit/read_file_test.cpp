// readFile reads a file's known size straight into place and only then
// looks for more: the sizes around that look and around the limit, and files
// that say no size at all (as /proc's do, or a pipe), are where it can go wrong.
#include "cli/file_io.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mirvo::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

struct ReadCase {
  const char* name;
  std::size_t size;
  std::uintmax_t limit;
  ReadStatus status;
};

const ReadCase kCases[] = {
    {"empty", 0, kMaxReadBytes, ReadStatus::Ok},
    {"one byte", 1, kMaxReadBytes, ReadStatus::Ok},
    {"a page", 4096, kMaxReadBytes, ReadStatus::Ok},
    {"a page and a byte", 4097, kMaxReadBytes, ReadStatus::Ok},
    {"over a mebibyte", kMiB + 3, kMaxReadBytes, ReadStatus::Ok},
    {"exactly the limit", 100, 100, ReadStatus::Ok},
    {"a byte over the limit", 101, 100, ReadStatus::TooLarge},
};

class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Distinct per run, so two test runs at once keep apart.
    dir_ = fs::temp_directory_path() / ("mirvo-read-file-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReadFile, GivesBackExactlyWhatIsThereUpToTheLimit) {
  for (const ReadCase& c : kCases) {
    const std::vector<std::uint8_t> bytes = pattern(c.size);
    const fs::path file = dir_ / "f.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    std::vector<std::uint8_t> got{1, 2, 3};  // a read replaces whatever was there
    std::string why;
    EXPECT_EQ(readFile(file, got, why, c.limit), c.status) << c.name << ": " << why;
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(got, bytes) << c.name;
    } else {
      EXPECT_TRUE(got.empty()) << c.name;
      EXPECT_FALSE(why.empty()) << c.name;
    }
  }
}

#ifdef __linux__
// /proc files report a size of 0 and hold more: all of it is read, and the
// limit still holds.
TEST_F(ReadFile, ReadsFilesWithoutAKnownSize) {
  std::vector<std::uint8_t> got;
  std::string why;
  ASSERT_EQ(readFile("/proc/self/status", got, why), ReadStatus::Ok) << why;
  const std::string text(got.begin(), got.end());
  EXPECT_EQ(text.rfind("Name:", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("\nPid:"), std::string::npos);

  constexpr std::uintmax_t kSmallLimit = 16;
  EXPECT_EQ(readFile("/proc/self/status", got, why, kSmallLimit), ReadStatus::TooLarge);
  EXPECT_TRUE(got.empty());
}
#endif

TEST_F(ReadFile, SaysWhyAFolderOrAMissingFileCannotBeRead) {
  std::vector<std::uint8_t> got;
  std::string why;
  EXPECT_EQ(readFile(dir_, got, why), ReadStatus::Failed);
  EXPECT_EQ(why, "it is a folder, not a file");
  why.clear();
  EXPECT_EQ(readFile(dir_ / "none", got, why), ReadStatus::Failed);
  EXPECT_FALSE(why.empty());  // the system's own words, which differ between systems
}

}  // namespace
}  // namespace mirvo::cli
