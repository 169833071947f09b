/*
 * Parses a PE file's MZ stub, COFF header, optional header, data directories and section table
 * into a PeImage, checking offsets and sizes against the file before reading them. readResources
 * then walks the resource directory with ResourceTreeReader, turning each RVA into a file offset
 * through fileOffsetOf, which searches the section list that readPeImage filled. So a successful
 * readPeImage must come before any resource read. peCheckSum recomputes the optional header's
 * checksum with the checksum field skipped, and describe maps each status to a message.
 */
#include "authoring/pe_image.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <set>

#include "authoring/pe_bytes.h"

namespace mirvo::authoring {

namespace {

// The Windows loader refuses more; it also bounds the section table we read.
constexpr std::uint16_t kMaxSections = 96;
// Counts above this are refused as BadHeaders.
constexpr std::uint32_t kMaxDirectories = 16;
// In a resource entry's name field this bit marks an offset to a string name; in its target field
// it marks a subdirectory rather than a data entry.
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;

// Comparing size with fileSize - offset, after offset is known to be in range, never forms a sum
// that could wrap: with fileSize 100, offset 90 and size 20, 20 > 10 fails.
bool fits(std::size_t fileSize, std::uint64_t offset, std::uint64_t size) {
  return offset <= fileSize && size <= fileSize - offset;
}

// Walks the tree below the resource directory, with every read bounded.
class ResourceTreeReader {
 public:
  // Keeps the span and a reference to the image, so both must outlive the reader; rootRva is the
  // resource directory's RVA, and every tree offset is taken from it.
  ResourceTreeReader(std::span<const std::uint8_t> file, const PeImage& image, std::uint32_t rootRva)
      : file_(file), image_(image), rootRva_(rootRva) {}

  // Starts at the root, offset 0, level 0. visited_ is kept between calls, so a second read on the
  // same reader finds the root visited and returns ResourceLoop.
  PeStatus read(std::vector<Resource>& out) {
    Path path;
    return readDirectory(0, 0, path, out);
  }

 private:
  // Filled at levels 0 and 1 and copied into each leaf; one Path is shared by the whole recursion
  // and overwritten entry by entry.
  struct Path {
    ResourceId type;
    ResourceId name;
  };

  // The file offset of `size` bytes at `offset` from the root of the tree.
  std::optional<std::uint32_t> at(std::uint32_t offset, std::uint32_t size) const {
    // Refuses offsets whose sum with rootRva would pass 32 bits, so the RVA handed to fileOffsetOf
    // cannot wrap.
    if (offset > 0xFFFFFFFFu - rootRva_) return std::nullopt;
    return fileOffsetOf(image_, rootRva_ + offset, size);
  }

  // A name is a 16-bit code-unit count followed by that many UTF-16 units, and both parts are
  // bounded through at(). For example, length 3 needs 6 bytes at offset + 2.
  PeStatus readName(std::uint32_t offset, ResourceId& id) const {
    auto head = at(offset, 2);
    if (!head) return PeStatus::ResourceOutside;
    std::uint16_t length = bytes::u16(file_, *head);
    // After the flag is masked, offset is below 2^31, and length * 2 is at most 131070, so neither
    // value can wrap.
    auto chars = at(offset + 2, std::uint32_t{length} * 2);
    if (!chars) return PeStatus::ResourceOutside;
    id.named = true;
    id.name.resize(length);
    for (std::uint16_t i = 0; i < length; ++i) id.name[i] = static_cast<char16_t>(bytes::u16(file_, *chars + 2u * i));
    return PeStatus::Ok;
  }

  // A directory is a 16-byte header, with its named-entry count at 12 and its numbered-entry count
  // at 14, followed by 8-byte entries. Levels 0, 1 and 2 are type, name and language, so recursion
  // is never deeper than three.
  PeStatus readDirectory(std::uint32_t offset, int level, Path& path, std::vector<Resource>& out) {
    // A directory reached twice is a loop (or a shared subtree, which no
    // linker writes); either would make the walk unbounded.
    if (!visited_.insert(offset).second) return PeStatus::ResourceLoop;
    auto head = at(offset, 16);
    if (!head) return PeStatus::ResourceOutside;
    // At most 2 * 65535 entries, so count * 8 stays far below 2^32.
    std::uint32_t count = std::uint32_t{bytes::u16(file_, *head + 12)} + bytes::u16(file_, *head + 14);
    auto entries = at(offset + 16, count * 8);
    if (!entries) return PeStatus::ResourceOutside;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t nameField = bytes::u32(file_, *entries + 8 * i);
      std::uint32_t target = bytes::u32(file_, *entries + 8 * i + 4);
      ResourceId id;
      if (nameField & kSubdirectoryBit) {
        if (PeStatus s = readName(nameField & ~kSubdirectoryBit, id); s != PeStatus::Ok) return s;
      } else {
        // Numbered ids keep only the low 16 bits of the field.
        id = ResourceId::of(static_cast<std::uint16_t>(nameField));
      }
      if (level == 0) path.type = id;
      if (level == 1) path.name = id;
      bool isDirectory = (target & kSubdirectoryBit) != 0;
      // With the flag cleared, the target is an offset from the tree root, the same base that at()
      // uses.
      target &= ~kSubdirectoryBit;
      if (level < 2) {
        // A leaf above the language level has no place in type/name/language.
        if (!isDirectory) return PeStatus::ResourceTooDeep;
        if (PeStatus s = readDirectory(target, level + 1, path, out); s != PeStatus::Ok) return s;
        continue;
      }
      if (isDirectory) return PeStatus::ResourceTooDeep;
      // The language is the level-2 entry's number; a named entry there gives language 0.
      PeStatus s = readLeaf(target, path, id.named ? 0 : id.number, out);
      if (s != PeStatus::Ok) return s;
    }
    return PeStatus::Ok;
  }

