#pragma once
// Reading and writing whole files for the `mirvo` verbs without throwing, and
// without ever leaving a half-written output: every output is written beside
// its final name and renamed over it once complete.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mirvo::cli {

// Nothing mirvo reads comes near this: a player with a full quiz of media is
// tens of megabytes. It keeps /dev/zero or a stray disk image from eating
// the memory before anything could be said about them.
inline constexpr std::uintmax_t kMaxReadBytes = std::uintmax_t{1} << 30;

enum class ReadStatus { Ok, TooLarge, Failed };

// On failure, `why` says what the system said, in lower case, ready to
// follow "cannot read X: ". A file longer than `limit` is refused.
ReadStatus readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& why,
              std::uintmax_t limit = kMaxReadBytes);

enum class Existing { Replace, Refuse };

struct WriteOptions {
  bool executable = false;  // the file gets the execute bits too (POSIX)
  Existing existing = Existing::Replace;
};

// Writes `bytes` to `path` through a temporary file in the same folder: the
// old file, if any, stays whole until the new one is complete, and a kill
// leaves at most a temporary named by tempNameMarker. A symbolic link is
// followed, so the file it points to is replaced, not the link. A replaced
// file keeps its permissions.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options, std::string& why);

// Every temporary's name holds this; no output of mirvo ever does.
inline constexpr const char* kTempNameMarker = ".mirvo-tmp";

// A system error as it reads after a colon: "no such file or directory".
std::string systemReason(const std::error_code& ec);

// Command-line texts are UTF-8 on every system (main converts on Windows).
std::filesystem::path pathFromUtf8(std::string_view utf8);

// Whether both paths lead to one existing file (same device and inode, or
// volume and file index on Windows), whatever their spelling, links included.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace mirvo::cli
