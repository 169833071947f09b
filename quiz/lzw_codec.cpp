// Variable-width LZW, both directions. Every call owns its working state, so
// calls are independent; only the four counters outlive a call.
//
// Packing finds strings through a hash of (code of the current string, next
// byte) instead of comparing whole strings of the same length; the stream is
// the same because every dictionary string is unique until a reset.
//
// Unpacking keeps each entry as an (offset, length) window into the output
// produced so far: an entry is always the current string (already written)
// plus the first byte of what follows it, so no string is ever stored twice.
#include "quiz/lzw_codec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace mirvo::lzw {
namespace {

constexpr std::uint32_t kEndCode = 256;
constexpr std::uint32_t kWidenCode = 257;
constexpr std::uint32_t kResetCode = 258;
constexpr std::uint32_t kFirstFreeCode = 259;
constexpr std::uint32_t kCodeLimit = 4096;  // no entry at this code or above
constexpr int kFirstWidth = 9;
constexpr int kMaxWidth = 32;

struct Counters {
  std::int32_t inputSize = 0;
  std::int32_t inputConsumed = 0;
  std::int32_t packInputSize = 0;
  std::int32_t packedSize = 0;
};
Counters counters;
AllocationFailureHook allocationFailureHook = nullptr;

void reportAllocationFailure() {
  if (allocationFailureHook != nullptr) allocationFailureHook();
}

bool validInput(std::span<const std::uint8_t> input) { return !input.empty() && input.data() != nullptr; }

// The result buffer grows only through these two. Running out of memory is
// caught below (guarded), so the exception unwinds from operator new through
// the vector's growth; that code is shared by every file that grows such a
// vector, and the linker keeps one copy of it, maybe from a file built
// without unwind tables (the player's others are). Flattened, the growth is
// all here, in this file, which has them.
[[gnu::flatten]] void growResult(std::vector<std::uint8_t>& result, std::size_t size) { result.resize(size); }
[[gnu::flatten]] void copyResult(std::vector<std::uint8_t>& result, const std::uint8_t* first, const std::uint8_t* last) {
  result.assign(first, last);
}

// ---------------------------------------------------------------- packing

// The longest stream pack can write for n bytes: at most one 12-bit code per
// input byte, three widen codes and a reset per dictionary generation, the
// end code, and room for the writer's last 4-byte store.
std::size_t packedBound(std::size_t n) { return (12 * (n + 4 * (n / (kCodeLimit - kFirstFreeCode) + 1) + 1) + 7) / 8 + 4; }

// Most significant bit first into a buffer sized by packedBound; bits gather
// in a 64-bit accumulator and leave 32 at a time.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}

  bool write(std::uint32_t code, int width) {
    if (width > kMaxWidth) return false;
    acc_ = (acc_ << width) | code;
    bits_ += width;
    if (bits_ >= 32) {
      bits_ -= 32;
      const auto word = static_cast<std::uint32_t>(acc_ >> bits_);
      out_[0] = static_cast<std::uint8_t>(word >> 24);
      out_[1] = static_cast<std::uint8_t>(word >> 16);
      out_[2] = static_cast<std::uint8_t>(word >> 8);
      out_[3] = static_cast<std::uint8_t>(word);
      out_ += 4;
    }
    return true;
  }

  std::uint8_t* end() const { return out_; }  // whole 32-bit groups written so far

  // Completes the last byte with zero bits; returns the end of the stream.
  std::uint8_t* finish() {
    while (bits_ >= 8) {
      bits_ -= 8;
      *out_++ = static_cast<std::uint8_t>(acc_ >> bits_);
    }
    if (bits_ > 0) *out_++ = static_cast<std::uint8_t>(acc_ << (8 - bits_));
    bits_ = 0;
    return out_;
  }

 private:
  std::uint8_t* out_;
  std::uint64_t acc_ = 0;  // only the low bits_ bits are pending
  int bits_ = 0;
};

// (prefix code, byte) -> code, open addressing. At most 3837 live keys, so
// 8192 slots keep probes short. Keys carry the dictionary generation: a
// reset makes every older key a free slot without clearing the table.
class StringIndex {
 public:
  static constexpr std::uint32_t kSlots = 8192;

  StringIndex() { std::memset(keys_, 0, sizeof keys_); }

  void clear() { generationBits_ += std::uint32_t{1} << kGenerationShift; }

