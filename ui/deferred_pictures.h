#pragma once
// What the question panel does once it is up, one step per panel message,
// so that the main window shows at once and the player can type meanwhile:
// first the pictures of the first screen, placed by the layout from their
// header sizes, are decoded; then the rows the layout left for later are
// created (ui/panel_rows.h); then every other picture is decoded.

#include <windows.h>

#include <array>

#include "appearance/panel_layout.h"
#include "appearance/picture_fit.h"
#include "quiz/quiz_content.h"

namespace mirvo {

struct QuestionPanelState;

// Posted to the question panel: take the next step.
inline constexpr UINT kDecodePictureMessage = WM_APP + 1;

// Where the layout put question `question`'s picture box, and the fitted size
// the header promised.
struct DeferredPicture {
  int question = 0;
  GridCell cell;
  int rowTop = 0;
  int rowHeight = 0;
  FittedSize expected;
};

// In layout order, which puts the pictures nearest the top first.
class DeferredPictures {
 public:
  void add(const DeferredPicture& picture) {
    if (count_ < static_cast<int>(items_.size())) items_[count_++] = picture;
  }
  bool empty() const { return next_ >= count_; }
  const DeferredPicture& next() const { return items_[next_]; }
  const DeferredPicture& take() { return items_[next_++]; }

 private:
  std::array<DeferredPicture, kMaxQuestions> items_{};
  int count_ = 0;
  int next_ = 0;
};

// Adds a picture to those the panel will decode.
void deferPicture(QuestionPanelState& state, const DeferredPicture& picture);

// Once the layout is done: with nothing pending, says at once that the
// first screen is painted and every picture decoded; else sends the panel
// its first kDecodePictureMessage, taken once start-up has shown the window
// and runs the message loop.
void startDeferredWork(HWND panel);

// kDecodePictureMessage: once no input or painting waits, takes one step.
// On the way it says, through OutputDebugStringA, when the pictures of the
// panel's first screen are painted and when every picture is decoded
// (kFirstScreenPainted, kEveryPictureDecoded): the start-up benchmark times
// what a player waits for by them; nobody else listens.
void onDecodePicture(HWND panel);
inline constexpr char kFirstScreenPainted[] = "mirvo: first screen painted";
inline constexpr char kEveryPictureDecoded[] = "mirvo: every picture decoded";

// Whether pictures, or rows that bring them, are still to come.
bool picturesPending(HWND panel);

// WM_DESTROY: whatever is still pending is forgotten.
void dropDeferredWork(HWND panel);

}  // namespace mirvo
