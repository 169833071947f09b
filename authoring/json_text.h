#pragma once
// The one way the authoring core writes a text into the JSON it hands the
// studio and the command line. The text is UTF-8 already; quotes,
// backslashes and control characters are escaped, the rest kept as it is.

#include <string>
#include <string_view>

namespace mirvo::authoring {

inline void appendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace mirvo::authoring
