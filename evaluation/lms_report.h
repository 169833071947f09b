#pragma once
// What a learning platform records of a game: the score as a percentage, the
// status (incomplete until every box holds an answer, then completed, or
// passed or failed against a mastery score), and each judged box as an
// interaction. The page only passes these on; the rules are here, beside the
// play model they read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/play_model.h"

namespace mirvo {

enum class Completion { Incomplete, Completed };
enum class Success { Unknown, Passed, Failed };

struct LmsProgress {
  int percent = 0;  // questions right out of all, 0 to 100, rounded to the nearest
  Completion completion = Completion::Incomplete;
  Success success = Success::Unknown;  // known once complete, and only with a mastery score
  friend bool operator==(const LmsProgress&, const LmsProgress&) = default;
};

// `shownBoxes` are the boxes the pupil can type into; `masteryPercent` the
// score that passes, 0 to 100.
LmsProgress lmsProgress(const PlayModel& model, int shownBoxes, std::optional<int> masteryPercent);

// The interaction a platform records box `box` under: "q3_a1" for answer 1
// of question 3.
std::string interactionId(const PlayModel& model, int box);

// What a box holds as the platform gets it: Windows-1252, cut at
// `maxCharacters` (one byte a character), blanks at either end gone as the
// judgement ignores them.
std::string interactionResponse(std::string_view typed, std::size_t maxCharacters);

// The two versions of the platforms' interface, which write a choice each
// their own way.
enum class LmsVersion { Scorm12, Scorm2004 };
// What kind of interaction a box is recorded as: a typed box "fill-in", a
// choice question "choice", or "true-false" when its two choices are a
// true word and a false word (kTrueFalseWords) and one of them is right.
enum class InteractionType { FillIn, Choice, TrueFalse };

// The words a two-choice question is recognised by as true or false, in
// any case of a-z, blanks at either end aside: true first.
struct TrueFalseWords {
  std::string_view trueWord;
  std::string_view falseWord;
};
inline constexpr TrueFalseWords kTrueFalseWords[] = {{"Vrai", "Faux"}, {"True", "False"}};

InteractionType interactionType(const PlayModel& model, int box);

// Box `box`'s answer in `version`'s syntax: a typed box's text as
// interactionResponse gives it; a choice box's chosen choices, each by its
// place in the written order (1.2: the letters a to j joined by ","; 2004:
// the same letters as identifiers joined by "[,]"); a true-false box "t" or
// "f" (1.2), "true" or "false" (2004). "" while nothing is chosen.
std::string boxResponse(const PlayModel& model, int box, LmsVersion version, std::size_t maxCharacters);
// The right responses of a choice or true-false box in the same syntax, a
// platform's correct_responses.n patterns: where the pupil ticks several,
// the one set of them; where one is picked, one pattern per right choice
// (the answer and those accepted beside it: at most 10, what 2004 allows a
// choice; a true-false box has one). None for a typed box, whose matching
// rules no pattern says.
std::vector<std::string> correctResponses(const PlayModel& model, int box, LmsVersion version);

}  // namespace mirvo
