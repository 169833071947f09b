// A picture is prepared into the same bytes by every build: mirvo on Linux,
// the 32- and 64-bit mirvo.exe (these tests run cross-built under Wine with
// their flags) and the studio's WebAssembly (tests/web/authoring_wasm holds
// it to mirvo). photo600x400.jpg is a noisy photo-like picture whose
// resizing and encoding once came out other bytes in the 32-bit build,
// which computed on the x87 unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "authoring/pictures.h"
#include "tests/unit/test_pictures.h"

namespace mirvo::authoring {
namespace {

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (std::uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ULL;
  return h;
}

// The values are those of the Debian stb this project builds with: a newer
// stb changes them in every build at once, and they are then pinned again
// once the builds are seen to agree (mirvo, mirvo.exe under Wine, the studio).
TEST(PictureBytes, APhotoIsPreparedIntoTheSameBytesOnEveryBuild) {
  const std::vector<std::uint8_t> photo = testPicture("photo600x400.jpg");
  ASSERT_FALSE(photo.empty());
  const PreparedPicture p = preparePicture(photo, Rgb{90, 95, 150}, false);
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.converted);
  EXPECT_EQ(p.storedWidth, 520);
  EXPECT_EQ(p.storedHeight, 347);
  EXPECT_EQ(p.bytes.size(), 23218u);
  EXPECT_EQ(fnv1a(p.bytes), 0x980C470816578AB5ULL) << std::hex << fnv1a(p.bytes);
}

}  // namespace
}  // namespace mirvo::authoring
