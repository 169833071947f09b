#pragma once
// The order the questions are shown in. The play model, the boxes, the
// answer sheet and the results keep the quiz's own order; only what is drawn
// on screen (and its numbering) follows this one.

#include <cstdint>
#include <vector>

#include "quiz/quiz_content.h"

namespace mirvo {

// Shown place s (from 0) shows the question at position order[s] (from 0):
// 0, 1, 2, ... for a fixed order; for a shuffled one an order drawn from
// `seed`: the same seed, the same order.
std::vector<int> shownOrder(int questionCount, QuestionOrder order, std::uint32_t seed);

// Shown place s (from 0) of the choices of the question at `position`
// shows choice order[s] (from 0): the written order, or for shuffled
// choices one drawn from `seed` and the position, so that one seed (one
// start) gives every question an order of its own.
std::vector<int> shownChoiceOrder(const ChoiceParts& choices, int position, std::uint32_t seed);

}  // namespace mirvo
