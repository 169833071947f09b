// The WebAssembly module's compressor for zips: pako, zlib's JavaScript
// port, which the page hands the module as Module.gzip(bytes, level,
// memoryLevel) and which deflates byte for byte as zlib does. Its gzip
// stream carries both what a zip needs: the raw deflate between its
// 10-byte header and its 8-byte trailer, whose first four bytes are the
// CRC-32.
#include <emscripten.h>

#include "authoring/zip_deflate.h"

namespace {

constexpr int kGzipHeader = 10;
constexpr int kGzipTrailer = 8;

// The gzip stream of `size` bytes at `data` written to `out` (at most
// `room` bytes): its length, or -1 when the page gave no compressor or
// the room was short.
EM_JS(int, mirvo_page_gzip, (const unsigned char* data, int size, int level, int memoryLevel, unsigned char* out, int room), {
  if (typeof Module['gzip'] !== 'function') return -1;
  const packed = Module['gzip'](HEAPU8.subarray(data, data + size), level, memoryLevel);
  if (packed.length > room) return -1;
  HEAPU8.set(packed, out);
  return packed.length;
});

}  // namespace

namespace mirvo::authoring {

DeflatedFile deflateForZip(std::span<const std::uint8_t> in) {
  DeflatedFile out;
  // Deflate's worst case: the bytes as stored blocks, 5 bytes for each 16 KB.
  std::vector<std::uint8_t> gzip(in.size() + in.size() / 1024 + 64 + kGzipHeader + kGzipTrailer);
  const int size = mirvo_page_gzip(in.data(), static_cast<int>(in.size()), kZipDeflateLevel, kZipMemoryLevel, gzip.data(),
                                   static_cast<int>(gzip.size()));
  if (size < kGzipHeader + kGzipTrailer) return out;
  const auto at = [&](int i) { return static_cast<std::uint32_t>(gzip[static_cast<std::size_t>(i)]); };
  const int trailer = size - kGzipTrailer;
  out.crc = at(trailer) | at(trailer + 1) << 8 | at(trailer + 2) << 16 | at(trailer + 3) << 24;
  out.bytes.assign(gzip.begin() + kGzipHeader, gzip.begin() + trailer);
  out.ok = true;
  return out;
}

}  // namespace mirvo::authoring
