/*
 * Turns the HTML texts of question banks into the plain text a quiz shows. plainTextOfHtml walks
 * the input once: it drops tags, putting a space for the break and block tags it lists. It decodes
 * character references through characterReference and namedCharacter and writes them with
 * appendUtf8, and it copies every other byte as it is. collapseBlanks then runs every blank
 * together, including a no-break space, and trims both ends.
 */
#include "authoring/html_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "authoring/text_encoding.h"

namespace mirvo::authoring {
namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
// Returned for references to code point zero, to surrogate halves or to values past U+10FFFF.
constexpr char32_t kReplacement = 0xFFFD;

// Latin-1's named characters, U+00A0 to U+00FF in order, the ones teachers'
// editors write most; the few beyond them follow.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
struct NamedCharacter {
  std::string_view name;
  char32_t c;
};
constexpr std::array<NamedCharacter, 19> kOtherNames = {{{"amp", '&'},       {"lt", '<'},         {"gt", '>'},
                                                         {"quot", '"'},      {"apos", '\''},      {"euro", 0x20AC},
                                                         {"ndash", 0x2013},  {"mdash", 0x2014},   {"lsquo", 0x2018},
                                                         {"rsquo", 0x2019},  {"sbquo", 0x201A},   {"ldquo", 0x201C},
                                                         {"rdquo", 0x201D},  {"bdquo", 0x201E},   {"hellip", 0x2026},
                                                         {"bull", 0x2022},   {"trade", 0x2122},   {"oelig", 0x0153},
                                                         {"OElig", 0x0152}}};

// Searches the Latin-1 run first, where index i is code point 0xA0 + i ("eacute" sits at 73,
// giving 0xE9), then the other names. Names are case-sensitive, so "Eacute" and "eacute" differ.
std::optional<char32_t> namedCharacter(std::string_view name) {
  for (std::size_t i = 0; i < kLatin1Names.size(); ++i) {
    if (kLatin1Names[i] == name) return static_cast<char32_t>(kNoBreakSpace + i);
  }
  for (const NamedCharacter& n : kOtherNames) {
    if (n.name == name) return n.c;
  }
  return std::nullopt;
}

// "&#233;", "&#xE9;" or "&eacute;" at the start of `s`: its character and
// length; nullopt for anything else, which stays as written.
std::optional<char32_t> characterReference(std::string_view s, std::size_t& length) {
  const std::size_t semicolon = s.find(';');
  // A reference is '&', a body and a ';' at index 10 or less, so an '&' with no near ';' is left
  // as written.
  if (s.size() < 3 || s[0] != '&' || semicolon == std::string_view::npos || semicolon > 10) return std::nullopt;
  const std::string_view body = s.substr(1, semicolon - 1);
  length = semicolon + 1;
  // An empty body, as in "&;", is no reference.
  if (body.empty()) return std::nullopt;
  if (body[0] != '#') return namedCharacter(body);
  // An 'x' or 'X' after '#' means hex digits: "&#xE9;" reads E then 9 as 14 * 16 + 9 = 233.
  const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  char32_t c = 0;
  for (char d : digits) {
    int v = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10 : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
    if (v < 0) return std::nullopt;
    c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
    // Stops as soon as the value passes U+10FFFF, so a long run of digits cannot overflow c.
    if (c > 0x10FFFF) return kReplacement;
  }
  // Code point zero and surrogate halves give the replacement character.
  if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

}  // namespace

// A wider test than the GIFT reader's own, since a form feed and a vertical tab count too.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Blanks of every kind (a no-break space too: an answer typed with one
// could never be matched) run together into one space, none at either end.
std::string collapseBlanks(std::string_view s) {
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The no-break space takes two bytes, so its second byte is skipped along with the first.
    const bool nbsp = s.substr(i).starts_with("\xC2\xA0");
    if (isBlank(s[i]) || nbsp) {
      blank = true;
      i += nbsp ? 1 : 0;
      continue;
    }
    // A space is written only between two kept characters: "  a \t b " becomes "a b".
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += s[i];
  }
  return out;
}

std::string plainTextOfHtml(std::string_view html) {
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      if (end == std::string_view::npos) break;  // a cut tag shows nothing
      std::string_view tag = html.substr(i + 1, end - i - 1);
      // A closing tag is named like its opening one, so "</p>" separates words as "<p>" does.
      if (tag.starts_with('/')) tag.remove_prefix(1);
      // The name ends at the first blank or '/', so "<br/>" and "<BR >" both read as "br".
      const std::string name = lowerAscii(tag.substr(0, tag.find_first_of(" \t\r\n/")));
      // A break or a block between two words must not glue them together.
      static constexpr std::array<std::string_view, 12> kBreaks = {"br", "p",  "div", "li", "tr", "td",
                                                                   "th", "h1", "h2",  "h3", "ul", "ol"};
      // With "a<br>b" this gives "a b"; tags not in the list, such as "<b>", vanish without a
      // space, so "w<b>or</b>d" stays one word.
      if (std::find(kBreaks.begin(), kBreaks.end(), name) != kBreaks.end()) out += ' ';
      i = end + 1;
      continue;
    }
    std::size_t length = 0;
    if (html[i] == '&') {
      // An '&' that starts no known reference is copied like any other byte.
      if (const std::optional<char32_t> c = characterReference(html.substr(i), length)) {
        // A decoded no-break space is written as a plain space so that collapsing joins it with
        // its neighbours.
        appendUtf8(out, *c == kNoBreakSpace ? U' ' : *c);
        i += length;
        continue;
      }
    }
    out += html[i++];
  }
  // Runs together the gathered text, including the spaces left by tags, and trims both ends.
  return collapseBlanks(out);
}

}  // namespace mirvo::authoring
