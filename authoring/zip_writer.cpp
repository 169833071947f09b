/*
 * Lays out a zip archive in one pass over the entries: each gets a local header followed by its
 * data, while a Written record keeps its CRC, sizes, method and header offset. After the last file
 * the central directory repeats those records in the same order, and the end record points back at
 * where the directory starts. All fields are little-endian.
 */
#include "authoring/zip_writer.h"

#include "authoring/zip_deflate.h"

#include <limits>

namespace mirvo::authoring {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;     // 2.0: deflate
constexpr std::uint16_t kVersionMadeBy = 20;     // MS-DOS attributes, 2.0
constexpr std::uint16_t kUtf8NamesFlag = 1 << 11;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Years since 1980 go in bits 9 and up, the month in bits 5 to 8 and the day in bits 0 to 4; month
// and day count from 1.
constexpr std::uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the format's first day

// Low byte first: 0x0814 appends 0x14 then 0x08, and bits above 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// What the central directory repeats of each local header; offset is where that header starts in
// out.
struct Written {
  std::uint32_t crc, size, storedSize, offset;
  std::uint16_t method;
};

}  // namespace

bool writeZip(std::span<const ZipEntry> entries, std::vector<std::uint8_t>& out, Message& error) {
  constexpr std::size_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  out.clear();
  // The end record counts entries in 16 bits, so 65536 files or more are refused before anything
  // is packed.
  if (entries.size() > std::numeric_limits<std::uint16_t>::max()) {
    error = message(MessageId::ZipTooManyFiles);
    return false;
  }
  std::vector<Written> written;
  for (const ZipEntry& e : entries) {
    // out.size() is the offset this entry's header will get and must fit the 32-bit field, as must
    // the file's size; the name length goes in 16 bits.
    if (e.bytes.size() > kMax32 || out.size() > kMax32 || e.name.size() > std::numeric_limits<std::uint16_t>::max()) {
      error = message(MessageId::ZipFileTooLarge, e.name);
      return false;
    }
    const DeflatedFile packed = deflateForZip(e.bytes);
    if (!packed.ok) {
      error = message(MessageId::ZipCannotCompress, e.name);
      return false;
    }
    // Stored when deflate does not shrink the file, as with random bytes or an empty file; crc
    // stays that of the original bytes either way.
    const bool store = packed.bytes.size() >= e.bytes.size();
    const std::span<const std::uint8_t> data = store ? std::span<const std::uint8_t>(e.bytes) : std::span<const std::uint8_t>(packed.bytes);
    Written w{packed.crc, static_cast<std::uint32_t>(e.bytes.size()), static_cast<std::uint32_t>(data.size()),
              static_cast<std::uint32_t>(out.size()), store ? kStored : kDeflated};
    put32(out, kLocalHeader);
    put16(out, kVersionNeeded);
    put16(out, kUtf8NamesFlag);
    put16(out, w.method);
    put16(out, 0);  // time 00:00
    put16(out, kDosDate1980);
    put32(out, w.crc);
    put32(out, w.storedSize);
    put32(out, w.size);
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, 0);  // no extra field
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), data.begin(), data.end());
    written.push_back(w);
  }
  const std::size_t directory = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Written& w = written[i];
    put32(out, kCentralHeader);
    put16(out, kVersionMadeBy);
    put16(out, kVersionNeeded);
    put16(out, kUtf8NamesFlag);
    put16(out, w.method);
    put16(out, 0);
    put16(out, kDosDate1980);
    put32(out, w.crc);
    put32(out, w.storedSize);
    put32(out, w.size);
    put16(out, static_cast<std::uint32_t>(entries[i].name.size()));
    put16(out, 0);  // extra field
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, w.offset);
    out.insert(out.end(), entries[i].name.begin(), entries[i].name.end());
  }
  // The directory's offset and size go in 32-bit fields of the end record.
  if (out.size() > kMax32) {
    error = message(MessageId::ZipPackageTooLarge);
    return false;
  }
  const std::size_t directorySize = out.size() - directory;
  put32(out, kEndRecord);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directorySize));
  put32(out, static_cast<std::uint32_t>(directory));
  put16(out, 0);  // no comment
  return true;
}

}  // namespace mirvo::authoring
