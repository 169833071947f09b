/*
 * Deflates a whole buffer in one zlib call and takes the CRC-32 of the uncompressed bytes, which a
 * zip header needs whether or not the compressed form is kept.
 */
#include <zlib.h>

#include "authoring/zip_deflate.h"

namespace mirvo::authoring {
namespace {
constexpr int kRawDeflateWindow = -15;  // zip holds raw deflate, without zlib's header
}  // namespace

DeflatedFile deflateForZip(std::span<const std::uint8_t> in) {
  DeflatedFile out;
  out.crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), in.data(), static_cast<uInt>(in.size())));
  z_stream z{};
  if (deflateInit2(&z, kZipDeflateLevel, Z_DEFLATED, kRawDeflateWindow, kZipMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return out;
  }
  out.bytes.resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.bytes.data();
  z.avail_out = static_cast<uInt>(out.bytes.size());
  // With room from deflateBound, one Z_FINISH call is expected to end the stream: ok is set only
  // on Z_STREAM_END, and bytes are trimmed to what was written.
  const int result = deflate(&z, Z_FINISH);
  out.bytes.resize(z.total_out);
  deflateEnd(&z);
  out.ok = result == Z_STREAM_END;
  return out;
}

}  // namespace mirvo::authoring