  // The current generation as it stands in a key. The packing loop keeps a
  // copy in a register: every byte it writes could otherwise, as far as the
  // compiler knows, have changed the member.
  std::uint32_t generationBits() const { return generationBits_; }

  // True with the code of (prefix, byte) in `code`, or false with `slot`
  // left where it belongs. Once per input byte: the pair is hashed as it is
  // and the generation only compared.
  bool find(std::uint32_t generationBits, std::uint32_t prefix, std::uint8_t byte, std::uint32_t& slot,
            std::uint32_t& code) const {
    const std::uint32_t pair = (prefix << 8) | byte;
    const std::uint32_t key = generationBits | pair;
    for (slot = hash(pair);; slot = (slot + 1) & (kSlots - 1)) {
      const std::uint32_t held = keys_[slot];
      if (held == key) {
        code = codes_[slot];
        return true;
      }
      if ((held ^ generationBits) >> kGenerationShift) return false;  // free: of an older generation
    }
  }

  void insertAt(std::uint32_t slot, std::uint32_t prefix, std::uint8_t byte, std::uint32_t code) {
    keys_[slot] = keyOf(prefix, byte);
    codes_[slot] = static_cast<std::uint16_t>(code);
  }

  void insert(std::uint32_t prefix, std::uint8_t byte, std::uint32_t code) {
    std::uint32_t slot = 0, held = 0;
    if (!find(generationBits_, prefix, byte, slot, held)) insertAt(slot, prefix, byte, code);
  }

 private:
  // prefix (12 bits) and byte (8) below, generation above; generation 0 is
  // the zeroed table, so no live key is ever 0.
  static constexpr int kGenerationShift = 20;
  std::uint32_t keyOf(std::uint32_t prefix, std::uint8_t byte) const {
    return generationBits_ | (prefix << 8) | byte;
  }
  // Of the 20 bits of (prefix, byte), into 13.
  static std::uint32_t hash(std::uint32_t pair) { return (pair * 2654435761u) >> 19; }

  std::uint32_t generationBits_ = std::uint32_t{1} << kGenerationShift;  // the generation, in place
  std::uint32_t keys_[kSlots];
  std::uint16_t codes_[kSlots];
};

struct PackState {
  StringIndex index;
};

std::int32_t packInto(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out) {
  const std::uint8_t* in = input.data();
  const std::size_t size = input.size();
  std::unique_ptr<PackState> state(new (std::nothrow) PackState);
  if (!state) return kOutOfMemory;
  StringIndex& index = state->index;
  growResult(out, packedBound(size));
  BitWriter writer(out.data());

  int width = kFirstWidth;
  std::uint32_t widest = (std::uint32_t{1} << kFirstWidth) - 1;  // the largest code of this width
  std::uint32_t nextCode = kFirstFreeCode;
  // The current string W is in[wStart .. i) and has code wCode.
  std::size_t wStart = 0;
  std::uint32_t wCode = in[0];

  // After a reset the candidate comes back as entry 259 although its prefix
  // (the old W) may have no code in the new dictionary. Until that prefix is
  // added again, entry 259 cannot be reached through the index; the prefix is
  // remembered as a window of the input and linked in once it gets a code.
  std::size_t orphanStart = 0;
  std::size_t orphanLength = 0;
  std::uint8_t orphanByte = 0;

  // Unreachable from this loop (widths stay at 12 or below), but a failed
  // write still leaves out holding exactly what was written.
  auto unwritable = [&] {
    out.resize(static_cast<std::size_t>(writer.end() - out.data()));
    return kCodeUnwritable;
  };
  auto writeCode = [&](std::uint32_t code) -> bool {
    while (code > widest) {
      if (!writer.write(kWidenCode, width)) return false;
      ++width;
      widest = (widest << 1) | 1;
    }
    return writer.write(code, width);
  };

  std::uint32_t generation = index.generationBits();
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t byte = in[i];
    std::uint32_t slot = 0, found = 0;
    if (index.find(generation, wCode, byte, slot, found)) {
      wCode = found;
      continue;
    }
    const std::uint32_t added = nextCode++;
    index.insertAt(slot, wCode, byte, added);
    const std::size_t addedLength = i - wStart + 1;
    if (orphanLength != 0 && addedLength == orphanLength &&
        std::memcmp(in + wStart, in + orphanStart, orphanLength) == 0) {
      index.insert(added, orphanByte, kFirstFreeCode);
      orphanLength = 0;
    }
    if (!writeCode(wCode)) return unwritable();
    const std::size_t oldStart = wStart;
    wStart = i;
    wCode = byte;
    if (nextCode == kCodeLimit) {
      if (!writer.write(kResetCode, width)) return unwritable();
      index.clear();
      generation = index.generationBits();
      orphanLength = 0;
      // The candidate was the old W followed by this byte.
      if (i - oldStart == 1) {
        index.insert(in[oldStart], byte, kFirstFreeCode);
      } else {
        orphanStart = oldStart;
        orphanLength = i - oldStart;
        orphanByte = byte;
      }
      nextCode = kFirstFreeCode + 1;
      width = kFirstWidth;
      widest = (std::uint32_t{1} << kFirstWidth) - 1;
    }
  }
  if (!writeCode(wCode)) return unwritable();
  if (!writer.write(kEndCode, width)) return unwritable();
  out.resize(static_cast<std::size_t>(writer.finish() - out.data()));
  return kOk;
}

