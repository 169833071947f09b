#pragma once
// Where the question panel puts its controls: the row and cell arithmetic of
// the text and grid layouts and of the scroll bars, as value functions.
// The Win32 layer creates what these describe.

#include "appearance/picture_fit.h"
#include "appearance/pixel_size.h"
#include "appearance/video_area.h"
#include "quiz/quiz_content.h"

namespace mirvo {

// A control's place in panel client pixels.
struct PanelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

inline constexpr int kFirstRowTop = 5;
inline constexpr int kCellsPerRow = 3;

// ---- Text layout: one row per question.
inline constexpr int kTextRowStep = 25;
inline constexpr int kTextContentWidth = 830;

struct TextRow {
  PanelRect numberLabel;
  PanelRect questionLabel;
  PanelRect answerBox;
  PanelRect resultLabel;
};
TextRow textRow(int rowTop);

// A choice question shows one radio button or check box per choice, one
// under the other, each a row of this height.
inline constexpr int kChoiceStep = 20;
// The choice shown at place `shown` (from 0) of a stack whose first is at
// `first`: one step lower per place.
constexpr PanelRect stackedChoiceRect(const PanelRect& first, int shown) {
  return {first.x, first.y + kChoiceStep * shown, first.width, first.height};
}
// The distance from a text row's top to the next one's: a choice question's
// row holds its choices under the question (choiceCount is 0 for a typed
// question, whose row keeps kTextRowStep).
constexpr int textRowStep(int choiceCount) { return kTextRowStep + choiceCount * kChoiceStep; }
// The choice shown at place `shown` (from 0) of the row at rowTop: under the
// question label, indented from it.
PanelRect textChoiceRect(int rowTop, int shown);

// ---- Grid layout: three cells per row (picture, audio and video quizzes).
inline constexpr int kGridContentWidth = 890;
inline constexpr int kCellPitch = 290;
inline constexpr int kPictureGap = 10;  // between a row's pictures and its answers

constexpr bool firstInRow(int question) { return question % kCellsPerRow == 1; }
constexpr bool lastInRow(int question) { return question % kCellsPerRow == 0; }

// Everything the controls of question i derive from.
struct GridCell {
  int x = 0;             // X: left of the answer area
  int boxWidth = 0;      // W
  int answerOffset = 0;  // t: room for the play and stop buttons
  int answerTop = 0;     // Y: top of the answer area
  int answers = 1;       // A
  // How much lower than a typed box's the row's answer area ends: its
  // tallest choice question's choices past the first (gridChoiceExtra); 0
  // in a row of typed questions. The caller sets it for the row.
  int choiceExtra = 0;
};
// rowHeight is the row's picture height; only a picture quiz reads it.
GridCell gridCell(QuizType type, int answersPerQuestion, int question, int rowTop, int rowHeight);

// pictureWidth × pictureHeight is the fitted picture, or 260 × rowHeight when
// the question has none.
PanelRect pictureBoxRect(const GridCell& cell, int rowTop, int rowHeight, int pictureWidth,
                         int pictureHeight);
// A text card (showsTextCard, quiz/quiz_content.h) is wrapped to this width; the frame adds its border and a margin
// on either side.
inline constexpr int kTextCardMargin = 6;
inline constexpr int kTextCardBorder = 1;
inline constexpr int kTextCardTextWidth = kPictureBoxSize - 2 * (kTextCardMargin + kTextCardBorder);
// The card's size from the size of its wrapped text: never more than the
// picture box, so the row grows as it would for a picture.
PixelSize textCardSize(PixelSize wrappedText);

PanelRect columnLabelRect(const GridCell& cell, int which);  // which: 1 or 2
PanelRect gridNumberLabelRect(const GridCell& cell);
PanelRect playButtonRect(const GridCell& cell);
PanelRect stopButtonRect(const GridCell& cell);
PanelRect gridAnswerBoxRect(const GridCell& cell, int answer);    // answer j: 1..A
PanelRect gridResultLabelRect(const GridCell& cell, int answer);
PanelRect explanationLabelRect(const GridCell& cell);
// A choice question's choices stand where its answer box would, one under
// the other, and its result label under the last of them.
constexpr int gridChoiceExtra(int choiceCount) { return choiceCount > 1 ? (choiceCount - 1) * kChoiceStep : 0; }
PanelRect gridChoiceRect(const GridCell& cell, int shown);  // shown: from 0
PanelRect gridChoiceResultRect(const GridCell& cell, int choiceCount);

// Answer box k of answer j of question i: k = (i - 1) × A + j.
constexpr int gridAnswerNumber(int question, int answersPerQuestion, int answer) {
  return (question - 1) * answersPerQuestion + answer;
}

// The bottom of a grid row whose answer area starts at answerTop: the next
// row's top, and the content height while the row is the last.
int gridRowBottom(int answerTop, RevealMode mode);

// Added to the content width once every question is laid out.
constexpr int contentWidthMargin(int answersPerQuestion) { return answersPerQuestion == 2 ? 80 : 20; }

// ---- Scroll bars. Positions count in units of unitPixels pixels.
struct ScrollBarSetup {
  bool fits = false;  // the content fits: the position goes back to 0
  int maximum = 0;    // nMax (nMin is 0)
  int page = 0;       // nPage
  friend bool operator==(const ScrollBarSetup&, const ScrollBarSetup&) = default;
};
// The largest reachable position comes out as extent − page: the content
// scrolls until its far edge meets the client area's edge.
ScrollBarSetup scrollBarSetup(int contentExtent, int clientPixels, int unitPixels);

// ---- The main window of a quiz whose window fits its content.
// Where it opens, in screen pixels: as large as the question panel's content
// plus what surrounds the content in the window (frame, caption, header,
// version label, the panel's border and scroll bars), never smaller than
// `smallest` (the fixed size, so the header keeps its room), never larger
// than the work area, and centred in it.
PanelRect fittedWindowRect(PixelSize content, PixelSize surround, PixelSize smallest, const PanelRect& workArea);

}  // namespace mirvo
