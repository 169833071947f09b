#pragma once
// Control identifiers of the player's panels. Judging, scoring, the answer
// sheet, the media buttons and the key handling all find controls through
// these numbers, so they live in one place, below every layer that uses them
// (the portable matcher numbers answer slots by them too).

namespace mirvo {

// Question panel; k is the running number of an answer box, i the question.
inline constexpr int kNumberLabelId = 153;        // shared by every number label
inline constexpr int kColumnLabelId = 156;        // shared by every column label
inline constexpr int kQuestionLabelId = 3000;     // shared by every question label
inline constexpr int kAnswerBoxBase = 4000;       // + k
inline constexpr int kResultLabelBase = 5000;     // + k, always its box + 1000
inline constexpr int kResultLabelOffset = kResultLabelBase - kAnswerBoxBase;
inline constexpr int kPlayButtonBase = 6000;      // + i
inline constexpr int kStopButtonBase = 7000;      // + i
inline constexpr int kExplanationLabelBase = 8000;  // + i
inline constexpr int kTextCardBase = 9700;        // + i
inline constexpr int kPlayerHostId = 9900;
inline constexpr int kPictureBoxBase = 9900;      // + i
// Choice c (from 0, in the written order) of choice box k: its radio
// button or check box. A choice question has one box, so k <= 96.
inline constexpr int kChoiceButtonBase = 10000;
inline constexpr int kChoiceIdStride = 16;
constexpr int choiceButtonId(int box, int choice) { return kChoiceButtonBase + box * kChoiceIdStride + choice; }
// The box a choice button's identifier belongs to; 0 for any other control.
constexpr int choiceBoxOf(int id) {
  return id >= kChoiceButtonBase + kChoiceIdStride ? (id - kChoiceButtonBase) / kChoiceIdStride : 0;
}
// The two share 9900 only in appearance: picture boxes count from question 1,
// so none ever takes the media player host's identifier.
static_assert(kPictureBoxBase + 1 > kPlayerHostId);

// Header panel.
inline constexpr int kLinkLabelId = 24;
inline constexpr int kCodeBoxId = 30;
inline constexpr int kScoreLabelId = 32;

// Main window.
inline constexpr int kVersionLabelId = 8000;

}  // namespace mirvo
