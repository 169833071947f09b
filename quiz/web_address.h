#pragma once
// Which texts the header may show as its link and open: an http or https
// address with a host, and nothing a browser would not take as part of an
// address. The player hands the link to the shell, so anything else (a
// program's path, a file: or javascript: address) must never reach it.

#include <algorithm>
#include <array>
#include <string_view>

namespace mirvo {

constexpr bool isWebAddress(std::string_view address) {
  constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};
  for (const std::string_view scheme : kSchemes) {
    if (address.size() <= scheme.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      const char c = address[i];
      same = same && (c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) == scheme[i];
    }
    if (!same) continue;
    const std::string_view rest = address.substr(scheme.size());
    if (rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
      const auto b = static_cast<unsigned char>(c);
      return b > ' ' && b < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' &&
             c != '{' && c != '}' && c != '|';
    });
  }
  return false;
}

}  // namespace mirvo
