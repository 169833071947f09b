#pragma once
// Pictures as a quiz stores them. The player shows a picture in a box of at
// most 260 x 260 pixels and decodes JPEG and GIF only; an author's photo or
// drawing may be PNG or BMP, thousands of pixels a side and megabytes. Such
// a picture is stored as a baseline JPEG no larger than twice the box (sharp
// on a high-density screen too); a JPEG or GIF already that small is stored
// byte for byte. Decoding, resizing and encoding are stb's.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/messages.h"

namespace mirvo::authoring {

// Twice the player's and the page's picture box, for high-density screens.
inline constexpr int kLargestStoredSide = 520;
// High enough that a photo shows no blocks at that size, low enough that 96
// of them weigh about 3 MB.
inline constexpr int kStoredJpegQuality = 85;

enum class PictureFormat { Unknown, Jpeg, Gif, Png, Bmp };

// By the first bytes, whatever the file's name says.
PictureFormat pictureFormatOf(std::span<const std::uint8_t> bytes);
std::string_view pictureFormatName(PictureFormat format);  // "JPEG", "GIF", "PNG", "BMP"

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// What became of a picture.
struct PreparedPicture {
  bool ok = false;
  Message why;                      // when not ok, after the picture's name: "is not a picture..."
  PictureFormat format = PictureFormat::Unknown;
  int width = 0, height = 0;        // as given
  bool converted = false;           // bytes is a new JPEG, not the given file
  int storedWidth = 0, storedHeight = 0;
  std::vector<std::uint8_t> bytes;  // what the quiz stores
};

// Decodes `bytes` whole (a picture cut short or damaged is refused, even
// where a decoder would show what it got), then keeps it or converts it as
// above. Transparency is flattened onto `background`, the colour the quiz
// shows around its pictures. With `keepAsGiven`, JPEG and GIF are stored as
// they are at any size, and PNG and BMP are refused: the player shows neither.
PreparedPicture preparePicture(std::span<const std::uint8_t> bytes, Rgb background, bool keepAsGiven);

}  // namespace mirvo::authoring
