#pragma once
// What a zip needs of a compressor: a file's bytes as raw deflate, as zlib
// makes it at its best compression (window 15, memory level 8), and their
// CRC-32. `mirvo` links zlib's (zip_deflate_zlib.cpp); the WebAssembly
// module asks the page for zlib's JavaScript port, which gives the same
// bytes (web/zip_deflate_web.cpp), so a package is the same file whichever
// made it.

#include <cstdint>
#include <span>
#include <vector>

namespace mirvo::authoring {

inline constexpr int kZipDeflateLevel = 9;   // zlib's best compression
inline constexpr int kZipMemoryLevel = 8;    // zlib's default

struct DeflatedFile {
  bool ok = false;
  std::vector<std::uint8_t> bytes;  // raw deflate, without a zlib or gzip wrapper
  std::uint32_t crc = 0;            // CRC-32 of the bytes given
};

DeflatedFile deflateForZip(std::span<const std::uint8_t> in);

}  // namespace mirvo::authoring
