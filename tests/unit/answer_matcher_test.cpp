#include "evaluation/answer_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "authoring/text_encoding.h"
#include "evaluation/verdict_words.h"

namespace mirvo {
namespace {

namespace v = verdict;

struct VerdictCase {
  std::string expected;
  std::string typed;
  std::string_view verdict;
};

void expectVerdicts(const std::vector<VerdictCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(matchAnswer(c.expected, c.typed), c.verdict)
        << "expected \"" << c.expected << "\", typed \"" << c.typed << "\"";
  }
}

TEST(VerdictWords, AreTheSystemsBytesAndZeroTerminated) {
  const std::vector<std::string_view> words = {
      "?", "BRAVO", "Anagramme", "Quasiment", "Presque", "Trop court", "pas loin", "Trop long",
      std::string_view("y a de l'id\xE9" "e", 13), "FAUX", "Majuscules", "Incomplet"};
  EXPECT_TRUE(std::equal(words.begin(), words.end(), v::kAll.begin(), v::kAll.end()));
  EXPECT_EQ(static_cast<unsigned char>(v::kMostlyAlike[11]), 0xE9);
  for (auto w : v::kAll) EXPECT_EQ(w.data()[w.size()], '\0') << w;
}

TEST(MatchAnswer, TrimsOnlySpacesOfTheTypedTextAndFoldsOnlyCasePairs) {
  expectVerdicts({
      {"Paris", "  paris ", v::kRight},
      {"Paris", "PARIS", v::kRight},
      {"Paris", "paris\t", v::kOneEdit},        // a tab is not trimmed
      {"Paris", "\xA0paris", v::kOneEdit},      // nor a non-breaking space
      {"\xC9t\xE9", "\xE9T\xC9", v::kRight},    // accented letters fold their case too
      {"\xE9t\xE9", "ETE", v::kTwoEdits},      // and keep their accent
      {"Rome ", "Rome", v::kOneEdit},           // the expected answer is not trimmed
      {" Rome", "  Rome  ", v::kOneEdit},
      {"a b", "A  B", v::kOneEdit},             // inner blanks stay
      {"[", "{", v::kOneEdit},                  // bytes next to the letter ranges are not case pairs
      {"@", "`", v::kOneEdit},
  });
}

TEST(MatchAnswer, NothingButSpacesTypedIsUnanswered) {
  expectVerdicts({
      {"Paris", "", v::kNothingTyped},
      {"Paris", "     ", v::kNothingTyped},
      {"", "", v::kNothingTyped},
      {"   ", " ", v::kNothingTyped},
      {"Paris", "\t", v::kWrong},
  });
}

TEST(MatchAnswer, AnagramComesBeforeTheDistanceRules) {
  expectVerdicts({
      {"Roma", "amor", v::kAnagram},
      {"AB", "ba", v::kAnagram},    // distance 2, yet an anagram
      {"ABC", "acb", v::kAnagram},
      {"AAB", "ABB", v::kOneEdit},  // same length, other counts
      {"chat", "chats", v::kOneEdit},
      {"ABCDEFGHIJ", "ABCDEFGH", v::kTwoEdits},  // distance rules before containment
  });
}

TEST(MatchAnswer, TypedPieceOfALongAnswerIsJudgedByItsShare) {
  expectVerdicts({
      {"ABCDEFGHIJ", "ABCDEFG", v::kNotFar},   // exactly 70 %
      {"ABCDEFGHIJ", "ABCDEF", v::kNotFar},
      {"ABCDEFGHIJ", "ABCDE", v::kWrong},      // exactly 50 %
      {"ABCDEFGHIJ", "BCDEFGH", v::kNotFar},
      {"ABCDEFGHIJK", "ABCDEFGH", v::kTooShort},
      {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmno", v::kTooShort},  // 75 %
      {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmn", v::kNotFar},     // 70 %
      {"ABCDEFGHIJKLMNOPQRST", "abcdefghijk", v::kNotFar},        // 55 %
      {"ABCDEFGHIJKLMNOPQRST", "abcdefghij", v::kWrong},          // 50 %
      {"ABCDEFGHI", "ABCDEF", v::kWrong},                         // expected shorter than 10
  });
}

TEST(MatchAnswer, ExpectedFoundInALongerTypedTextIsTooLong) {
  expectVerdicts({
      {"chat", "le chat noir", v::kTooLong},
      {"chat", "chattes", v::kTooLong},
      {"A", "XXXXXXXXXXAXXXXXXXXX", v::kTooLong},  // whatever the lengths
      {"AAB", "XAABXXX", v::kTooLong},
  });
}

TEST(MatchAnswer, ContainmentScanMissesAnOccurrenceOverlappingAFailedAttempt) {
  expectVerdicts({
      {"AAB", "AAABXXX", v::kWrong},
      {"XAABCDEFGHXY", "aabcdefgh", v::kTooShort},
      {"AAABCDEFGHXY", "aabcdefgh", v::kWrong},  // the same piece, missed after "AA" failed
  });
}

TEST(MatchAnswer, OtherwiseMoreThanEightyPercentAlike) {
  expectVerdicts({
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLXYZ", v::kWrong},  // exactly 80 %
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMXYZ", v::kMostlyAlike},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOXYZ", v::kMostlyAlike},  // L is the longer length
      {"ABCDEF", "XYZ", v::kWrong},
  });
}

TEST(MatchAnswer, EmptyExpectedAnswer) {
  expectVerdicts({
      {"", "a", v::kOneEdit},
      {"", "ab", v::kTwoEdits},
      {"", "abc", v::kWrong},
      {"", "  abcdefghijkl  ", v::kWrong},
  });
}

TEST(MatchAnswer, TextsBeyondASlotAreJudgedOnTheirFirst259Bytes) {
  const std::string slot(259, 'a');
  EXPECT_EQ(matchAnswer(slot + "xyz", slot + "q"), v::kRight);
  EXPECT_EQ(matchAnswer(std::string(259, 'B') + "A", std::string(300, 'B')), v::kRight);
  const MatchDetails d = explainMatch(std::string(1000, 'x'), std::string(1000, 'y'));
  EXPECT_EQ(d.distance, 259);
  EXPECT_EQ(d.expectedLength, 259);
  EXPECT_EQ(d.typedLength, 259);
}

// The same pairs under both accent rules: ignoring accents changes only
// what a diacritic or the case of an accented letter decides.
TEST(MatchAnswer, IgnoringAccentsFoldsWindows1252LettersToTheirBaseOnBothSides) {
  const struct {
    std::string expected;
    std::string typed;
    std::string_view exact;
    std::string_view ignore;
  } rows[] = {
      {"Montr\xE9" "al", "Montreal", v::kOneEdit, v::kRight},
      {"Montreal", "montr\xE9" "al", v::kOneEdit, v::kRight},  // the typed side folds too
      {"\xC9tienne", "\xE9tienne", v::kRight, v::kRight},      // É is é: capitals do not count
      {"\xC9tienne", "etienne", v::kOneEdit, v::kRight},
      {"Fran\xE7" "ois", "FRAN\xC7OIS", v::kRight, v::kRight},
      {"\xE9" "cole", "\xC9" "COLE", v::kRight, v::kRight},
      {"\xE9" "cole", "ECOLE", v::kOneEdit, v::kRight},  // the accent still counts
      {"\xD1" "and\xFA", "nandu", v::kTwoEdits, v::kRight},
      {"L'Ha\xFF-les-Roses", "l'hay-les-roses", v::kOneEdit, v::kRight},
      {"\x8A" "koda", "skoda", v::kOneEdit, v::kRight},
      {"\xC5rhus", "\xE0rhus", v::kOneEdit, v::kRight},  // two accents of one base
      {"K\xF8" "benhavn", "kobenhavn", v::kOneEdit, v::kRight},
      {"c\x9C" "ur", "coeur", v::kTwoEdits, v::kRight},  // a ligature is its two letters
      {"C\xE6sar", "caesar", v::kTwoEdits, v::kRight},
      {"\x8C" "uvre", "\x9C" "uvre", v::kRight, v::kRight},
      {"c\x9C" "ur", "cour", v::kOneEdit, v::kOneEdit},
      {"\xDE\xF3r", "\xFE\xD3R", v::kRight, v::kRight},  // the thorn has a case, no accent
      {"Stra\xDF" "e", "strasse", v::kTwoEdits, v::kTwoEdits},  // ß is a letter of its own
      {"\xD7", "\xF7", v::kOneEdit, v::kOneEdit},  // × and ÷ sit where a case pair would
      {"\xC9loi", "oile", v::kWrong, v::kAnagram},  // the rules run on the folded texts
      {"\xE9t\xE9", "  ETE ", v::kTwoEdits, v::kRight},
      {"l\x92" "eau", "L'eau", v::kRight, v::kRight},  // a typographic apostrophe is the typed one
      {"\x91" "a", "'A", v::kRight, v::kRight},
      {"\x93" "a\x94", "\"a\"", v::kRight, v::kRight},  // and so are the quotation marks
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("expected \"" + row.expected + "\", typed \"" + row.typed + "\"");
    EXPECT_EQ(matchAnswer(row.expected, row.typed), row.exact);
    EXPECT_EQ(matchAnswer(row.expected, row.typed, AccentRule::Exact), row.exact);
    EXPECT_EQ(matchAnswer(row.expected, row.typed, AccentRule::Ignore), row.ignore);
  }
}

// Every case pair of Windows-1252, small then capital, written as a reader
// sees them.
const std::string kSmallLetters =
    authoring::utf8ToCp1252Replacing("abcdefghijklmnopqrstuvwxyzšœžÿàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", '?');
const std::string kCapitalLetters =
    authoring::utf8ToCp1252Replacing("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŒŽŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ", '?');

TEST(FoldedByte, ExactIsTheCaseFoldOfEveryPairBesidesTypographicMarksAndIgnoreChangesNoAsciiByte) {
  ASSERT_EQ(kSmallLetters.size(), kCapitalLetters.size());
  ASSERT_EQ(kSmallLetters.find('?'), std::string::npos);
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool typographic = c == '\x84' || (c >= '\x91' && c <= '\x94');
    const std::size_t pair = kSmallLetters.find(c);
    const char capital = pair == std::string::npos ? c : kCapitalLetters[pair];
    if (!typographic) {
      EXPECT_EQ(foldedByte(c, AccentRule::Exact), std::string(1, capital)) << b;
    }
    if (b < 0x80) {
      EXPECT_EQ(foldedByte(c, AccentRule::Ignore), std::string(1, capital)) << b;
    }
  }
  EXPECT_EQ(foldedByte('\x9C', AccentRule::Ignore), "OE");
  EXPECT_EQ(foldedByte('\xC6', AccentRule::Ignore), "AE");
  EXPECT_EQ(foldedByte('\xFF', AccentRule::Ignore), "Y");
  EXPECT_EQ(foldedByte('\xDF', AccentRule::Ignore), "\xDF");
}

// With capitals not counting, an answer typed in capitals is judged as
// typed in small letters, accented or not: every pair, on either side.
TEST(AccentedCapitals, AreTheirSmallLettersWhenCapitalsDoNotCount) {
  for (std::size_t i = 0; i < kSmallLetters.size(); ++i) {
    const std::string small = "x" + kSmallLetters.substr(i, 1) + "y";
    const std::string capital = "X" + kCapitalLetters.substr(i, 1) + "Y";
    SCOPED_TRACE(authoring::cp1252ToUtf8(small) + " / " + authoring::cp1252ToUtf8(capital));
    for (const AccentRule accents : {AccentRule::Exact, AccentRule::Ignore}) {
      EXPECT_EQ(explainMatch(small, capital, MatchRules{accents, CaseRule::Ignore}).verdict, v::kRight);
      EXPECT_EQ(explainMatch(capital, small, MatchRules{accents, CaseRule::Ignore}).verdict, v::kRight);
      EXPECT_EQ(explainMatch(small, capital, MatchRules{accents, CaseRule::Exact}).verdict, v::kCapitals);
      EXPECT_TRUE(sameAnswer(small, capital, MatchRules{accents, CaseRule::Ignore}));
      EXPECT_FALSE(sameAnswer(small, capital, MatchRules{accents, CaseRule::Exact}));
    }
  }
  // ß has no capital, and × and ÷ are no pair.
  EXPECT_EQ(matchAnswer("Stra\xDF" "e", "STRASSE"), v::kTwoEdits);
  EXPECT_EQ(matchAnswer("\xD7", "\xF7"), v::kOneEdit);
}

TEST(MatchCandidates, AnyRightCandidateWinsElseTheNearestFirstListed) {
  const struct {
    const char* name;
    std::string expected;
    std::vector<std::string> accepted;
    std::string typed;
    AccentRule accents;
    std::string_view verdict;
    std::size_t candidate;
  } rows[] = {
      {"an accepted answer typed", "Paris", {"Lut\xE8" "ce"}, "lut\xE8" "ce", AccentRule::Exact, v::kRight, 1},
      {"an accepted answer without its accent", "Paris", {"Lut\xE8" "ce"}, "lutece", AccentRule::Ignore, v::kRight,
       1},
      {"the same with accents exact: the nearest hint", "Paris", {"Lut\xE8" "ce"}, "lutece", AccentRule::Exact,
       v::kOneEdit, 1},
      {"the answer itself", "Paris", {"Lut\xE8" "ce"}, " paris", AccentRule::Exact, v::kRight, 0},
      {"right beats nearer-looking hints", "Verne", {"Jules Verne"}, "jules verne", AccentRule::Exact, v::kRight,
       1},
      {"two right: the first listed", "Montreal", {"Montr\xE9" "al"}, "montreal", AccentRule::Ignore, v::kRight, 0},
      {"the nearest of several", "Marseille", {"Lyon", "Lille"}, "lile", AccentRule::Exact, v::kOneEdit, 2},
      {"a tie keeps the answer's verdict", "chat", {"le chien"}, "le chat", AccentRule::Exact, v::kTooLong, 0},
      {"the same tie listed the other way", "le chien", {"chat"}, "le chat", AccentRule::Exact, v::kWrong, 0},
      {"nothing typed", "Paris", {"Lut\xE8" "ce"}, "  ", AccentRule::Exact, v::kNothingTyped, 0},
      {"no accepted answer", "Paris", {}, "pari", AccentRule::Exact, v::kOneEdit, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CandidateMatch m = matchCandidates(row.expected, row.accepted, row.typed, MatchRules{row.accents});
    EXPECT_EQ(m.details.verdict, row.verdict);
    EXPECT_EQ(m.candidate, row.candidate);
  }
}

TEST(SameAnswer, IsEqualityAfterTheFoldWithoutTrimming) {
  const struct {
    std::string a;
    std::string b;
    AccentRule accents;
    bool same;
  } rows[] = {
      {"Paris", "pARIS", AccentRule::Exact, true},
      {"Paris", " Paris", AccentRule::Exact, false},
      {"Paris", " Paris", AccentRule::Ignore, false},
      {"\xC9tienne", "etienne", AccentRule::Exact, false},
      {"\xC9tienne", "etienne", AccentRule::Ignore, true},
      {"c\x9C" "ur", "COEUR", AccentRule::Ignore, true},
      {"\xD7", "\xF7", AccentRule::Ignore, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(sameAnswer(row.a, row.b, MatchRules{row.accents}), row.same) << row.a << " / " << row.b;
    EXPECT_EQ(sameAnswer(row.b, row.a, MatchRules{row.accents}), row.same) << row.b << " / " << row.a;
  }
}

// A phone types ’ and “ ” by itself, a word processor puts them into a
// pasted answer, a computer keyboard types ' and ": every rule takes them
// for one another, on either side, and only them.
TEST(TypographicMarks, AreTheTypedOnesUnderEveryRule) {
  const std::string apostrophes[] = {"'", "\x91", "\x92"};
  const std::string quotes[] = {"\"", "\x93", "\x94", "\x84"};
  for (const AccentRule accents : {AccentRule::Exact, AccentRule::Ignore}) {
    for (const CaseRule letterCase : {CaseRule::Ignore, CaseRule::Exact}) {
      const MatchRules rules{accents, letterCase};
      for (const std::string& expected : apostrophes) {
        for (const std::string& typed : apostrophes) {
          SCOPED_TRACE(expected + " / " + typed);
          EXPECT_EQ(explainMatch("l" + expected + "\xE9" "cran", "l" + typed + "\xE9" "cran", rules).verdict, v::kRight);
          EXPECT_TRUE(sameAnswer("d" + expected + "Annecy", "d" + typed + "Annecy", rules));
        }
      }
      for (const std::string& open : quotes) {
        for (const std::string& close : quotes) {
          EXPECT_EQ(explainMatch(open + "Oui" + close, "\"Oui\"", rules).verdict, v::kRight) << open << close;
        }
      }
      // Nothing else is taken for them: the guillemets, the prime, the
      // accents, a comma.
      for (const std::string other : {"\xAB", "\xB4", "`", ",", "\x8B", "\xBB"}) {
        EXPECT_EQ(explainMatch("l'eau", "l" + other + "eau", rules).verdict, v::kOneEdit) << other;
      }
    }
  }
}

// With case = "exact" an answer right but for its capitals says so; every
// other verdict, and every answer with case ignored, is as before.
TEST(CaseRule, ExactCapitalsOrTheirOwnVerdict) {
  const struct {
    std::string expected;
    std::string typed;
    AccentRule accents;
    std::string_view verdict;
  } rows[] = {
      {"NaCl", "NaCl", AccentRule::Exact, v::kRight},
      {"NaCl", "  NaCl ", AccentRule::Exact, v::kRight},  // blanks are trimmed as ever
      {"NaCl", "nacl", AccentRule::Exact, v::kCapitals},
      {"NaCl", "NACL", AccentRule::Exact, v::kCapitals},
      {"der Hund", "der hund", AccentRule::Exact, v::kCapitals},
      {"NaCl", "NaC", AccentRule::Exact, v::kOneEdit},  // a hint stays the hint
      {"\xC9t\xE9", "\xC9t\xE9", AccentRule::Exact, v::kRight},
      {"\xC9t\xE9", "\xE9t\xE9", AccentRule::Exact, v::kCapitals},  // É and é differ by their capital only
      {"\xE9t\xE9", "\xC9T\xC9", AccentRule::Exact, v::kCapitals},
      {"\xE9t\xE9", "ETE", AccentRule::Exact, v::kTwoEdits},  // the accents still count
      {"\xC9t\xE9", "Ete", AccentRule::Ignore, v::kRight},          // the accent goes, the capital stays
      {"\xC9t\xE9", "ete", AccentRule::Ignore, v::kCapitals},
      {"\xC9t\xE9", "\xC9T\xC9", AccentRule::Ignore, v::kCapitals},
      {"C\x9C" "ur", "Coeur", AccentRule::Ignore, v::kRight},  // the ligature keeps its case
      {"C\x9C" "ur", "COEUR", AccentRule::Ignore, v::kCapitals},
      {"\x8C" "uvre", "OEuvre", AccentRule::Ignore, v::kRight},
      {"\xDE\xF3r", "\xFE\xF3r", AccentRule::Ignore, v::kCapitals},  // the thorn keeps its case
      {"l'Eau", "l\x92" "Eau", AccentRule::Exact, v::kRight},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("expected \"" + row.expected + "\", typed \"" + row.typed + "\"");
    EXPECT_EQ(explainMatch(row.expected, row.typed, MatchRules{row.accents, CaseRule::Exact}).verdict, row.verdict);
    const std::string_view ignored = row.verdict == v::kCapitals ? v::kRight : row.verdict;
    EXPECT_EQ(explainMatch(row.expected, row.typed, MatchRules{row.accents, CaseRule::Ignore}).verdict, ignored);
    EXPECT_EQ(sameAnswer(row.expected, row.typed, MatchRules{row.accents, CaseRule::Exact}), row.verdict == v::kRight &&
                                                                                     row.typed.front() != ' ');
  }
  // An accepted answer written with the capitals typed wins over the answer's "Majuscules".
  const std::vector<std::string> accepted = {"NACL"};
  const CandidateMatch m = matchCandidates("NaCl", accepted, "NACL", MatchRules{AccentRule::Exact, CaseRule::Exact});
  EXPECT_EQ(m.details.verdict, v::kRight);
  EXPECT_EQ(m.candidate, 1u);
}

// What a quiz that forgives typos may count as right: one letter wrong,
// missing or extra, or two neighbours swapped; nothing further.
TEST(Slip, IsOneLetterOffOrTwoNeighboursSwapped) {
  const struct {
    const char* expected;
    const char* typed;
    std::string_view verdict;
    bool slip;
  } rows[] = {
      {"Paris", "Parks", v::kOneEdit, true},    // one wrong
      {"Paris", "Pars", v::kOneEdit, true},     // one missing
      {"Paris", "Pariss", v::kOneEdit, true},   // one extra
      {"Paris", "Pairs", v::kAnagram, true},    // two neighbours swapped
      {"Paris", "aPris", v::kAnagram, true},
      {"Paris", "Parsi", v::kAnagram, true},
      {"Paris", "Sarip", v::kAnagram, false},   // swapped but not neighbours
      {"Roma", "amor", v::kAnagram, false},
      {"Paris", "Piras", v::kAnagram, false},   // swapped two places apart
      {"Paris", "Pxrxs", v::kTwoEdits, false},
      {"Paris", "paris", v::kRight, false},
      {"Paris", "", v::kNothingTyped, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.expected) + " / " + row.typed);
    const MatchDetails m = explainMatch(row.expected, row.typed, MatchRules{});
    EXPECT_EQ(m.verdict, row.verdict);
    EXPECT_EQ(m.slip, row.slip);
  }
}

TEST(ExplainMatch, GivesTheFiguresBehindTheVerdict) {
  const MatchDetails piece = explainMatch("ABCDEFGHIJ", "  abcdefg ");
  EXPECT_EQ(piece.verdict, v::kNotFar);
  EXPECT_EQ(piece.distance, 3);
  EXPECT_TRUE(piece.containmentTried);
  EXPECT_EQ(piece.contained, -2);
  EXPECT_EQ(piece.expectedLength, 10);
  EXPECT_EQ(piece.typedLength, 7);
  const MatchDetails near = explainMatch("chat", "chats");
  EXPECT_EQ(near.distance, 1);
  EXPECT_FALSE(near.containmentTried);
}

TEST(EditDistance, CountsUnitEditsOnRawBytes) {
  struct Case {
    std::string a, b;
    int distance;
  };
  const std::vector<Case> cases = {
      {"", "", 0},          {"", "abc", 3},      {"abc", "", 3},      {"kitten", "sitting", 3},
      {"flaw", "lawn", 2},  {"AB", "BA", 2},     {"a", "A", 1},       {"abc", "abc", 0},
      {"abcdef", "azced", 3},
      {std::string(259, 'a'), std::string(259, 'b'), 259},
      {std::string(259, 'a'), "", 259},
      {std::string(500, 'a'), "", 259},  // never past the table
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a.substr(0, 20) << " / " << c.b.substr(0, 20);
    EXPECT_EQ(editDistance(c.b, c.a), c.distance) << "swapped";
  }
}

TEST(FindContained, ScansForwardWithoutSteppingBack) {
  struct Case {
    std::string expected, typed;
    int result;
  };
  const std::vector<Case> cases = {
      {"AAB", "XAABXXX", 2},
      {"AAB", "AAABXXX", 0},  // "AAB" at 1 overlaps the failed attempt at 0
      {"ab", "aab", 2},       // a failed attempt resumes on the byte where it stopped
      {"ab", "xaxab", 2},
      {"abc", "xxab", 0},     // the partial match runs off the end
      {"abc", "abc", 2},      // equal lengths: typed is the one searched
      {"abcdef", "cde", -2},
      {"abcdef", "cdx", 0},
      {"abc", "xyz", 0},
      {"", "abc", 1},
      {"abc", "", -1},
      {"", "", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findContained(c.expected, c.typed), c.result) << c.expected << " / " << c.typed;
  }
}

TEST(AnswerSlotFor, MapsBoxIdentifiersQuestionByQuestionAnswerByAnswer) {
  struct Case {
    int answersPerQuestion, boxId, position, answer;
  };
  const std::vector<Case> cases = {
      {1, 4001, 0, 1}, {1, 4002, 1, 1}, {1, 4096, 95, 1},
      {2, 4001, 0, 1}, {2, 4002, 0, 2}, {2, 4003, 1, 1}, {2, 4004, 1, 2}, {2, 4192, 95, 2},
      {0, 4003, 2, 1}, {3, 4003, 2, 1},  // no other scheme exists: read as one answer
  };
  for (const auto& c : cases) {
    const AnswerSlot slot = answerSlotFor(c.answersPerQuestion, c.boxId);
    EXPECT_EQ(slot.questionPosition, c.position) << c.answersPerQuestion << " / " << c.boxId;
    EXPECT_EQ(slot.answerNumber, c.answer) << c.answersPerQuestion << " / " << c.boxId;
  }
}

// --- An independent, deliberately plain version of the rules, for comparison.

namespace reference {

std::string upper(std::string s) {
  for (char& c : s) {
    const std::size_t pair = kSmallLetters.find(c);
    if (pair != std::string::npos) c = kCapitalLetters[pair];
  }
  return s;
}

int distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  return d[a.size()][b.size()];
}

int contained(const std::string& e, const std::string& t) {
  const bool typedLonger = t.size() >= e.size();
  const std::string& s = typedLonger ? e : t;
  const std::string& g = typedLonger ? t : e;
  const int sign = typedLonger ? 1 : -1;
  if (s.empty()) return sign;
  std::size_t i = 0;
  while (true) {
    std::size_t found = g.find(s[0], i);
    if (found == std::string::npos) return 0;
    i = found;
    std::size_t j = 0, k = 0;
    while (j < s.size() && i < g.size() && s[j] == g[i]) ++i, ++j, ++k;
    if (k == s.size()) return 2 * sign;
  }
}

std::string_view pieceVerdict(int le, int lt) {
  if (le >= 10) {
    const float ratio = 100.0f * static_cast<float>(lt) / static_cast<float>(le);
    if (ratio > 70.0f) return v::kTooShort;
    if (ratio > 50.0f) return v::kNotFar;
  }
  return v::kWrong;
}

std::string_view similarityVerdict(int l, int d) { return 100.0 * (l - d) / l > 80.0 ? v::kMostlyAlike : v::kWrong; }

std::string_view verdictOf(const std::string& expected, const std::string& typed) {
  std::string t = typed;
  t.erase(t.find_last_not_of(' ') + 1);
  t.erase(0, t.find_first_not_of(' '));
  t = upper(t);
  const std::string e = upper(expected);
  const int le = static_cast<int>(e.size());
  const int lt = static_cast<int>(t.size());
  if (lt == 0) return v::kNothingTyped;
  const int d = distance(e, t);
  if (d == 0) return v::kRight;
  std::string se = e, st = t;
  std::sort(se.begin(), se.end());
  std::sort(st.begin(), st.end());
  if (se == st) return v::kAnagram;
  if (d == 1) return v::kOneEdit;
  if (d == 2) return v::kTwoEdits;
  const int m = contained(e, t);
  if (m == -2) return pieceVerdict(le, lt);
  if (m == 2) return v::kTooLong;
  return similarityVerdict(std::max(le, lt), d);
}

}  // namespace reference

TEST(MatchAnswer, AgreesWithAPlainVersionOnRandomPairs) {
  std::mt19937 rng(20240611);
  const std::string alphabet = "aAbB \t\xE9\xC9";
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  auto randomText = [&](std::size_t maxLength) {
    std::string s(pick(maxLength + 1), ' ');
    for (char& c : s) c = alphabet[pick(alphabet.size())];
    return s;
  };
  // Typed texts near the expected one, so that every rule gets its turn.
  auto nearText = [&](const std::string& e) {
    std::string t = e;
    switch (pick(4)) {
      case 0:
        if (!t.empty()) t = t.substr(pick(t.size()), pick(t.size() + 1));
        break;
      case 1:
        t = randomText(3) + t + randomText(3);
        break;
      case 2:
        std::shuffle(t.begin(), t.end(), rng);
        break;
      default:
        for (std::size_t n = pick(4); n > 0; --n) {
          const std::size_t at = pick(t.size() + 1);
          switch (pick(3)) {
            case 0: t.insert(at, 1, alphabet[pick(alphabet.size())]); break;
            case 1: if (at < t.size()) t.erase(at, 1); break;
            default: if (at < t.size()) t[at] = alphabet[pick(alphabet.size())]; break;
          }
        }
    }
    if (pick(3) == 0) t = std::string(pick(3), ' ') + t + std::string(pick(3), ' ');
    return t;
  };

  std::set<std::string_view> seen;
  for (int n = 0; n < 200000; ++n) {
    const std::string e = randomText(n % 3 == 0 ? 4 : 16);
    const std::string t = pick(2) == 0 ? randomText(16) : nearText(e);
    const std::string_view want = reference::verdictOf(e, t);
    ASSERT_EQ(matchAnswer(e, t), want) << "expected \"" << e << "\", typed \"" << t << "\"";
    seen.insert(want);
  }
  // The pairs must have reached every rule for the comparison to mean
  // anything: every word but "Majuscules", which needs capitals that count,
  // and "Incomplet", which only choices give.
  EXPECT_EQ(seen.size(), v::kAll.size() - 2);
}

// The distance of long texts crosses the 64-row words of a fast implementation;
// lengths around each word edge are drawn more often.
TEST(EditDistance, AgreesWithTheFullTableOnRandomLongPairs) {
  std::mt19937 rng(7);
  const std::vector<std::size_t> edges = {0, 1, 2, 63, 64, 65, 127, 128, 129, 191, 192, 193, 255, 256, 257, 258, 259};
  auto length = [&] {
    if (rng() % 2 == 0) return edges[rng() % edges.size()];
    return static_cast<std::size_t>(rng() % 260);
  };
  for (int n = 0; n < 3000; ++n) {
    const std::string alphabet = n % 2 == 0 ? "ab" : "abcdefgh\xE9\x80";
    auto text = [&] {
      std::string s(length(), ' ');
      for (char& c : s) c = alphabet[rng() % alphabet.size()];
      return s;
    };
    const std::string a = text();
    // Half the pairs are near each other, where the distance is small.
    std::string b = text();
    if (n % 4 == 1) {
      b = a;
      for (int k = rng() % 6; k > 0 && !b.empty(); --k) b[rng() % b.size()] = alphabet[rng() % alphabet.size()];
      if (!b.empty() && rng() % 2 == 0) b.erase(rng() % b.size(), 1);
    }
    ASSERT_EQ(editDistance(a, b), reference::distance(a, b)) << a.size() << " x " << b.size() << ": " << a << " / " << b;
  }
}

// Random pairs rarely land on a percentage boundary of long texts; walk them all.
TEST(MatchAnswer, PercentageRulesAgreeWithFloatArithmeticAtEveryLength) {
  const std::string letters(259, 'A');
  for (int le = 10; le <= 259; ++le) {
    for (int lt = 1; lt <= le - 3; ++lt) {  // a prefix: distance le - lt > 2, contained (-2)
      const std::string e = letters.substr(0, le), t = letters.substr(0, lt);
      ASSERT_EQ(matchAnswer(e, t), reference::pieceVerdict(le, lt)) << le << " / " << lt;
    }
  }
  for (int l = 3; l <= 259; ++l) {
    for (int d = 3; d <= l; ++d) {  // d bytes replaced: same length, no containment
      const std::string e = letters.substr(0, l);
      std::string t = e;
      std::fill_n(t.begin(), d, 'B');
      ASSERT_EQ(matchAnswer(e, t), reference::similarityVerdict(l, d)) << l << " / " << d;
    }
  }
}

}  // namespace
}  // namespace mirvo
