#include "cli/file_io.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "cli/cli_language.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirvo::cli {
namespace fs = std::filesystem;

namespace {

// Enough for two writers to miss each other's names; past it something else
// is wrong (a folder full of our temporaries, a file system refusing names).
constexpr int kTempAttempts = 64;
constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on link chains
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kProbeBytes = 4096;
constexpr std::uintmax_t kBytesPerMiB = std::uintmax_t{1} << 20;

// "No such file or directory" -> "no such file or directory", so it reads on
// after a colon; Windows' trailing ".\r\n" goes too.
std::string reasonText(std::string message) {
  while (!message.empty() && (std::isspace(static_cast<unsigned char>(message.back())) || message.back() == '.')) {
    message.pop_back();
  }
  if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) &&
      std::islower(static_cast<unsigned char>(message[1]))) {
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  return message.empty() ? say(MessageId::CliReasonUnknown) : message;
}

// The reasons a teacher meets most, in mirvo's language; any other as the
// system words it.
std::optional<MessageId> knownReason(const std::error_code& ec) {
  constexpr std::pair<std::errc, MessageId> kKnown[] = {
      {std::errc::no_such_file_or_directory, MessageId::CliReasonNoSuchFile},
      {std::errc::permission_denied, MessageId::CliReasonDenied},
      {std::errc::operation_not_permitted, MessageId::CliReasonDenied},
      {std::errc::file_exists, MessageId::CliReasonExists},
      {std::errc::is_a_directory, MessageId::CliReasonIsFolder},
      {std::errc::not_a_directory, MessageId::CliReasonNotDirectory},
      {std::errc::no_space_on_device, MessageId::CliReasonDiskFull},
      {std::errc::read_only_file_system, MessageId::CliReasonReadOnly},
      {std::errc::filename_too_long, MessageId::CliReasonNameTooLong},
      {std::errc::too_many_symbolic_link_levels, MessageId::CliReasonTooManyLinks},
      {std::errc::device_or_resource_busy, MessageId::CliReasonBusy},
  };
  for (const auto& [condition, id] : kKnown) {
    if (ec == condition) return id;
  }
#ifdef _WIN32
  // Windows' own codes, which the standard library does not always map.
  constexpr std::pair<DWORD, MessageId> kWindows[] = {
      {ERROR_FILE_NOT_FOUND, MessageId::CliReasonNoSuchFile},  {ERROR_PATH_NOT_FOUND, MessageId::CliReasonNoSuchFile},
      {ERROR_ACCESS_DENIED, MessageId::CliReasonDenied},       {ERROR_FILE_EXISTS, MessageId::CliReasonExists},
      {ERROR_ALREADY_EXISTS, MessageId::CliReasonExists},      {ERROR_DISK_FULL, MessageId::CliReasonDiskFull},
      {ERROR_HANDLE_DISK_FULL, MessageId::CliReasonDiskFull},  {ERROR_WRITE_PROTECT, MessageId::CliReasonReadOnly},
      {ERROR_FILENAME_EXCED_RANGE, MessageId::CliReasonNameTooLong},
      {ERROR_SHARING_VIOLATION, MessageId::CliReasonBusy},     {ERROR_DIRECTORY, MessageId::CliReasonNotDirectory},
  };
  if (ec.category() == std::system_category()) {
    for (const auto& [code, id] : kWindows) {
      if (static_cast<DWORD>(ec.value()) == code) return id;
    }
  }
#endif
  return std::nullopt;
}