// -------------------------------------------------------------- unpacking

// Each entry is a window into the output produced so far: the string of a
// code is always the string before it plus one byte of the next, so no
// string is ever stored twice. Literals need no entry.
struct Entry {
  std::uint32_t offset;
  std::uint32_t length;
};

// Room for the widest unaligned copy beyond the last written byte.
constexpr std::size_t kSlack = 16;

// One allocation, left uninitialised (zero-filling would cost more than
// decoding incompressible input); the output is refused before it would
// pass kMaxUnpackedSize, so the buffer never grows.
struct UnpackState {
  std::uint8_t output[kMaxUnpackedSize + kSlack];
  Entry entries[kCodeLimit];
};

inline std::uint64_t loadBigEndian(const std::uint8_t* p) {
  return std::uint64_t{p[0]} << 56 | std::uint64_t{p[1]} << 48 | std::uint64_t{p[2]} << 40 |
         std::uint64_t{p[3]} << 32 | std::uint64_t{p[4]} << 24 | std::uint64_t{p[5]} << 16 |
         std::uint64_t{p[6]} << 8 | std::uint64_t{p[7]};
}

// Copies a string that ends at or before dest. Most are short: two fixed
// 8-byte moves beat a call, and whatever they carry past `length` is
// overwritten by the next string or lies in the slack.
void copyString(std::uint8_t* dest, const std::uint8_t* src, std::size_t length) {
  if (length <= 16) {
    std::uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(dest, &a, 8);
    std::memcpy(&b, src + 8, 8);
    std::memcpy(dest + 8, &b, 8);
  } else {
    std::memcpy(dest, src, length);
  }
}