  // A data entry holds the data RVA at 0, the size at 4 and the code page at 8. The data RVA is an
  // image address, not an offset from the root, so it goes straight to fileOffsetOf.
  PeStatus readLeaf(std::uint32_t offset, const Path& path, std::uint16_t language, std::vector<Resource>& out) {
    auto entry = at(offset, 16);
    if (!entry) return PeStatus::ResourceOutside;
    std::uint32_t dataRva = bytes::u32(file_, *entry);
    std::uint32_t size = bytes::u32(file_, *entry + 4);
    auto data = fileOffsetOf(image_, dataRva, size);
    if (!data) return PeStatus::ResourceOutside;
    Resource r;
    r.type = path.type;
    r.name = path.name;
    r.language = language;
    r.codePage = bytes::u32(file_, *entry + 8);
    // The bytes are copied, so each Resource stays valid after the file span goes away.
    r.data.assign(file_.begin() + *data, file_.begin() + *data + size);
    out.push_back(std::move(r));
    return PeStatus::Ok;
  }

  std::span<const std::uint8_t> file_;
  const PeImage& image_;
  std::uint32_t rootRva_;
  // Offsets of every directory entered during the walk, across all levels.
  std::set<std::uint32_t> visited_;
};

}  // namespace

// Each byte becomes one UTF-16 code unit with the same value, so bytes 0x80 to 0xFF become code
// units U+0080 to U+00FF.
ResourceId ResourceId::of(std::string_view ascii) {
  ResourceId id;
  id.named = true;
  for (char c : ascii) id.name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return id;
}

// Any named id sorts before any numbered one, so "IMG" comes before 3.
bool operator<(const ResourceId& a, const ResourceId& b) {
  if (a.named != b.named) return a.named;
  if (a.named) return a.name < b.name;
  return a.number < b.number;
}

std::string toString(const ResourceId& id) {
  if (!id.named) return std::to_string(id.number);
  std::string s;
  for (char16_t c : id.name) {
    if (c >= 0x20 && c < 0x7F) {
      s.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      s += buf;
    }
  }
  return s;
}

