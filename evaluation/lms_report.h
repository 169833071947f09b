#pragma once
// What a learning platform records of a game: the score as a percentage, the
// status (incomplete until every box holds an answer, then completed, or
// passed or failed against a mastery score), and each judged box as an
// interaction. The page only passes these on; the rules are here, beside the
// play model they read.

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace mirvo
