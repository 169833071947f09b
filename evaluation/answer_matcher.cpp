#include "evaluation/answer_matcher.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "evaluation/verdict_words.h"
#include "resources/control_ids.h"

namespace mirvo {
namespace {

// A normalised copy of one text; the inputs of matchAnswer stay as they are.
struct JudgedText {
  std::array<char, kMaxJudgedLength> bytes{};
  std::size_t length = 0;
  std::string_view view() const { return {bytes.data(), length}; }
};

std::string_view capped(std::string_view text) { return text.substr(0, std::min(text.size(), kMaxJudgedLength)); }

// What a byte folds to: at most two bytes.
struct FoldedByte {
  std::array<char, 2> bytes{};
  std::size_t length = 1;
};
using FoldTable = std::array<FoldedByte, 256>;

// With accents ignored, each base on the left stands for every Windows-1252
// byte on the right, small and capital alike. A stroke (Ø) counts as a
// diacritic; ß, the eth and the thorn are letters of their own (the last two
// still fold their case).
struct FoldRow {
  std::string_view base;
  std::string_view letters;
};
constexpr FoldRow kAccentFolds[] = {
    {"A", "\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5"},
    {"AE", "\xC6\xE6"},
    {"C", "\xC7\xE7"},
    {"E", "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB"},
    {"I", "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF"},
    {"N", "\xD1\xF1"},
    {"O", "\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8"},
    {"OE", "\x8C\x9C"},
    {"S", "\x8A\x9A"},
    {"U", "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC"},
    {"Y", "\x9F\xDD\xFD\xFF"},
    {"Z", "\x8E\x9E"},
    {"\xD0", "\xF0"},
    {"\xDE", "\xFE"},
};

// Whatever the rules: typographic apostrophes and double quotes, as a phone
// keyboard types them by itself and a word processor puts them into a pasted
// answer, are the ones a computer keyboard types.
constexpr FoldRow kTypographicMarks[] = {
    {"'", "\x91\x92"},
    {"\"", "\x84\x93\x94"},
};

constexpr void setFolds(FoldTable& table, std::span<const FoldRow> rows) {
  for (const FoldRow& row : rows) {
    for (char letter : row.letters) {
      FoldedByte& f = table[static_cast<unsigned char>(letter)];
      f.length = row.base.size();
      for (std::size_t i = 0; i < row.base.size(); ++i) f.bytes[i] = row.base[i];
    }
  }
}

// Windows-1252's small letters that have a capital, and that capital: a-z,
// š œ ž, ÿ (whose capital is Ÿ) and à to þ but the ÷ (× is no capital).
// ß has none.
constexpr unsigned char capitalOf(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 0x20);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);
  if (c == 0xFF) return 0x9F;
  return c;
}

constexpr FoldTable makeFoldTable(AccentRule accents) {
  FoldTable table{};
  // Capitals never count here (CaseRule::Exact looks at them apart): an
  // accented capital is its small letter, É is é, as A is a.
  for (std::size_t b = 0; b < table.size(); ++b) table[b].bytes[0] = static_cast<char>(capitalOf(static_cast<unsigned char>(b)));
  setFolds(table, kTypographicMarks);
  if (accents == AccentRule::Ignore) setFolds(table, kAccentFolds);
  return table;
}

constexpr FoldTable kExactFold = makeFoldTable(AccentRule::Exact);
constexpr FoldTable kAccentBlindFold = makeFoldTable(AccentRule::Ignore);

// Windows-1252 small letters: a-z, š œ ž, ß and à to ÿ but the ÷.
bool isSmallLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || (c >= 0xDF && c != 0xF7);
}

// A capital as its small letter: what the folds give is a capital (A-Z, or
// any Windows-1252 capital when accents count) or a byte with no case.
char smallOf(char folded) {
  const auto c = static_cast<unsigned char>(folded);
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char>(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 0x10);
  if (c == 0x9F) return '\xFF';
  return folded;
}

enum class Capitals : bool { Fold, Keep };
// The expected answer is judged as written; a typed one without the blanks at its ends.
constexpr bool kTrimBlanks = true;
constexpr bool kKeepBlanks = false;

