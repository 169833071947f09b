#pragma once
// Zip archives as learning platforms take packages: each file deflated by
// zlib (stored when that saves nothing), with its CRC-32, local headers, the
// central directory and its end record. Names are UTF-8 and flagged so.
// Dates are fixed, so the same files always give the same bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "authoring/messages.h"

namespace mirvo::authoring {

struct ZipEntry {
  std::string name;  // "/" between folders
  std::vector<std::uint8_t> bytes;
};

// False (with `error`) when zlib fails or the archive would need the 64-bit
// extensions (a file or the whole over 4 GB, more than 65535 files).
bool writeZip(std::span<const ZipEntry> entries, std::vector<std::uint8_t>& out, Message& error);

}  // namespace mirvo::authoring
