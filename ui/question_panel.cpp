#include "ui/question_panel.h"

#include <memory>

#include "appearance/panel_layout.h"
#include "evaluation/play_model.h"
#include "media/media_host_win.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "ui/app_state.h"
#include "ui/deferred_pictures.h"
#include "ui/judgement.h"
#include "ui/panel_colours.h"
#include "ui/panel_rows.h"
#include "ui/panel_scrolling.h"
#include "ui/panel_state.h"
#include "ui/picture_box.h"

namespace mirvo {

namespace {

// Whether a bar with nothing to scroll stays, disabled, or goes: a window
// the quiz asks to fit its content shows none where the content fits.
enum class IdleBar { Disabled, Hidden };

void applyScrollBar(HWND panel, int bar, const ScrollBarSetup& setup, IdleBar idle) {
  if (setup.fits) SetScrollPos(panel, bar, 0, FALSE);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | (idle == IdleBar::Disabled ? SIF_DISABLENOSCROLL : 0);
  info.nMin = 0;
  info.nMax = setup.maximum;
  // With nothing laid out the page is -1; the system clamps the page to the
  // range, and the bar shows disabled.
  info.nPage = static_cast<UINT>(setup.page);
  SetScrollInfo(panel, bar, &info, TRUE);
}

BOOL onInitDialog(HWND panel, LPARAM firstScreenBottom) {
  Quiz* quiz = app.quiz;
  if (quiz == nullptr) return TRUE;
  // Without the player control a media quiz shows nothing, not even its
  // answer boxes; the answer sheet stays unread.
  if (isMediaType(quiz->content.type) && !createMediaPlayer(app.media, *quiz, panel)) return TRUE;
  layoutQuestions(*quiz, panel, static_cast<int>(firstScreenBottom));
  return TRUE;
}

// A picture box owns the bitmap it shows; static controls never delete one.
void onDestroy(HWND panel) {
  dropDeferredWork(panel);
  // Before the boxes go: losing the focus on the way judges nothing.
  detachPlayModel(panel);
  for (int i = 1; i <= kMaxQuestions; ++i) {
    HWND box = GetDlgItem(panel, kPictureBoxBase + i);
    if (box == nullptr) continue;
    setPictureBitmap(box, nullptr);
  }
}

}  // namespace

void layoutQuestions(Quiz& quiz, HWND panel, int firstScreenBottom) {
  QuestionPanelState* state = attachPanelState(panel);
  if (state == nullptr) return;
  // First: the layout judges what the sheet restores.
  attachPlayModel(panel, quiz);
  auto rows = std::make_unique<PanelRows>(quiz, panel, *state);
  rows->start(firstScreenBottom);
  if (rows->judgedAny()) recountScore(quiz, panel);
  if (!rows->done()) state->rows = std::move(rows);
  rows.reset();  // the pictures measured for no box are freed before the bars are set
  setupScrollRanges(panel);
  // Last: the first step is a posted message, taken once start-up has shown
  // the window and runs the message loop.
  startDeferredWork(panel);
}

void finishQuestionRows(HWND panel) {
  QuestionPanelState* state = panelStateOf(panel);
  if (state == nullptr || state->rows == nullptr) return;
  state->rows->createAll();
  state->rows.reset();
}

void setupScrollRanges(HWND panel) {
  const QuestionPanelState* state = panelStateOf(panel);
  const PanelSize content = state != nullptr ? state->content : PanelSize{};
  RECT client{};
  GetClientRect(panel, &client);
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  const IdleBar idle =
      app.quiz != nullptr && app.quiz->content.answerOptions.window == WindowSize::Fit ? IdleBar::Hidden : IdleBar::Disabled;
  if (idle == IdleBar::Hidden) {
    // Content that fits once the bars are gone takes their room: measured
    // with the bars, it would keep them for their own sake.
    const LONG style = GetWindowLongA(panel, GWL_STYLE);
    const int bareWidth = width + ((style & WS_VSCROLL) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int bareHeight = height + ((style & WS_HSCROLL) != 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    if (content.width <= bareWidth && content.height <= bareHeight) {
      width = bareWidth;
      height = bareHeight;
    }
  }
  applyScrollBar(panel, SB_HORZ, scrollBarSetup(content.width, width, scrollUnit), idle);
  // A horizontal bar just shown or hidden changed the height (its WM_SIZE
  // ranged both bars for the new height, nested in this call): the vertical
  // page is the height as it is now, not the one measured before.
  GetClientRect(panel, &client);
  height = client.bottom - client.top;
  applyScrollBar(panel, SB_VERT, scrollBarSetup(content.height, height, scrollUnit), idle);
}

INT_PTR CALLBACK questionPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(panel, lParam);
    case WM_DESTROY:
      onDestroy(panel);
      return FALSE;
    case WM_NCDESTROY:
      releasePanelState(panel);
      return FALSE;
    case kDecodePictureMessage:
      onDecodePicture(panel);
      return TRUE;
    case WM_SIZE:
      return onPanelSize(panel);
    case WM_HSCROLL:
      return onPanelHScroll(panel, wParam);
    case WM_VSCROLL:
      return onPanelVScroll(panel, wParam);
    case WM_MOUSEWHEEL:
      return onPanelMouseWheel(panel, wParam, lParam);
    case WM_CTLCOLORSTATIC:
      return app.quiz ? onPanelCtlColorStatic(*app.quiz, panel, reinterpret_cast<HDC>(wParam),
                                              reinterpret_cast<HWND>(lParam))
                      : 0;
    case WM_CTLCOLORDLG:
      return app.quiz ? onPanelCtlColorDlg(*app.quiz) : 0;
    case WM_COMMAND:
      if (app.quiz) onPanelMediaCommand(app.media, *app.quiz, panel, wParam);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace mirvo