PeStatus readPeImage(std::span<const std::uint8_t> file, PeImage& image) {
  // Cleared first, so directories and sections never hold entries from an earlier call.
  image = PeImage{};
  if (file.size() < 2) return PeStatus::Truncated;
  if (file[0] != 'M' || file[1] != 'Z') return PeStatus::NotExecutable;
  // The offset of the PE signature lives at 0x3C, inside the 64-byte DOS header.
  if (file.size() < 0x40) return PeStatus::Truncated;
  std::uint32_t peOffset = bytes::u32(file, 0x3C);
  // Four bytes of "PE\0\0" plus the 20-byte COFF header.
  if (!fits(file.size(), peOffset, 4 + 20)) return PeStatus::Truncated;
  if (bytes::u32(file, peOffset) != 0x00004550u) return PeStatus::NoPeSignature;

  image.fileHeaderOffset = peOffset + 4;
  const std::uint32_t fh = image.fileHeaderOffset;
  image.machine = bytes::u16(file, fh);
  std::uint16_t sectionCount = bytes::u16(file, fh + 2);
  image.symbolTableOffset = bytes::u32(file, fh + 8);
  std::uint16_t optionalSize = bytes::u16(file, fh + 16);
  image.optionalHeaderOffset = fh + 20;
  const std::uint32_t oh = image.optionalHeaderOffset;
  if (!fits(file.size(), oh, 2)) return PeStatus::Truncated;
  const std::uint16_t magic = bytes::u16(file, oh);
  if (magic != kPe32Layout.magic && magic != kPe32PlusLayout.magic) return PeStatus::UnknownMagic;
  image.pe32Plus = magic == kPe32PlusLayout.magic;
  const OptionalHeaderLayout& layout = image.layout();
  // The optional header must reach at least the start of the directories.
  if (optionalSize < layout.directoriesField) return PeStatus::BadHeaders;
  // The fixed fields read below all end before directoriesField (the checksum ends at 68, and
  // directoriesField is 96 or 112), so this one check covers them.
  if (!fits(file.size(), oh, optionalSize)) return PeStatus::Truncated;

  image.sizeOfInitializedData = bytes::u32(file, oh + kSizeOfInitializedDataField);
  image.sectionAlignment = bytes::u32(file, oh + kSectionAlignmentField);
  image.fileAlignment = bytes::u32(file, oh + kFileAlignmentField);
  image.sizeOfImage = bytes::u32(file, oh + kSizeOfImageField);
  image.sizeOfHeaders = bytes::u32(file, oh + kSizeOfHeadersField);
  image.checkSum = bytes::u32(file, oh + kCheckSumField);
  std::uint32_t directoryCount = bytes::u32(file, image.directoryCountOffset());
  // Only powers of two work with the mask arithmetic in alignUp.
  auto isPowerOfTwo = [](std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
  // The declared directories must fit inside the optional header size; a PE32 header with 16
  // directories needs 96 + 16 * 8 = 224 bytes.
  if (!isPowerOfTwo(image.fileAlignment) || !isPowerOfTwo(image.sectionAlignment) ||
      image.fileAlignment > image.sectionAlignment || directoryCount > kMaxDirectories ||
      layout.directoriesField + directoryCount * kDataDirectorySize > optionalSize || sectionCount == 0 ||
      sectionCount > kMaxSections) {
    return PeStatus::BadHeaders;
  }
  for (std::uint32_t i = 0; i < directoryCount; ++i) {
    const std::uint32_t at = image.directoryOffset(i);
    image.directories.push_back({bytes::u32(file, at), bytes::u32(file, at + 4)});
  }

  // The section table follows the optional header at the size the COFF header gives, which can be
  // larger than the layout needs.
  image.sectionTableOffset = oh + optionalSize;
  if (!fits(file.size(), image.sectionTableOffset, std::uint64_t{sectionCount} * kSectionHeaderSize)) {
    return PeStatus::Truncated;
  }
  if (image.sizeOfHeaders < image.sectionTableOffset + sectionCount * kSectionHeaderSize) return PeStatus::BadHeaders;
  // Tracks the furthest raw byte of any section, starting from the end of the headers.
  std::uint32_t end = image.sizeOfHeaders;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    std::uint32_t at = image.sectionTableOffset + i * kSectionHeaderSize;
    PeSection s;
    // The name stops at the first zero or after 8 bytes, so a full 8-byte name needs no
    // terminator.
    for (std::uint32_t k = 0; k < 8 && file[at + k] != 0; ++k) s.name.push_back(static_cast<char>(file[at + k]));
    s.virtualSize = bytes::u32(file, at + 8);
    s.virtualAddress = bytes::u32(file, at + 12);
    s.rawSize = bytes::u32(file, at + 16);
    s.rawOffset = bytes::u32(file, at + 20);
    s.characteristics = bytes::u32(file, at + 36);
    // A section with no raw data never has its rawOffset checked.
    if (s.rawSize != 0) {
      if (!fits(file.size(), s.rawOffset, s.rawSize)) return PeStatus::SectionOutsideFile;
      // fits has already bounded rawOffset + rawSize by the file size, so this sum cannot wrap.
      end = std::max(end, s.rawOffset + s.rawSize);
    }
    // Keeps every section's address range inside 32 bits, so RVA arithmetic on sections stays in
    // range.
    if (std::uint64_t{s.virtualAddress} + std::max(s.virtualSize, s.rawSize) > 0xFFFFFFFFu) {
      return PeStatus::BadHeaders;
    }
    image.sections.push_back(std::move(s));
  }
  // This triggers when sizeOfHeaders alone exceeds the file.
  if (end > file.size()) return PeStatus::Truncated;
  image.endOfSections = end;
  return PeStatus::Ok;
}

// The first section whose raw data holds the whole range wins. For example, with a section at VA
// 0x2000 stored at 0x400 with 0x200 raw bytes, rva 0x2010 and size 0x10 give 0x410.
std::optional<std::uint32_t> fileOffsetOf(const PeImage& image, std::uint32_t rva, std::uint32_t size) {
  for (const PeSection& s : image.sections) {
    // A section without raw data has nothing in the file, and its raw
    // offset was never checked: even a zero-byte lookup must not end there.
    if (s.rawSize == 0 || rva < s.virtualAddress) continue;
    // Computed in 64 bits, so into + size cannot wrap.
    std::uint64_t into = rva - s.virtualAddress;
    if (into + size <= s.rawSize) return static_cast<std::uint32_t>(s.rawOffset + into);
  }
  return std::nullopt;
}

