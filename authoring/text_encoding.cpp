/*
 * Converts between UTF-8 and the Windows-1252 bytes that quizzes store, and reads text files in
 * whatever encoding they arrive in. The conversions walk the text with decodeUtf8. They map
 * characters through byteToCodePoint and codePointToByte, which share kHighControls for bytes
 * 0x80-0x9F, so a byte converted to UTF-8 comes back unchanged. decodeTextFile chooses UTF-8,
 * UTF-16 or Windows-1252 from the byte order mark and the bytes' validity, and adds a warning when
 * it falls back or replaces characters.
 */
#include "authoring/text_encoding.h"

#include "authoring/quiz_source.h"

#include <array>
#include <cstdint>

namespace mirvo::authoring {
namespace {

// What a character that cannot be read shows as.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes 0x80-0x9F. The five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same number, as the
// Windows conversion does: every stored byte then prints and reads back
// unchanged, and no other C1 control is accepted.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t byteToCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
  return b;  // ASCII and Latin-1 0xA0-0xFF coincide with Unicode
}

// -1 when the character has no byte.
int codePointToByte(char32_t c) {
  // Bytes below 0x80 and from 0xA0 to 0xFF are their own code points. Only the 32 table entries
  // need a linear search, which returns 0x80 plus the index.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Decodes one character at `pos`; false for malformed input (stray or missing
// continuation bytes, overlong forms, surrogates, beyond U+10FFFF).
bool decodeUtf8(std::string_view s, std::size_t& pos, char32_t& c) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  std::size_t extra = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    c = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, least = 0x80, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, least = 0x800, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, least = 0x10000, c = lead & 0x07;
  } else {
    return false;
  }
  // Needs `extra` more bytes after the lead: a lone C3 at the end leaves size - pos = 1, which is
  // not above 1, so it fails instead of reading past the end.
  if (s.size() - pos <= extra) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    c = (c << 6) | (b & 0x3F);
  }
  // `least` rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it fails.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  pos += extra + 1;
  return true;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool utf8ToCp1252(std::string_view utf8, std::string& out, EncodingError& error) {
  out.clear();
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    char32_t c = 0;
    if (!decodeUtf8(utf8, pos, c)) {
      // A malformed sequence reports its offset with character 0. A character that has no byte
      // reports itself, and that character is never 0, since 0 maps to a byte.
      error = {start, 0};
      return false;
    }
    const int b = codePointToByte(c);
    if (b < 0) {
      error = {start, c};
      return false;
    }
    out.push_back(static_cast<char>(b));
  }
  return true;
}

std::size_t utf8Sequence(std::string_view s, char32_t& cp) {
  std::size_t pos = 0;
  // Only multi-byte sequences count: empty input, an ASCII first byte or a malformed sequence give
  // 0; otherwise the result is the sequence's length in bytes.
  if (s.empty() || static_cast<unsigned char>(s[0]) < 0x80 || !decodeUtf8(s, pos, cp)) return 0;
  return pos;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

bool isUtf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t c = 0;
  while (pos < text.size()) {
    if (!decodeUtf8(text, pos, c)) return false;
  }
  return true;
}

std::string utf8ToCp1252Replacing(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    if (!decodeUtf8(utf8, pos, c)) {
      // One byte on: the next one may start a good sequence.
      ++pos;
      out.push_back(replacement);
      continue;
    }
    const int b = codePointToByte(c);
    out.push_back(b < 0 ? replacement : static_cast<char>(b));
  }
  return out;
}

std::string unkeepableCharacters(std::string_view utf8) {
  std::u32string seen;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    if (!decodeUtf8(utf8, pos, c)) {
      // Each bad byte is skipped and counted as U+FFFD, so the list shows it once however many
      // there are; characters that have a byte are passed over.
      ++pos;
      c = kReplacementCharacter;
    } else if (codePointToByte(c) >= 0) {
      continue;
    }
    if (seen.find(c) == std::u32string::npos) seen.push_back(c);
  }
  std::string out;
  for (char32_t c : seen) appendUtf8(out, c);
  return out;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  // Only a size hint; appendUtf8 grows the string as needed.
  out.reserve(cp1252.size() * 2);
  for (char b : cp1252) appendUtf8(out, byteToCodePoint(static_cast<unsigned char>(b)));
  return out;
}

std::string decodeTextFile(std::span<const std::uint8_t> bytes, std::vector<SourceProblem>& notes) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A UTF-8 byte order mark is dropped and the rest returned as it stands.
  if (raw.starts_with("\xEF\xBB\xBF")) return std::string(raw.substr(3));
  const bool little = raw.starts_with("\xFF\xFE");
  if (little || raw.starts_with("\xFE\xFF")) {
    std::string out;
    // An odd length leaves a last byte that no unit can use; the loop stops before it, and the
    // note marks the file as damaged.
    bool damaged = raw.size() % 2 != 0;
    for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
      const auto unit = [&](std::size_t k) {
        const auto a = static_cast<unsigned char>(raw[k]), b = static_cast<unsigned char>(raw[k + 1]);
        return static_cast<char32_t>(little ? a | (b << 8) : (a << 8) | b);
      };
      char32_t c = unit(i);
      // A high surrogate followed by a low one joins into one character: D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      if (c >= 0xD800 && c <= 0xDBFF && i + 3 < raw.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        i += 2;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = kReplacementCharacter;
        damaged = true;
      }
      appendUtf8(out, c);
    }
    if (damaged) notes.push_back({0, Severity::Warning, message(MessageId::FileDamagedUtf16)});
    return out;
  }
  // With no byte order mark, valid UTF-8 is kept as it is. Anything else is read as Windows-1252,
  // which maps every byte, with a note saying so.
  if (isUtf8(raw)) return std::string(raw);
  notes.push_back({0, Severity::Warning, message(MessageId::FileReadAsWindows1252)});
  return cp1252ToUtf8(raw);
}

}  // namespace mirvo::authoring
