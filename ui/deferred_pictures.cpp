#include "ui/deferred_pictures.h"

#include <memory>

#include "media/picture_loader_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/panel_rows.h"
#include "ui/panel_state.h"
#include "ui/picture_box.h"

namespace mirvo {

namespace {

constexpr UINT_PTR kResumeTimerId = 1;

// Rows to create or a list of pictures, which goes only once its last
// picture has been seen painted.
bool workLeft(const QuestionPanelState* state) {
  return state != nullptr && (state->rows != nullptr || state->pictures != nullptr);
}


// Gives the box the place the layout would have given a picture of `wanted`
// size, keeping whatever distance the panel has scrolled it since.
void resizeBox(HWND panel, HWND box, const DeferredPicture& picture, FittedSize wanted) {
  const PanelRect laidOut =
      pictureBoxRect(picture.cell, picture.rowTop, picture.rowHeight, picture.expected.width, picture.expected.height);
  const PanelRect target = pictureBoxRect(picture.cell, picture.rowTop, picture.rowHeight, wanted.width, wanted.height);
  RECT now{};
  GetWindowRect(box, &now);
  MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&now), 2);
  SetWindowPos(box, nullptr, target.x + (now.left - laidOut.x), target.y + (now.top - laidOut.y), target.width,
               target.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void decodeInto(HWND panel, HWND box, const DeferredPicture& picture) {
  HBITMAP bitmap = loadFittedPicture(nullptr, MIRVO_QUESTION_MEDIA_BASE + picture.question, MIRVO_MEDIA_TYPE,
                                     kPictureBoxSize, kPictureBoxSize);
  if (bitmap == nullptr) {
    // The empty frame that a picture the layout could not load gets.
    resizeBox(panel, box, picture, {kPictureBoxSize, picture.rowHeight});
    return;
  }
  // The header and the decoder disagree: the bitmap's own size wins, as it
  // did when the layout decoded.
  const FittedSize decoded = bitmapSize(bitmap);
  if (decoded != picture.expected) resizeBox(panel, box, picture, decoded);
  setPictureBitmap(box, bitmap);
  // A control that keeps a copy of the bitmap leaves ours unused.
}

void CALLBACK resumeDecoding(HWND panel, UINT, UINT_PTR timerId, DWORD) {
  KillTimer(panel, timerId);
  PostMessageA(panel, kDecodePictureMessage, 0, 0);
}

// Posted messages are taken before input and painting: a chain of them would
// keep the window unpainted and deaf to the keyboard until the last picture
// (and, under Wine, unmapped: the loop never waits, so nothing is flushed to
// the display). When either is waiting, come back through a timer, which is
// taken after both. True when the decode has to wait.
bool yieldToInputAndPaint(HWND panel) {
  return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0 &&
         SetTimer(panel, kResumeTimerId, USER_TIMER_MINIMUM, &resumeDecoding) != 0;
}

// Whether the top of the box of `picture` lies inside the panel's client area.
bool onFirstScreen(HWND panel, const DeferredPicture& picture) {
  HWND box = GetDlgItem(panel, kPictureBoxBase + picture.question);
  if (box == nullptr) return false;
  RECT client{}, rect{};
  GetClientRect(panel, &client);
  GetWindowRect(box, &rect);
  MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&rect), 2);
  return rect.top < client.bottom;
}

void reportFirstScreen(QuestionPanelState& state) {
  if (state.firstScreenReported) return;
  state.firstScreenReported = true;
  OutputDebugStringA(kFirstScreenPainted);
}

// Creates the next rows; false once every row exists, and the plan goes.
bool createMoreRows(QuestionPanelState& state) {
  if (state.rows == nullptr) return false;
  if (state.rows->createMore()) return true;
  state.rows.reset();
  return false;
}

}  // namespace

void deferPicture(QuestionPanelState& state, const DeferredPicture& picture) {
  if (state.pictures == nullptr) state.pictures = std::make_unique<DeferredPictures>();
  state.pictures->add(picture);
}

void startDeferredWork(HWND panel) {
  QuestionPanelState* state = panelStateOf(panel);
  if (!workLeft(state)) {
    // Nothing to wait for beyond the window's own first paint.
    OutputDebugStringA(kFirstScreenPainted);
    OutputDebugStringA(kEveryPictureDecoded);
    return;
  }
  PostMessageA(panel, kDecodePictureMessage, 0, 0);
}

void onDecodePicture(HWND panel) {
  QuestionPanelState* state = panelStateOf(panel);
  if (!workLeft(state) || yieldToInputAndPaint(panel)) return;
  DeferredPictures* pictures = state->pictures.get();
  // Nothing waits to be painted, so every picture decoded so far is on the
  // screen: the first screen is done once the next one lies below it.
  const bool firstScreenLeft = pictures != nullptr && !pictures->empty() && onFirstScreen(panel, pictures->next());
  if (!firstScreenLeft) {
    reportFirstScreen(*state);
    if (createMoreRows(*state)) {
      PostMessageA(panel, kDecodePictureMessage, 0, 0);
      return;
    }
  }
  if (pictures == nullptr || pictures->empty()) {
    OutputDebugStringA(kEveryPictureDecoded);
    dropDeferredWork(panel);
    return;
  }
  while (!pictures->empty()) {
    const DeferredPicture picture = pictures->take();
    HWND box = GetDlgItem(panel, kPictureBoxBase + picture.question);
    if (box == nullptr) continue;
    // An answer picture revealed by a right answer (restored or typed) stays.
    if (SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0) continue;
    decodeInto(panel, box, picture);
    break;
  }
  // Once more after the last picture, to see it painted before the list goes.
  PostMessageA(panel, kDecodePictureMessage, 0, 0);
}

bool picturesPending(HWND panel) { return workLeft(panelStateOf(panel)); }

void dropDeferredWork(HWND panel) {
  KillTimer(panel, kResumeTimerId);
  if (QuestionPanelState* state = panelStateOf(panel)) {
    state->pictures.reset();
    state->rows.reset();
  }
}

}  // namespace mirvo
