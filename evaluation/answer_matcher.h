#pragma once
// How close a typed answer is to the expected one, named by one verdict word,
// and which expected answer belongs to which answer box. Texts are
// Windows-1252 bytes compared as bytes; no allocation.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "quiz/quiz_content.h"

namespace mirvo {

// Texts longer than this (the room of a text slot) are judged on their first
// kMaxJudgedLength bytes, as the player would read them from a box or slot.
inline constexpr std::size_t kMaxJudgedLength = 259;

// The figures behind a verdict, for a quiz maker who wants to know why.
struct MatchDetails {
  std::string_view verdict;   // one of mirvo::verdict::kAll
  int distance = 0;           // edit distance of the normalised texts (0 when nothing was typed)
  int contained = 0;          // findContained of the normalised texts (0 when not reached)
  int expectedLength = 0;     // after uppercasing
  int typedLength = 0;        // after trimming
  bool containmentTried = false;
  // A slip of one letter: one wrong, missing or extra (distance 1), or two
  // neighbours swapped. What a quiz that forgives typos scores as right.
  bool slip = false;
};

// The verdict word for `typed` against `expected`. Only byte 32 is trimmed,
// and only from the typed text; every Windows-1252 small letter that has a
// capital is uppercased (é is É, as a is A; ß has none). Whatever the rules,
// the typographic apostrophes (‘ ’) are the typed ' and the typographic
// double quotes (“ ” „) the typed ": a phone puts them in by itself.
std::string_view matchAnswer(std::string_view expected, std::string_view typed);
MatchDetails explainMatch(std::string_view expected, std::string_view typed);

// The same with the quiz's accent rule. AccentRule::Ignore folds, on both
// sides, every Windows-1252 letter with a diacritic to its base letter and
// every letter to upper case (see foldedByte); lengths and distances are
// those of the folded texts, judged on their first kMaxJudgedLength bytes.
std::string_view matchAnswer(std::string_view expected, std::string_view typed, AccentRule accents);
MatchDetails explainMatch(std::string_view expected, std::string_view typed, AccentRule accents);

// The same with every rule of the quiz. With CaseRule::Exact an answer that
// is right but for its capitals is verdict::kCapitals; every other verdict
// is the one capitals aside.
MatchDetails explainMatch(std::string_view expected, std::string_view typed, MatchRules rules);

// The typed answer against the expected one and the answers accepted
// besides it: the first candidate judged "BRAVO", else the one at the
// smallest edit distance, the first listed on a tie.
struct CandidateMatch {
  MatchDetails details;
  std::size_t candidate = 0;  // 0 the expected answer, i the i-th accepted one
};
CandidateMatch matchCandidates(std::string_view expected, std::span<const std::string> accepted,
                               std::string_view typed, MatchRules rules);

// Whether two texts are the same once folded by the rules, nothing trimmed:
// what the reveal of an exactly typed answer asks.
bool sameAnswer(std::string_view a, std::string_view b, MatchRules rules);

// What one byte becomes under the accent rule. Exact: its capital (a-z,
// š œ ž ÿ and à to þ but ÷ have one), and the typographic apostrophes and
// double quotes their typed forms.
// Ignore: one byte, or two for the ligatures: œ and Œ fold to "OE", æ and Æ
// to "AE", so that "coeur" typed on a keyboard without œ is "cœur".
std::string_view foldedByte(char c, AccentRule accents);

// Levenshtein distance with unit costs, on at most kMaxJudgedLength bytes of each.
int editDistance(std::string_view a, std::string_view b);

// Forward scan for the shorter text in the longer one that never steps back:
// 2 typed contains expected (typed at least as long), -2 expected contains
// typed (typed shorter), +1 / -1 the text sought is empty, 0 not found.
int findContained(std::string_view expected, std::string_view typed);

// Where the expected answer of an answer box lives: question position counted
// from 0 and which of its answers (1 or 2). Boxes run from 4001, question by
// question, answer by answer. Any answersPerQuestion but 2 is read as 1.
// A box id below 4001 gives a negative position; the caller decides.
struct AnswerSlot {
  int questionPosition = 0;
  int answerNumber = 1;
};
AnswerSlot answerSlotFor(int answersPerQuestion, int boxId);

}  // namespace mirvo
