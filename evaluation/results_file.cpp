#include "evaluation/results_file.h"

#include <algorithm>

namespace mirvo {

void TryTally::judged(int box, std::string_view text, bool right) {
  if (box < 1) return;
  if (static_cast<std::size_t>(box) > boxes_.size()) boxes_.resize(static_cast<std::size_t>(box));
  Box& b = boxes_[static_cast<std::size_t>(box) - 1];
  if (text == b.last) return;
  b.last.assign(text);
  const bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
  if (blank || b.right) return;
  if (right) {
    b.right = true;
  } else {
    ++b.wrong;
  }
}

int TryTally::wrongTries(int box) const {
  return box >= 1 && static_cast<std::size_t>(box) <= boxes_.size() ? boxes_[static_cast<std::size_t>(box) - 1].wrong
                                                                     : 0;
}

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A JSON string as the page's JSON.stringify writes it.
void appendString(std::string& out, std::string_view s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHexDigits[c >> 4];
          out += kHexDigits[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// A count, never negative. Not 64-bit: a 32-bit player would link the
// library's 64-bit division for it.
void appendNumber(std::string& out, int value) {
  unsigned n = value > 0 ? static_cast<unsigned>(value) : 0u;
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) out += digits[--count];
}

void appendMember(std::string& out, std::string_view indent, std::string_view key) {
  out += indent;
  appendString(out, key);
  out += ": ";
}

}  // namespace

std::string resultsFileJson(const ResultsFile& file) {
  std::string out = "{\n";
  const std::pair<std::string_view, std::string_view> texts[] = {
      {"quiz", file.identity}, {"family", file.family}, {"title", file.title}, {"pupil", file.pupil},
      {"started", file.started}, {"handedIn", file.handedIn}};
  out += " \"format\": \"mirvo-results\",\n \"version\": 1,\n";
  for (const auto& [key, value] : texts) {
    appendMember(out, " ", key);
    appendString(out, value);
    out += ",\n";
  }
  out += " \"boxes\": [";
  for (std::size_t i = 0; i < file.boxes.size(); ++i) {
    const ResultsBox& box = file.boxes[i];
    out += i == 0 ? "\n  {\n" : ",\n  {\n";
    appendMember(out, "   ", "answer");
    appendString(out, box.answer);
    out += ",\n";
    appendMember(out, "   ", "verdict");
    appendString(out, box.verdict);
    out += ",\n";
    appendMember(out, "   ", "wrongTries");
    appendNumber(out, box.wrongTries);
    out += "\n  }";
  }
  out += file.boxes.empty() ? "]\n}" : "\n ]\n}";
  return out;
}

namespace {

// The file name is made of characters, counted as the page counts them (in
// UTF-16 units), so both cut a long name at the same place. The text is
// walked a character at a time, its bytes kept as they are.
struct Character {
  char32_t code = 0;
  std::size_t length = 1;  // in bytes
};

Character characterAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > s.size()) return {0xFFFD, 1};
  char32_t code = length == 1 ? c : c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

// A blank as the page's regular expressions know one (\s).
bool isBlank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// What Windows refuses in a file name, and the control characters.
bool isUnsafe(char32_t c) {
  return c < 0x20 || c == 0x7F || (c < 0x80 && std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) !=
                                                  std::string_view::npos);
}

constexpr std::size_t kMaxNamePart = 60;  // UTF-16 units

std::string safePart(std::string_view text) {
  // Refused characters and runs of blanks become one blank; none at either
  // end; at most 60 characters; then no dot or blank at either end.
  std::string part;
  std::size_t units = 0;
  bool blankPending = false;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = characterAt(text, i);
    const std::string_view bytes = text.substr(i, c.length);
    i += c.length;
    if (isUnsafe(c.code) || isBlank(c.code)) {
      blankPending = !part.empty();
      continue;
    }
    const std::size_t wanted = (blankPending ? 1 : 0) + (c.code >= 0x10000 ? 2 : 1);
    if (units + wanted > kMaxNamePart) {
      // The blank fits, not what follows it: the page cuts after the blank.
      break;
    }
    if (blankPending) part += ' ';
    blankPending = false;
    part += bytes;
    units += wanted;
  }
  const std::size_t first = part.find_first_not_of(". ");
  if (first == std::string::npos) return {};
  return part.substr(first, part.find_last_not_of(". ") - first + 1);
}

// CON, PRN, AUX, NUL, COM1, LPT1…, whatever their case.
bool isDeviceName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") return true;
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '0' &&
         lower[3] <= '9';
}

}  // namespace

std::string pupilName(std::string_view typed) {
  std::size_t first = typed.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < typed.size();) {
    const Character c = characterAt(typed, i);
    if (!isBlank(c.code)) {
      first = std::min(first, i);
      end = i + c.length;
    }
    i += c.length;
  }
  return first < end ? std::string(typed.substr(first, end - first)) : std::string();
}

std::string resultsFileName(std::string_view title, std::string_view pupil) {
  std::string name = safePart(title);
  if (name.empty()) name = "quiz";
  const std::string who = safePart(pupil);
  if (!who.empty()) name += " - " + who;
  if (isDeviceName(name)) name = "quiz";
  return name + ".json";
}

std::string isoTimestamp(const UtcTime& t) {
  std::string out;
  const auto two = [&out](int n) {
    out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
  };
  two(t.year / 100);
  two(t.year % 100);
  out += '-';
  two(t.month);
  out += '-';
  two(t.day);
  out += 'T';
  two(t.hour);
  out += ':';
  two(t.minute);
  out += ':';
  two(t.second);
  out += '.';
  out += static_cast<char>('0' + t.millisecond / 100 % 10);
  two(t.millisecond % 100);
  out += 'Z';
  return out;
}

}  // namespace mirvo