std::string shownPath(const fs::path& p) {
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

#ifdef _WIN32
std::string lastError() {
  return systemReason(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}
#else
std::string errnoText(int e) { return systemReason(std::error_code(e, std::generic_category())); }
#endif

std::string tooLarge(std::uintmax_t limit) {
  return limit % kBytesPerMiB == 0 ? say(MessageId::CliReasonTooLargeMiB, limit / kBytesPerMiB)
                                   : say(MessageId::CliReasonTooLargeBytes, limit);
}

// Reads into `out` from a source that says how much it gave, 0 at the end,
// and a negative count on error. The size the file gave is read straight
// into place, with no copy and no growing; only a file longer than it said
// (or of no known size, a pipe) reads on, in chunks.
template <typename ReadSome>
ReadStatus readAll(ReadSome readSome, std::uintmax_t sizeHint, std::uintmax_t limit, std::vector<std::uint8_t>& out,
             std::string& why) {
  out.clear();
  out.resize(static_cast<std::size_t>(std::min(sizeHint, limit)));
  std::size_t filled = 0;
  // Where the end is looked for once the known size is in: a read of 0 here
  // costs no reallocation of the whole file.
  std::array<std::uint8_t, kProbeBytes> probe;
  for (;;) {
    const bool full = filled == out.size();
    const long long n = full ? readSome(probe.data(), probe.size()) : readSome(out.data() + filled, out.size() - filled);
    if (n < 0) return ReadStatus::Failed;  // readSome has said why
    if (n == 0) {
      out.resize(filled);
      return ReadStatus::Ok;
    }
    const auto got = static_cast<std::size_t>(n);
    if (filled + got > limit) {
      why = tooLarge(limit);
      return ReadStatus::TooLarge;
    }
    if (full) {
      out.resize(filled + std::max(got, kChunkBytes));
      std::copy(probe.begin(), probe.begin() + n, out.begin() + static_cast<std::ptrdiff_t>(filled));
    }
    filled += got;
  }
}

// Where the bytes written to `path` land: through any chain of links, so
// that the rename replaces the file a link names, not the link.
fs::path followLinks(const fs::path& path) {
  fs::path p = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

fs::path tempBeside(const fs::path& target, int attempt) {
  const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
  const unsigned long long pid = GetCurrentProcessId();
#else
  const unsigned long long pid = static_cast<unsigned long long>(getpid());
#endif
  // Not a secret, only distinct: the exclusive create settles any clash.
  unsigned long long mix = ticks ^ (pid << 32) ^ (static_cast<unsigned long long>(attempt) * 0x9E3779B97F4A7C15ULL);
  mix ^= mix >> 29;
  char tag[16];
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) tag[i] = kHex[(mix >> (4 * i)) & 0xF];
  tag[8] = '\0';
  fs::path name = fs::path(u8".") += target.filename();
  name += std::string(".") + tag + kTempNameMarker;
  return target.parent_path() / name;
}

// The reason a file cannot be created at `target`, when it is its folder.
bool folderProblem(const fs::path& target, std::string& why) {
  const fs::path dir = target.parent_path();
  if (dir.empty()) return false;
  std::error_code ec;
  const fs::file_status st = fs::status(dir, ec);
  if (st.type() == fs::file_type::not_found) {
    why = say(MessageId::CliReasonNoFolder, shownPath(dir));
    return true;
  }
  if (!ec && !fs::is_directory(st)) {
    why = say(MessageId::CliReasonNotFolder, shownPath(dir));
    return true;
  }
  return false;
}

}  // namespace

std::string systemReason(const std::error_code& ec) {
  if (const std::optional<MessageId> known = knownReason(ec)) return say(*known);
  return reasonText(ec.message());
}

fs::path pathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

#ifdef _WIN32

ReadStatus readFile(const fs::path& path, std::vector<std::uint8_t>& out, std::string& why, std::uintmax_t limit) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec) {
    why = systemReason(ec);
    return ReadStatus::Failed;
  }
  if (fs::is_directory(st)) {
    why = say(MessageId::CliReasonFolderNotFile);
    return ReadStatus::Failed;
  }
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = lastError();
    return ReadStatus::Failed;
  }
  LARGE_INTEGER size{};
  const std::uintmax_t hint = GetFileSizeEx(h, &size) ? static_cast<std::uintmax_t>(size.QuadPart) : 0;
  ReadStatus status = ReadStatus::Failed;
  if (hint > limit) {
    why = tooLarge(limit);
    status = ReadStatus::TooLarge;
  } else {
    try {
      status = readAll(
          [&](std::uint8_t* to, std::size_t n) -> long long {
            DWORD got = 0;
            if (!ReadFile(h, to, static_cast<DWORD>(n), &got, nullptr)) {
              why = lastError();
              return -1;
            }
            return got;
          },
          hint, limit, out, why);
    } catch (const std::bad_alloc&) {
      why = say(MessageId::CliReasonNoMemory);
    }
  }
  CloseHandle(h);
  if (status != ReadStatus::Ok) out.clear();
  return status;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  // The standard library's equivalent() has compared only a part of this on
  // Windows in some releases; the file index is what names a file there.
  auto identify = [](const fs::path& p, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return identify(a, x) && identify(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

bool writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, const WriteOptions& options,
                         std::string& why) {
  const fs::path target = followLinks(path);
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    why = say(MessageId::CliReasonIsFolder);
    return false;
  }
  HANDLE h = INVALID_HANDLE_VALUE;
  fs::path temp;
  for (int attempt = 0; attempt < kTempAttempts && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = tempBeside(target, attempt);
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) {
    if (!folderProblem(target, why)) why = lastError();
    return false;
  }
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const DWORD want = static_cast<DWORD>(std::min(bytes.size() - done, kChunkBytes));
    DWORD wrote = 0;
    ok = WriteFile(h, bytes.data() + done, want, &wrote, nullptr) && wrote > 0;
    done += wrote;
  }
  ok = ok && FlushFileBuffers(h);
  if (!ok) why = lastError();
  CloseHandle(h);
  if (ok) {
    const DWORD replace = options.existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    const DWORD flags = MOVEFILE_WRITE_THROUGH | replace;
    ok = MoveFileExW(temp.c_str(), target.c_str(), flags) != 0;
    if (!ok) {
      const DWORD e = GetLastError();
      why = e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS ? say(MessageId::CliReasonExists) : lastError();
    }
  }
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