// A missing or empty resource directory gives Ok with an empty list; on failure the partial list
// is discarded.
PeStatus readResources(std::span<const std::uint8_t> file, const PeImage& image, std::vector<Resource>& out) {
  out.clear();
  // Yields zeros when the file declares fewer directories.
  PeDataDirectory dir = image.directory(kResourceDirectoryIndex);
  if (dir.rva == 0 || dir.size == 0) return PeStatus::Ok;
  ResourceTreeReader reader(file, image, dir.rva);
  PeStatus s = reader.read(out);
  if (s != PeStatus::Ok) out.clear();
  return s;
}

namespace {

// The little-endian 16-bit words starting at even offsets in [from, to),
// summed without folding: a fold at the end gives the same one's-complement
// sum. The checksum passes over every byte of a built quiz, so it goes eight
// bytes at a time, two words in each 32-bit half of one accumulator.
std::uint64_t wordSum(std::span<const std::uint8_t> file, std::size_t from, std::size_t to) {
  constexpr std::size_t kStep = 8;
  // Each half gains at most 2 * 0xFFFF a step: this many steps and it could carry.
  constexpr std::size_t kStepsBeforeCarry = std::size_t{1} << 15;
  // Keeps words 0 and 2 of the eight bytes. Shifting right by 16 brings words 1 and 3 into the
  // same slots, so each 32-bit half gains two words per step.
  constexpr std::uint64_t kEvenWords = 0x0000FFFF0000FFFFull;
  std::uint64_t total = 0;
  std::size_t i = from;
  // On a big-endian host memcpy would load the bytes in the other order, so only the byte-pair
  // loop below runs there.
  if constexpr (std::endian::native == std::endian::little) {
    while (to - i >= kStep) {
      std::uint64_t halves = 0;
      // 2^15 steps of at most 131070 each sum to 4294901760, just under 2^32, so halves is flushed
      // into total before either half can carry.
      for (std::size_t steps = 0; steps < kStepsBeforeCarry && to - i >= kStep; ++steps, i += kStep) {
        std::uint64_t x;
        std::memcpy(&x, file.data() + i, kStep);
        halves += (x & kEvenWords) + ((x >> 16) & kEvenWords);
      }
      total += (halves & 0xFFFFFFFFu) + (halves >> 32);
    }
  }
  // Also covers the tail of fewer than eight bytes; an odd final byte forms a word on its own.
  for (; i < to; i += 2) {
    std::uint32_t word = file[i];
    if (i + 1 < file.size()) word |= std::uint32_t{file[i + 1]} << 8;
    total += word;
  }
  return total;
}

}  // namespace

std::uint32_t peCheckSum(std::span<const std::uint8_t> file, std::uint32_t checkSumOffset) {
  const std::size_t n = file.size();
  // The words that start on the field's four bytes count as zero.
  auto evenFrom = [n](std::size_t at) { return std::min(n, at + (at & 1)); };
  const std::size_t skipFrom = evenFrom(checkSumOffset), skipTo = evenFrom(std::size_t{checkSumOffset} + 4);
  std::uint64_t sum = wordSum(file, 0, skipFrom) + wordSum(file, skipTo, n);
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  // The result is the folded sum plus the file length.
  return static_cast<std::uint32_t>(sum + n);
}

// Returns the first leaf matching type and name, whatever its language, or null when none matches.
const Resource* findResource(std::span<const Resource> resources, const ResourceId& type, const ResourceId& name) {
  for (const Resource& r : resources) {
    if (r.type == type && r.name == name) return &r;
  }
  return nullptr;
}

// Ok has no message of its own and falls through to the same PeUnknownError message as a value
// outside the enum.
Message describe(PeStatus status) {
  switch (status) {
    case PeStatus::Ok: break;
    case PeStatus::Truncated: return message(MessageId::PeTruncated);
    case PeStatus::NotExecutable: return message(MessageId::PeNotExecutable);
    case PeStatus::NoPeSignature: return message(MessageId::PeNoSignature);
    case PeStatus::UnknownMagic: return message(MessageId::PeUnknownMagic);
    case PeStatus::BadHeaders: return message(MessageId::PeBadHeaders);
    case PeStatus::SectionOutsideFile: return message(MessageId::PeSectionOutsideFile);
    case PeStatus::ResourceOutside: return message(MessageId::PeResourceOutside);
    case PeStatus::ResourceLoop: return message(MessageId::PeResourceLoop);
    case PeStatus::ResourceTooDeep: return message(MessageId::PeResourceTooDeep);
  }
  return message(MessageId::PeUnknownError);
}

}  // namespace mirvo::authoring
