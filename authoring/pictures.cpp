/*
 * Turns an author's picture bytes into what a quiz stores. The format comes from the first bytes,
 * and stb reads the size from the header alone, so an image with too many pixels is refused before
 * any decoding. Each format's own checker then makes sure the file's structure reaches its end,
 * and only then is the picture decoded to RGBA. A small JPEG or GIF, or any picture kept as given,
 * is copied byte for byte. Anything else is flattened onto the background, shrunk to fit
 * kLargestStoredSide, and encoded as JPEG into out.bytes through appendBytes.
 */
#include "authoring/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

// stb's decoders, resizer and JPEG writer, compiled here only and kept to
// this file; no file access, the four formats a quiz takes.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace mirvo::authoring {

namespace {

// A photo of a recent phone is 50 megapixels; decoded with its alpha that
// is 200 MB, which the studio's WebAssembly memory can still hold.
constexpr long long kLargestDecodedPixels = 64LL * 1000 * 1000;
// kRgba is the channel count asked of stbi, so decoded pixels are RGBA whatever the file holds;
// kOpaque is full alpha and the divisor when blending.
constexpr int kRgba = 4;
constexpr int kRgb = 3;
constexpr int kOpaque = 255;

std::uint32_t littleEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  // The caller must keep at + 3 inside b. The top byte is widened before its shift so that a value
  // of 0x80 or more never shifts into an int's sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A JPEG is whole when its entropy-coded data runs up to the end-of-image
// marker; a decoder meeting the end early fills the rest with grey.
bool jpegIsWhole(std::span<const std::uint8_t> b) {
  constexpr std::uint8_t kMarker = 0xFF, kEndOfImage = 0xD9, kStartOfScan = 0xDA;
  // pictureFormatOf has already matched FF D8, so the walk starts at the first segment.
  std::size_t at = 2;  // after the start-of-image marker
  bool inScan = false;
  while (at + 1 < b.size()) {
    // Inside a scan, bytes other than 0xFF are entropy-coded data and are stepped over one at a
    // time.
    if (inScan && b[at] != kMarker) {
      ++at;
      continue;
    }
    // Outside a scan, every segment must begin with a marker; anything else counts as damage.
    if (b[at] != kMarker) return false;
    const std::uint8_t code = b[at + 1];
    // Stuffed zero, fill byte, restart marker: part of the scan's data.
    if (code == 0x00 || code == kMarker || (code >= 0xD0 && code <= 0xD7)) {
      // A fill byte advances only one place, so the second 0xFF is read as the start of the next
      // marker.
      at += code == kMarker ? 1 : 2;
      continue;
    }
    if (code == kEndOfImage) return true;
    if (at + 3 >= b.size()) return false;
    // The big-endian length counts its own two bytes. With at 2 and a length of 16, the next
    // marker is at 20.
    const std::size_t length = static_cast<std::size_t>(b[at + 2] << 8 | b[at + 3]);
    if (length < 2 || at + 2 + length > b.size()) return false;
    at += 2 + length;
    // Once a start-of-scan segment is passed, the walk stays in scan mode. Later markers still
    // begin with 0xFF and are parsed as segments.
    inScan = inScan || code == kStartOfScan;
  }
  return false;
}

// A GIF is whole when its blocks, each length-prefixed, reach the trailer.
bool gifIsWhole(std::span<const std::uint8_t> b) {
  constexpr std::size_t kHeader = 13;  // signature 6, screen descriptor 7
  constexpr std::uint8_t kImage = 0x2C, kExtension = 0x21, kTrailer = 0x3B;
  if (b.size() < kHeader) return false;
  const auto colourTable = [](std::uint8_t flags) {
    // A set high bit means a colour table of 3 << (N + 1) bytes. Flags of 0x87 give 768.
    return flags & 0x80 ? std::size_t{3} << ((flags & 0x07) + 1) : std::size_t{0};
  };
  // Byte 10 is the packed flags of the screen descriptor.
  std::size_t at = kHeader + colourTable(b[10]);
  const auto subBlocks = [&]() {
    while (at < b.size() && b[at] != 0) at += 1 + b[at];
    if (at >= b.size()) return false;
    ++at;
    return true;
  };
  while (at < b.size()) {
    const std::uint8_t block = b[at];
    if (block == kTrailer) return true;
    if (block == kExtension) {
      // Skips the extension introducer and its label byte.
      at += 2;
      if (!subBlocks()) return false;
    } else if (block == kImage) {
      constexpr std::size_t kDescriptor = 10;
      if (at + kDescriptor >= b.size()) return false;
      // The image descriptor is 10 bytes with its flags at byte 9, followed by one byte of LZW
      // minimum code size.
      at += kDescriptor + colourTable(b[at + 9]) + 1;  // and the LZW code size
      if (!subBlocks()) return false;
    } else {
      return false;
    }
  }
  return false;
}

bool pngIsWhole(std::span<const std::uint8_t> b) {
  constexpr std::string_view kEnd = "IEND";
  // A file ending in the IEND chunk (4 length, 4 type, 4 CRC bytes) has "IEND" within its last 12
  // bytes.
  return b.size() >= 12 && std::search(b.end() - 12, b.end(), kEnd.begin(), kEnd.end()) != b.end();
}

// A BMP is whole when it is as long as its header says and, uncompressed,
// holds every row of its pixels.
bool bmpIsWhole(std::span<const std::uint8_t> b) {
  constexpr std::size_t kFileSizeAt = 2, kPixelsAt = 10, kInfoSizeAt = 14, kWidthAt = 18, kHeightAt = 22,
                        kBitsAt = 28, kCompressionAt = 30, kInfoHeaderEnd = 54;
  // Needs the whole 54-byte header and at least as many bytes as the file-size field states.
  if (b.size() < kInfoHeaderEnd || b.size() < littleEndian32(b, kFileSizeAt)) return false;
  // An info header shorter than 40 bytes, or any compression, skips the row count check.
  if (littleEndian32(b, kInfoSizeAt) < kInfoHeaderEnd - kInfoSizeAt || littleEndian32(b, kCompressionAt) != 0) {
    return true;  // an old or compressed layout: the decoder's word stands
  }
  const long long width = static_cast<std::int32_t>(littleEndian32(b, kWidthAt));
  const long long height = static_cast<std::int32_t>(littleEndian32(b, kHeightAt));
  const long long bits = b[kBitsAt] | b[kBitsAt + 1] << 8;
  // Rows are padded to 4 bytes. Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
  const long long rowBytes = (width * bits + 31) / 32 * 4;
  // A negative height marks a top-down image; only its size counts here.
  return static_cast<long long>(b.size()) >= littleEndian32(b, kPixelsAt) + rowBytes * (height < 0 ? -height : height);
}

bool isWhole(PictureFormat format, std::span<const std::uint8_t> b) {
  switch (format) {
    case PictureFormat::Jpeg: return jpegIsWhole(b);
    case PictureFormat::Gif: return gifIsWhole(b);
    case PictureFormat::Png: return pngIsWhole(b);
    case PictureFormat::Bmp: return bmpIsWhole(b);
    case PictureFormat::Unknown: break;
  }
  return false;
}

// Lets unique_ptr release stb's buffer with stbi_image_free on every return path.
struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// Output callback for stbi_write_jpg_to_func; the context is the vector each chunk is appended to.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

PictureFormat pictureFormatOf(std::span<const std::uint8_t> b) {
  const auto starts = [&](std::string_view magic) {
    // Compares as unsigned bytes, since char may be signed and "\xFF" would otherwise never equal
    // 0xFF.
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin(),
                                                  [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
  };
  if (starts("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (starts("GIF87a") || starts("GIF89a")) return PictureFormat::Gif;
  if (starts("\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
  if (starts("BM")) return PictureFormat::Bmp;
  return PictureFormat::Unknown;
}

std::string_view pictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Unknown: break;
  }
  return "unknown";
}

PreparedPicture preparePicture(std::span<const std::uint8_t> bytes, Rgb background, bool keepAsGiven) {
  PreparedPicture out;
  out.format = pictureFormatOf(bytes);
  if (out.format == PictureFormat::Unknown) {
    out.why = message(MessageId::PictureNotAPicture);
    return out;
  }
  // stb takes an int length, so larger inputs are capped at INT32_MAX.
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX));
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &out.width, &out.height, &channels) || out.width <= 0 ||
      out.height <= 0) {
    out.why = message(MessageId::PictureDoesNotDecode, pictureFormatName(out.format));
    return out;
  }
  // The product is taken in long long, so dimensions near the int range cannot overflow.
  if (static_cast<long long>(out.width) * out.height > kLargestDecodedPixels) {
    out.why = message(MessageId::PictureTooManyPixels, out.width, out.height);
    return out;
  }
  if (!isWhole(out.format, bytes)) {
    out.why = message(MessageId::PictureCutShort, pictureFormatName(out.format));
    return out;
  }
  int width = 0, height = 0;
  // Asking for kRgba channels makes the buffer four bytes a pixel whatever channels reports.
  std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, kRgba));
  if (!pixels) {
    out.why = message(MessageId::PictureDoesNotDecodeBecause, pictureFormatName(out.format), stbi_failure_reason());
    return out;
  }
  const bool playerShows = out.format == PictureFormat::Jpeg || out.format == PictureFormat::Gif;
  const bool smallEnough = width <= kLargestStoredSide && height <= kLargestStoredSide;
  if (keepAsGiven && !playerShows) {
    out.why = message(MessageId::PictureNotShownKept, pictureFormatName(out.format));
    return out;
  }
  out.ok = true;
  // The kept bytes are stored unchanged, with the decoded width and height as their stored size.
  if (keepAsGiven || (playerShows && smallEnough)) {
    out.bytes.assign(bytes.begin(), bytes.end());
    out.storedWidth = width;
    out.storedHeight = height;
    return out;
  }
  // Onto the quiz's background, then down to the largest size that fits.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> flat(count * kRgb);
  const std::uint8_t* px = pixels.get();
  const std::uint8_t bg[kRgb] = {background.red, background.green, background.blue};
  for (std::size_t i = 0; i < count; ++i) {
    const int alpha = px[i * kRgba + 3];
    for (int c = 0; c < kRgb; ++c) {
      // Blends with rounding. A channel of 200 at alpha 128 over 0 gives (25600 + 127) / 255 =
      // 100.
      flat[i * kRgb + c] =
          static_cast<std::uint8_t>((px[i * kRgba + c] * alpha + bg[c] * (kOpaque - alpha) + kOpaque / 2) / kOpaque);
    }
  }
  // Frees the RGBA buffer before the resize allocates its own.
  pixels.reset();
  // For example, 2000 x 1000 gives min(1, 0.26, 0.52) = 0.26, which makes 520 x 260.
  const double scale = std::min({1.0, static_cast<double>(kLargestStoredSide) / width,
                                 static_cast<double>(kLargestStoredSide) / height});
  // The floor of 1 keeps a very thin picture at least one pixel wide or tall.
  out.storedWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
  out.storedHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
  std::vector<std::uint8_t> resized;
  const std::uint8_t* encoded = flat.data();
  // A PNG or BMP that already fits is only re-encoded, not resized.
  if (out.storedWidth != width || out.storedHeight != height) {
    resized.resize(static_cast<std::size_t>(out.storedWidth) * out.storedHeight * kRgb);
    // Strides of 0 mean tightly packed rows.
    if (!stbir_resize_uint8_srgb(flat.data(), width, height, 0, resized.data(), out.storedWidth, out.storedHeight, 0,
                                 kRgb, STBIR_ALPHA_CHANNEL_NONE, 0)) {
      out.ok = false;
      out.why = message(MessageId::PictureCannotShrink);
      return out;
    }
    encoded = resized.data();
  }
  // Encodes straight into out.bytes through appendBytes.
  if (!stbi_write_jpg_to_func(appendBytes, &out.bytes, out.storedWidth, out.storedHeight, kRgb, encoded,
                              kStoredJpegQuality)) {
    out.ok = false;
    out.why = message(MessageId::PictureCannotWriteJpeg);
    return out;
  }
  out.converted = true;
  return out;
}

}  // namespace mirvo::authoring