#else

ReadStatus readFile(const fs::path& path, std::vector<std::uint8_t>& out, std::string& why, std::uintmax_t limit) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = errnoText(errno);
    return ReadStatus::Failed;
  }
  struct stat st {};
  ReadStatus status = ReadStatus::Failed;
  if (::fstat(fd, &st) != 0) {
    why = errnoText(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = say(MessageId::CliReasonFolderNotFile);
  } else if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit) {
    why = tooLarge(limit);
    status = ReadStatus::TooLarge;
  } else {
    const std::uintmax_t hint = S_ISREG(st.st_mode) ? static_cast<std::uintmax_t>(st.st_size) : 0;
    try {
      status = readAll(
          [&](std::uint8_t* to, std::size_t n) -> long long {
            for (;;) {
              const ssize_t got = ::read(fd, to, n);
              if (got >= 0) return got;
              if (errno == EINTR) continue;
              why = errnoText(errno);
              return -1;
            }
          },
          hint, limit, out, why);
    } catch (const std::bad_alloc&) {
      why = say(MessageId::CliReasonNoMemory);
    }
  }
  ::close(fd);
  if (status != ReadStatus::Ok) out.clear();
  return status;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  struct stat x {}, y {};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

namespace {

bool writeAll(int fd, std::span<const std::uint8_t> bytes, std::string& why) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, kChunkBytes));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = errnoText(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Puts the complete temporary in place. Refusing an existing file takes a
// hard link, which fails rather than replace; file systems without hard
// links get a look first, which a racing writer could slip past.
bool publish(const fs::path& temp, const fs::path& target, Existing existing, std::string& why) {
  if (existing == Existing::Replace) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    why = errnoText(errno);
    return false;
  }
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return true;
  }
  const int e = errno;
  struct stat st {};
  if (e == EEXIST || ::lstat(target.c_str(), &st) == 0) {
    why = say(MessageId::CliReasonExists);
    return false;
  }
  if (e != EPERM && e != EOPNOTSUPP && e != EMLINK) {
    why = errnoText(e);
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) == 0) return true;
  why = errnoText(errno);
  return false;
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, const WriteOptions& options,
                         std::string& why) {
  const fs::path target = followLinks(path);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) {
    why = say(MessageId::CliReasonIsFolder);
    return false;
  }
  if (replacing && options.existing == Existing::Refuse) {
    why = say(MessageId::CliReasonExists);
    return false;
  }
  int fd = -1;
  fs::path temp;
  constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
  for (int attempt = 0; attempt < kTempAttempts && fd < 0; ++attempt) {
    temp = tempBeside(target, attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int e = errno;
    if (!folderProblem(target, why)) why = errnoText(e);
    return false;
  }
  // Read, write and execute only: set-id bits do not pass to a new file.
  constexpr mode_t kPermissionBits = 0777;
  constexpr mode_t kExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;
  struct stat fresh {};
  bool ok = ::fstat(fd, &fresh) == 0;
  if (!ok) why = errnoText(errno);
  if (ok) {
    mode_t mode = (replacing ? old.st_mode : fresh.st_mode) & kPermissionBits;
    if (options.executable) mode |= kExecuteBits;
    if ((fresh.st_mode & kPermissionBits) != mode && ::fchmod(fd, mode) != 0) {
      why = errnoText(errno);
      ok = false;
    }
  }
  ok = ok && writeAll(fd, bytes, why);
  // On disk before the rename, or a power cut could leave the new name on an
  // empty file.
  if (ok && ::fsync(fd) != 0) {
    why = errnoText(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    why = errnoText(errno);
    ok = false;
  }
  ok = ok && publish(temp, target, options.existing, why);
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

#endif

}  // namespace mirvo::cli