JudgedText normalise(std::string_view text, bool trimBlanks, AccentRule accents, Capitals capitals = Capitals::Fold) {
  text = capped(text);
  if (trimBlanks) {
    // Only byte 32: a tab or a non-breaking space is part of the answer.
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  JudgedText out;
  for (char c : text) {
    // Kept capitals: the fold as it is, a small letter's back in small.
    const bool small = capitals == Capitals::Keep && isSmallLetter(static_cast<unsigned char>(c));
    // A ligature folds to two bytes; a text that grows past the room is
    // judged on what fits, as a longer text is.
    for (char f : foldedByte(c, accents)) {
      if (out.length == out.bytes.size()) return out;
      out.bytes[out.length++] = small ? smallOf(f) : f;
    }
  }
  return out;
}

bool sameBytesSameCounts(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::array<int, 256> balance{};
  for (unsigned char c : a) ++balance[c];
  for (unsigned char c : b) --balance[c];
  return std::all_of(balance.begin(), balance.end(), [](int n) { return n == 0; });
}

// Two neighbours swapped, and nothing else: "Pairs" for "Paris".
bool oneSwap(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

}  // namespace

int editDistance(std::string_view a, std::string_view b) {
  a = capped(a);
  b = capped(b);
  if (a.empty()) return static_cast<int>(b.size());
  if (b.empty()) return static_cast<int>(a.size());

  // The full table of 260 x 260 cells costs a few hundred microseconds for two
  // long texts; this computes the same last row column by column with the
  // table's columns held as bit vectors of vertical differences (+1 / -1 per
  // row, bit i for row i + 1 of a), 64 rows a word (Myers' method, in Hyyro's
  // form for several words). The unit tests hold it against the full table.
  constexpr std::size_t kBits = 64;
  constexpr std::size_t kMaxWords = (kMaxJudgedLength + kBits - 1) / kBits;
  using Word = std::uint64_t;
  const std::size_t words = (a.size() + kBits - 1) / kBits;
  const Word lastRowBit = Word{1} << ((a.size() - 1) % kBits);
  constexpr Word kHighBit = Word{1} << (kBits - 1);

  std::array<std::array<Word, kMaxWords>, 256> matches{};  // rows of a holding each byte
  for (std::size_t i = 0; i < a.size(); ++i) {
    matches[static_cast<unsigned char>(a[i])][i / kBits] |= Word{1} << (i % kBits);
  }
  std::array<Word, kMaxWords> plusV;
  std::array<Word, kMaxWords> minusV{};
  plusV.fill(~Word{0});  // column 0 is 0, 1, 2, ...: every step down is +1
  int distance = static_cast<int>(a.size());

  for (unsigned char c : b) {
    int carry = 1;  // row 0 is 0, 1, 2, ...: every step right is +1
    for (std::size_t w = 0; w < words; ++w) {
      const Word pv = plusV[w];
      const Word mv = minusV[w];
      const Word carryNegative = carry < 0 ? 1 : 0;
      Word eq = matches[c][w];
      const Word xv = eq | mv;
      eq |= carryNegative;
      const Word xh = (((eq & pv) + pv) ^ pv) | eq;
      Word ph = mv | ~(xh | pv);
      Word mh = pv & xh;
      const Word outBit = w + 1 == words ? lastRowBit : kHighBit;
      const int carryOut = ((ph & outBit) != 0 ? 1 : 0) - ((mh & outBit) != 0 ? 1 : 0);
      ph = (ph << 1) | (carry > 0 ? 1 : 0);
      mh = (mh << 1) | carryNegative;
      plusV[w] = mh | ~(xv | ph);
      minusV[w] = ph & xv;
      carry = carryOut;
    }
    distance += carry;
  }
  return distance;
}

int findContained(std::string_view expected, std::string_view typed) {
  const bool typedAtLeastAsLong = typed.size() >= expected.size();
  const std::string_view sought = typedAtLeastAsLong ? expected : typed;
  const std::string_view searched = typedAtLeastAsLong ? typed : expected;
  const int sign = typedAtLeastAsLong ? 1 : -1;
  if (sought.empty()) return sign;

  std::size_t i = 0;
  for (;;) {
    while (i < searched.size() && searched[i] != sought[0]) ++i;
    if (i == searched.size()) return 0;
    // Each attempt resumes where the previous one stopped, never one past its
    // start: an occurrence overlapping a failed partial match is missed. Kept
    // on purpose: the hints players get for such answers depend on it.
    std::size_t j = 0;
    while (j < sought.size() && i < searched.size() && sought[j] == searched[i]) {
      ++i;
      ++j;
    }
    if (j == sought.size()) return 2 * sign;
  }
}

MatchDetails explainMatch(std::string_view expected, std::string_view typed, AccentRule accents) {
  const JudgedText e = normalise(expected, kKeepBlanks, accents);
  const JudgedText t = normalise(typed, kTrimBlanks, accents);
  MatchDetails m;
  m.expectedLength = static_cast<int>(e.length);
  m.typedLength = static_cast<int>(t.length);
  const int le = m.expectedLength;
  const int lt = m.typedLength;

  if (lt == 0) {
    m.verdict = verdict::kNothingTyped;
    return m;
  }
  m.distance = editDistance(e.view(), t.view());
  const int d = m.distance;
  if (d == 0) {
    m.verdict = verdict::kRight;
  } else if (sameBytesSameCounts(e.view(), t.view())) {
    // Before the distance rules: "BA" for "AB" is two edits but an anagram.
    m.verdict = verdict::kAnagram;
    m.slip = oneSwap(e.view(), t.view());
  } else if (d == 1) {
    m.verdict = verdict::kOneEdit;
    m.slip = true;
  } else if (d == 2) {
    m.verdict = verdict::kTwoEdits;
  } else {
    m.containmentTried = true;
    m.contained = findContained(e.view(), t.view());
    // Integer forms of the strict percentages 100*LT/LE > 70, > 50 and
    // 100*(L-d)/L > 80; for lengths up to 259 they agree with the float forms
    // at every boundary and need no rounding care.
    if (m.contained == -2) {
      if (le >= 10 && 10 * lt > 7 * le) {
        m.verdict = verdict::kTooShort;
      } else if (le >= 10 && 2 * lt > le) {
        m.verdict = verdict::kNotFar;
      } else {
        m.verdict = verdict::kWrong;
      }
    } else if (m.contained == 2) {
      m.verdict = verdict::kTooLong;
    } else {
      const int l = std::max(le, lt);
      m.verdict = 5 * d < l ? verdict::kMostlyAlike : verdict::kWrong;
    }
  }
  return m;
}

MatchDetails explainMatch(std::string_view expected, std::string_view typed, MatchRules rules) {
  MatchDetails m = explainMatch(expected, typed, rules.accents);
  if (m.verdict == verdict::kRight && rules.letterCase == CaseRule::Exact &&
      normalise(expected, kKeepBlanks, rules.accents, Capitals::Keep).view() !=
          normalise(typed, kTrimBlanks, rules.accents, Capitals::Keep).view()) {
    m.verdict = verdict::kCapitals;
  }
  return m;
}

MatchDetails explainMatch(std::string_view expected, std::string_view typed) {
  return explainMatch(expected, typed, AccentRule::Exact);
}

std::string_view matchAnswer(std::string_view expected, std::string_view typed) {
  return explainMatch(expected, typed).verdict;
}

std::string_view matchAnswer(std::string_view expected, std::string_view typed, AccentRule accents) {
  return explainMatch(expected, typed, accents).verdict;
}

CandidateMatch matchCandidates(std::string_view expected, std::span<const std::string> accepted,
                               std::string_view typed, MatchRules rules) {
  CandidateMatch best{explainMatch(expected, typed, rules), 0};
  for (std::size_t i = 0; i < accepted.size() && best.details.verdict != verdict::kRight; ++i) {
    const MatchDetails m = explainMatch(accepted[i], typed, rules);
    // Strictly smaller: on a tie the candidate listed first keeps its verdict.
    if (m.verdict == verdict::kRight || m.distance < best.details.distance) best = {m, i + 1};
  }
  return best;
}

bool sameAnswer(std::string_view a, std::string_view b, MatchRules rules) {
  const Capitals capitals = rules.letterCase == CaseRule::Exact ? Capitals::Keep : Capitals::Fold;
  return normalise(a, kKeepBlanks, rules.accents, capitals).view() == normalise(b, kKeepBlanks, rules.accents, capitals).view();
}

std::string_view foldedByte(char c, AccentRule accents) {
  const FoldedByte& f = (accents == AccentRule::Ignore ? kAccentBlindFold : kExactFold)[static_cast<unsigned char>(c)];
  return {f.bytes.data(), f.length};
}

AnswerSlot answerSlotFor(int answersPerQuestion, int boxId) {
  if (answersPerQuestion == 2) {
    // Odd identifiers hold the first answer: 4001 -> (0, 1), 4002 -> (0, 2), 4003 -> (1, 1).
    const int q = (boxId - (kAnswerBoxBase - 1)) / 2;
    return {q - 1, (boxId & 1) != 0 ? 1 : 2};
  }
  return {boxId - kAnswerBoxBase - 1, 1};
}

}  // namespace mirvo