// `produced` excludes the current string W, which is written as soon as it
// is known but only counts once the next code is found sound.
std::int32_t unpackInto(std::span<const std::uint8_t> input, UnpackState& state, std::size_t& produced,
                        std::size_t& consumed) {
  const std::uint8_t* const in = input.data();
  const std::size_t size = input.size();
  // Both at fixed offsets from one pointer: registers are scarce in the loop.
  std::uint8_t* const out = state.output;
  Entry (&entries)[kCodeLimit] = state.entries;

  // Each code is cut out of one 8-byte big-endian window starting at the
  // byte that holds its first bit: at most 7 + 32 bits are needed, so while
  // the window lies inside the input no code can run past its end.
  const std::size_t fastEnd = size >= 8 ? (size - 7) * 8 : 0;  // in bits
  std::size_t bitPos = 0;
  std::size_t width = kFirstWidth;
  auto cut = [&](std::uint64_t window) {
    const auto code = static_cast<std::uint32_t>((window << (bitPos & 7)) >> (64 - width));
    bitPos += width;
    return code;
  };
  // Anywhere, also in the last 7 bytes; false when the input ends inside the code.
  auto readCarefully = [&](std::uint32_t& code) {
    if (bitPos + width > size * 8) return false;
    std::uint64_t window = 0;
    for (std::size_t at = bitPos >> 3, i = 0; i < 8 && at + i < size; ++i) {
      window |= std::uint64_t{in[at + i]} << (56 - 8 * i);
    }
    code = cut(window);
    return true;
  };

  std::uint32_t code = 0;
  if (!readCarefully(code)) {
    produced = 0;
    consumed = size;
    return kNoInput;
  }
  // Whatever its value, the first code is taken as a literal.
  out[0] = static_cast<std::uint8_t>(code);
  std::size_t written = 1;
  std::size_t wLength = 1;  // W is out[written - wLength .. written)
  std::uint32_t nextCode = kFirstFreeCode;

  // The next `safe` codes can neither run past the fast window, nor find the
  // dictionary full, nor (if literals) pass the output limit: the three
  // tests are made once per run of codes instead of once per code. A wider
  // code ends the run; a string shortens it to the room left.
  std::size_t safe = 0;
  auto runLength = [&]() -> std::size_t {
    if (bitPos >= fastEnd || nextCode >= kCodeLimit || written >= kMaxUnpackedSize) return 0;
    const std::size_t inWindow = (fastEnd - bitPos + width - 1) / width;
    return std::min({inWindow, std::size_t{kCodeLimit - nextCode}, kMaxUnpackedSize - written});
  };

  std::int32_t result = kOk;
  bool wCounts = false;  // W belongs to the output on the way out
  for (;;) {
    if (safe == 0) [[unlikely]] safe = runLength();
    if (safe != 0) [[likely]] {
      --safe;
      code = cut(loadBigEndian(in + (bitPos >> 3)));
    } else {
      if (!readCarefully(code)) {
        produced = written - wLength;
        consumed = size;
        return kBadStream;
      }
      if (code - kEndCode >= kFirstFreeCode - kEndCode) {
        if (nextCode >= kCodeLimit) {
          result = kBadStream;
          break;
        }
        if (code < kEndCode && written >= kMaxUnpackedSize) {
          result = kOutputTooLarge;
          wCounts = true;
          break;
        }
      }
    }
    const auto wOffset = static_cast<std::uint32_t>(written - wLength);
    if (code < kEndCode) {
      entries[nextCode++] = {wOffset, static_cast<std::uint32_t>(wLength + 1)};
      out[written++] = static_cast<std::uint8_t>(code);
      wLength = 1;
      continue;
    }
    if (code < kFirstFreeCode) [[unlikely]] {
      if (code == kEndCode) {
        wCounts = true;
        break;
      }
      if (code == kResetCode) {
        nextCode = kFirstFreeCode;
        width = kFirstWidth;
      } else if (++width > kMaxWidth) {
        result = kBadStream;
        break;
      }
      safe = 0;
      continue;
    }
    if (code > nextCode) [[unlikely]] {
      result = kBadStream;
      break;
    }
    // Stored first, so the code being defined reads its own entry.
    entries[nextCode] = {wOffset, static_cast<std::uint32_t>(wLength + 1)};
    const Entry entry = entries[code];
    const std::size_t length = entry.length;
    if (written + length + safe > kMaxUnpackedSize) [[unlikely]] {
      if (written + length > kMaxUnpackedSize) {
        result = kOutputTooLarge;
        wCounts = true;
        break;
      }
      safe = kMaxUnpackedSize - written - length;
    }
    std::uint8_t* const dest = out + written;
    if (code != nextCode) [[likely]] {
      copyString(dest, out + entry.offset, length);
    } else {
      // W and its own first byte, which the copy of W has not written yet.
      copyString(dest, out + wOffset, wLength);
      dest[wLength] = out[wOffset];
    }
    ++nextCode;
    written += length;
    wLength = length;
  }
  produced = wCounts ? written : written - wLength;
  consumed = (bitPos + 7) / 8;
  return result;
}

// The result buffer is the only allocation that can fail by throwing; the
// player shows a message for that one (the working state fails quietly).
template <typename Body>
std::int32_t guarded(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    reportAllocationFailure();
    return kOutOfMemory;
  }
}

}  // namespace

std::int32_t pack(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  counters.inputSize = static_cast<std::int32_t>(std::min<std::size_t>(input.size(), 0x7FFFFFFF));
  counters.packInputSize = counters.inputSize;
  counters.inputConsumed = 0;
  output.clear();
  if (input.size() > kMaxInputSize) return kInputTooLarge;
  if (!validInput(input)) return kNoInput;
  const std::int32_t result = guarded([&] { return packInto(input, output); });
  if (result == kOutOfMemory) output.clear();
  counters.inputConsumed = static_cast<std::int32_t>(input.size());
  if (result == kOk) counters.packedSize = static_cast<std::int32_t>(output.size());
  return result;
}

