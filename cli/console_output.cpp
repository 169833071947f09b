#include "cli/console_output.h"

#ifdef _WIN32
#include <windows.h>

#include <array>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#endif

namespace mirvo::cli {

std::size_t wholeUtf8Prefix(std::string_view utf8) {
  // A character is at most four bytes: look at the last three for the lead
  // byte of one that is not complete.
  constexpr std::size_t kLongest = 4;
  for (std::size_t back = 1; back < kLongest && back <= utf8.size(); ++back) {
    const auto c = static_cast<unsigned char>(utf8[utf8.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? utf8.size() - back : utf8.size();
  }
  return utf8.size();
}

#ifdef _WIN32
namespace {

// A stream buffer whose whole characters go to the console as UTF-16. Bytes
// that are no UTF-8 show as U+FFFD, as the console would show them anyway.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

 protected:
  int_type overflow(int_type c) override {
    if (!writeWhole(Buffer::Full)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return writeWhole(Buffer::Flushed) ? 0 : -1; }

 private:
  // Why the buffer is written: it is full, or the stream is flushed.
  enum class Buffer { Full, Flushed };

  // Writes the whole characters held; a cut one stays for the bytes that
  // complete it, unless the buffer is full of nothing else.
  bool writeWhole(Buffer why) {
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    std::size_t whole = wholeUtf8Prefix(held);
    if (whole == 0 && why == Buffer::Full) whole = held.size();
    bool ok = true;
    if (whole > 0) {
      const int n = MultiByteToWideChar(CP_UTF8, 0, held.data(), static_cast<int>(whole), nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(n), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, held.data(), static_cast<int>(whole), wide.data(), n);
      for (std::size_t done = 0; ok && done < wide.size();) {
        DWORD wrote = 0;
        ok = WriteConsoleW(console_, wide.data() + done, static_cast<DWORD>(wide.size() - done), &wrote, nullptr) &&
             wrote > 0;
        done += wrote;
      }
    }
    const std::size_t rest = held.size() - whole;
    std::memmove(bytes_.data(), held.data() + whole, rest);
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    pbump(static_cast<int>(rest));
    return ok;
  }

  HANDLE console_;
  std::array<char, 1024> bytes_{};
};

// The console behind a standard handle, or null for a file, a pipe or none.
HANDLE consoleOf(DWORD which) {
  HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : nullptr;
}

}  // namespace

void writeConsolesWide() {
  // Never freed: the streams flush into them as the process ends, after
  // every static object of this file is gone.
  if (HANDLE out = consoleOf(STD_OUTPUT_HANDLE)) {
    std::cout.flush();
    std::cout.rdbuf(new ConsoleBuffer(out));
  }
  if (HANDLE err = consoleOf(STD_ERROR_HANDLE)) std::cerr.rdbuf(new ConsoleBuffer(err));
}
#else
void writeConsolesWide() {}
#endif

}  // namespace mirvo::cli
