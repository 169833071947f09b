/*
 * Turns catalog messages into text. renderMessage finds a message's catalog entry through a table
 * built on first use, renders its nested messages first in the same language, then passes the
 * chosen text and arguments to renderText. renderText copies the text byte by byte and swaps in
 * each placeholder that placeholderAt recognises, with singular() choosing plural forms.
 * placeholdersOf uses the same parser to list the numbers a text uses.
 */
#include "authoring/messages.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "authoring/text_encoding.h"

namespace mirvo::authoring {

namespace {

constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::Count);

// The catalog by identifier, made once.
const std::array<const CatalogText*, kMessageCount>& textsById() {
  // A static local, so the table is filled on the first call only. An identifier with no catalog
  // entry keeps a null pointer, and an identifier listed twice points at its later entry.
  static const std::array<const CatalogText*, kMessageCount> byId = [] {
    std::array<const CatalogText*, kMessageCount> table{};
    for (const CatalogText& t : messageCatalog()) {
      const auto index = static_cast<std::size_t>(t.id);
      if (index < kMessageCount) table[index] = &t;
    }
    return table;
  }();
  return byId;
}

// A placeholder at the start of `text` ("{2}" or "{1|one|many}"): its
// argument number, its two forms when it has them, and its length; no
// length when the brace starts none.
struct Placeholder {
  int number = 0;
  std::string_view one, many;
  bool plural = false;
  std::size_t length = 0;
};

Placeholder placeholderAt(std::string_view text) {
  Placeholder p;
  std::size_t i = 1;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // "{x" (no digits) and "{12" (text ends after the digits) give length 0, so renderText copies
  // the brace as written.
  if (i == 1 || i >= text.size()) return {};
  // If the digits overflow an int, from_chars leaves number at 0, which renderText renders as
  // empty.
  std::from_chars(text.data() + 1, text.data() + i, p.number);
  if (text[i] == '}') {
    p.length = i + 1;
    return p;
  }
  if (text[i] != '|') return {};
  const std::size_t bar = text.find('|', i + 1);
  // For "{1|one|many}": i=2, bar=6, close=11, so one="one", many="many" and length=12.
  const std::size_t close = bar == std::string_view::npos ? bar : text.find('}', bar + 1);
  if (close == std::string_view::npos) return {};
  p.plural = true;
  p.one = text.substr(i + 1, bar - i - 1);
  p.many = text.substr(bar + 1, close - bar - 1);
  p.length = close + 1;
  return p;
}

// English takes the singular for 1 only; French for 0 and 1 too.
bool singular(std::string_view number, Language language) {
  unsigned long long n = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
  // An empty, non-numeric or partly numeric argument ("3a") takes the plural.
  if (ec != std::errc{} || end != number.data() + number.size()) return false;
  return language == Language::French ? n <= 1 : n == 1;
}

}  // namespace

std::optional<Language> languageFromCode(std::string_view code) {
  const std::string lowered = lowerAscii(code);
  if (lowered == "fr") return Language::French;
  if (lowered == "en") return Language::English;
  return std::nullopt;
}

std::string renderText(std::string_view text, std::span<const std::string> args, Language language) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Placeholder p = text[i] == '{' ? placeholderAt(text.substr(i)) : Placeholder{};
    if (p.length == 0) {
      out.push_back(text[i++]);
      continue;
    }
    const auto index = static_cast<std::size_t>(p.number - 1);
    // Number 0 and numbers past the last argument render as nothing.
    const std::string_view arg = p.number >= 1 && index < args.size() ? std::string_view(args[index]) : "";
    if (p.plural) {
      out += singular(arg, language) ? p.one : p.many;
    } else {
      out += arg;
    }
    i += p.length;
  }
  return out;
}

std::string renderMessage(const Message& m, Language language) {
  const auto index = static_cast<std::size_t>(m.id);
  const CatalogText* t = index < kMessageCount ? textsById()[index] : nullptr;
  if (t == nullptr) return {};
  // Works on a copy, so each nested message fills its empty slot without changing m.
  std::vector<std::string> args = m.args;
  for (const auto& [at, inner] : m.inner) {
    if (at < args.size()) args[at] = renderMessage(inner, language);
  }
  return renderText(language == Language::French ? t->french : t->english, args, language);
}

std::vector<int> placeholdersOf(std::string_view text) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    const Placeholder p = placeholderAt(text.substr(i));
    if (p.length != 0) numbers.push_back(p.number);
  }
  // "{2} {1|a|b} {2}" yields {1, 2}.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace mirvo::authoring