std::int32_t unpack(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  counters.inputSize = static_cast<std::int32_t>(std::min<std::size_t>(input.size(), 0x7FFFFFFF));
  counters.inputConsumed = 0;
  output.clear();
  if (input.size() > kMaxPackedSize) return kInputTooLarge;
  if (!validInput(input)) return kNoInput;
  std::size_t produced = 0;
  std::size_t consumed = 0;
  const std::int32_t result = guarded([&] {
    std::unique_ptr<UnpackState> state(new (std::nothrow) UnpackState);
    if (!state) {
      reportAllocationFailure();
      return kOutOfMemory;
    }
    const std::int32_t r = unpackInto(input, *state, produced, consumed);
    copyResult(output, state->output, state->output + produced);
    return r;
  });
  if (result == kOutOfMemory) output.clear();
  counters.inputConsumed = static_cast<std::int32_t>(consumed);
  return result;
}

namespace {

// Hands a value-shaped result over as a malloc'ed buffer with `extra`
// zeroed bytes behind the produced ones (room a C-string reader may rely on).
std::int32_t handOver(std::int32_t result, const std::vector<std::uint8_t>& produced, std::size_t extra,
                      std::uint8_t** outBuffer, std::int32_t* outLength) {
  auto* buffer = static_cast<std::uint8_t*>(std::malloc(produced.size() + extra));
  if (buffer == nullptr) {
    reportAllocationFailure();
    return kOutOfMemory;
  }
  if (!produced.empty()) std::memcpy(buffer, produced.data(), produced.size());
  std::memset(buffer + produced.size(), 0, extra);
  *outBuffer = buffer;
  *outLength = static_cast<std::int32_t>(produced.size() + extra);
  return result;
}

std::span<const std::uint8_t> spanOf(const std::uint8_t* data, std::int32_t size) {
  if (data == nullptr || size <= 0) return {};
  return {data, static_cast<std::size_t>(size)};
}

template <typename Codec>
std::int32_t streamCall(Codec codec, const std::uint8_t* data, std::int32_t size, std::size_t extra,
                        std::uint8_t** outBuffer, std::int32_t* outLength) {
  if (outBuffer == nullptr || outLength == nullptr) return kNoInput;
  *outBuffer = nullptr;
  *outLength = 0;
  std::vector<std::uint8_t> produced;
  const std::int32_t result = codec(spanOf(data, size), produced);
  // Refused before any work (too large) or out of memory: no buffer.
  if (result == kInputTooLarge || result == kOutOfMemory) return result;
  return handOver(result, produced, extra, outBuffer, outLength);
}

}  // namespace

std::int32_t unpack(const std::uint8_t* data, std::int32_t size, std::uint8_t** outBuffer, std::int32_t* outLength) {
  const std::int32_t result = streamCall(
      [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) { return unpack(in, out); }, data, size,
      2, outBuffer, outLength);
  if (size > 0 && data != nullptr) counters.inputSize = size;
  return result;
}

std::int32_t pack(const std::uint8_t* data, std::int32_t size, std::uint8_t** outBuffer, std::int32_t* outLength) {
  const std::int32_t result = streamCall(
      [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) { return pack(in, out); }, data, size, 1,
      outBuffer, outLength);
  if (size > 0 && data != nullptr) counters.inputSize = counters.packInputSize = size;
  return result;
}

std::int32_t inputSize() { return counters.inputSize; }
std::int32_t inputConsumed() { return counters.inputConsumed; }
std::int32_t packInputSize() { return counters.packInputSize; }
std::int32_t packedSize() { return counters.packedSize; }

std::string_view resultMessage(std::int32_t result) {
  switch (result) {
    case kOk: return "0 (success)";
    case kOutOfMemory: return "-4 (out of memory)";
    case kNoInput: return "-5 (no input: empty, or ends inside the first code)";
    case kCodeUnwritable: return "-6 (a code cannot be written: width above 32 bits)";
    case kBadStream: return "-7 (bad stream: truncated, a code above the next free code, or a full dictionary)";
    case kInputTooLarge: return "-8 (input too large: more than 65535 bytes to pack or 98418 bytes to unpack)";
    case kOutputTooLarge: return "-9 (output too large: the stream unpacks to more than 65535 bytes)";
    default: return "unknown result code";
  }
}

void setAllocationFailureHook(AllocationFailureHook hook) { allocationFailureHook = hook; }

}  // namespace mirvo::lzw
