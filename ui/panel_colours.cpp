#include "ui/panel_colours.h"

#include <string_view>

#include "appearance/palette.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "ui/judgement.h"

namespace mirvo {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

INT_PTR brush(HBRUSH b) { return reinterpret_cast<INT_PTR>(b); }

bool inBoxRange(const Quiz& quiz, int id, int base) {
  return id > base && id <= base + quiz.boxCount();
}

INT_PTR onPlainLabel(const Quiz& quiz, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, wantsBlackText(quiz.content.backgroundRed, quiz.content.backgroundGreen) ? kBlack : kWhite);
  return brush(quiz.paint.background.get());
}

// A coloured label keeps the default text colour; its text is drawn
// transparently so the verdict colour fills the whole label, not only the
// parts around the letters.
INT_PTR onColouredLabel(HDC dc, HBRUSH b) {
  if (b) SetBkMode(dc, TRANSPARENT);
  return brush(b);
}

INT_PTR onResultLabel(const Quiz& quiz, HWND panel, HDC dc, int id) {
  return onColouredLabel(dc, quiz.paint.brushOf(toneOf(verdictOf(panel, id - kResultLabelBase))));
}

}  // namespace

INT_PTR onPanelCtlColorStatic(const Quiz& quiz, HWND panel, HDC dc, HWND control) {
  const int id = static_cast<int>(GetWindowLongA(control, GWL_ID));
  if (id == kNumberLabelId || id == kColumnLabelId || inBoxRange(quiz, id, kExplanationLabelBase)) {
    return onPlainLabel(quiz, dc);
  }
  if (inBoxRange(quiz, id, kResultLabelBase)) return onResultLabel(quiz, panel, dc, id);
  if (id == kQuestionLabelId) return onColouredLabel(dc, quiz.paint.questionLabel.get());
  // A choice's button shows its text on the quiz's colour, as a label.
  if (choiceBoxOf(id) != 0 && choiceBoxOf(id) <= quiz.boxCount()) return onPlainLabel(quiz, dc);
  return 0;
}

INT_PTR onPanelCtlColorDlg(const Quiz& quiz) { return brush(quiz.paint.background.get()); }

}  // namespace mirvo
