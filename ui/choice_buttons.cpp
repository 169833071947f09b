#include "ui/choice_buttons.h"

#include <algorithm>

#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/judgement.h"
#include "ui/panel_state.h"

namespace mirvo {

namespace {

int boxOf(HWND button) { return choiceBoxOf(GetDlgCtrlID(button)); }

// The Button procedure is kept by the panel, which outlives its buttons.
LRESULT passOn(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  const QuestionPanelState* panel = panelStateOf(GetParent(button));
  if (panel == nullptr || panel->buttonClassProc == nullptr) return DefWindowProcA(button, message, wParam, lParam);
  return CallWindowProcA(panel->buttonClassProc, button, message, wParam, lParam);
}

void judge(HWND button) {
  if (app.quiz) judgeAnswerBox(*app.quiz, GetParent(button), kAnswerBoxBase + boxOf(button));
}

// Moving between the choices of one question is choosing, not leaving it.
LRESULT onKillFocus(HWND button, WPARAM wParam, LPARAM lParam) {
  const HWND next = reinterpret_cast<HWND>(wParam);
  const bool staysInGroup = next != nullptr && GetParent(next) == GetParent(button) && boxOf(next) == boxOf(button);
  if (!staysInGroup) judge(button);
  return passOn(button, WM_KILLFOCUS, wParam, lParam);
}

// The group's one tab stop follows the focus among check boxes (a radio
// button's follows its check), so that Tab and Shift+Tab leave the group
// from any of them, and come back to the one left.
LRESULT onSetFocus(HWND button, WPARAM wParam, LPARAM lParam) {
  if ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
    const HWND panel = GetParent(button);
    const int box = boxOf(button);
    for (int c = 0; c < static_cast<int>(kMaxChoices); ++c) {
      const HWND other = GetDlgItem(panel, choiceButtonId(box, c));
      if (other == nullptr) continue;
      const LONG style = GetWindowLongA(other, GWL_STYLE);
      SetWindowLongA(other, GWL_STYLE, other == button ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
  }
  return passOn(button, WM_SETFOCUS, wParam, lParam);
}

// As an answer box: Enter judges, the page keys scroll, F2 saves.
LRESULT onKey(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case VK_RETURN:
      // The button never sees this key, as an answer box does not.
      judge(button);
      return 1;
    case VK_PRIOR:
      SendMessageA(GetParent(button), WM_VSCROLL, SB_PAGEUP, 0);
      break;
    case VK_NEXT:
      SendMessageA(GetParent(button), WM_VSCROLL, SB_PAGEDOWN, 0);
      break;
    case VK_F2:
      saveAnswerSheet(GetParent(button));
      break;
    default:
      break;
  }
  return passOn(button, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK choiceButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      return onSetFocus(button, wParam, lParam);
    case WM_KILLFOCUS:
      return onKillFocus(button, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
      return onKey(button, message, wParam, lParam);
    default:
      return passOn(button, message, wParam, lParam);
  }
}

ChoiceSet tickedChoices(HWND panel, int box, const ChoiceParts& choices) {
  ChoiceSet ticked = 0;
  for (std::size_t i = 0; i < choices.texts.size() && i < kMaxChoices; ++i) {
    if (IsDlgButtonChecked(panel, choiceButtonId(box, static_cast<int>(i))) == BST_CHECKED) {
      ticked = static_cast<ChoiceSet>(ticked | (1u << i));
    }
  }
  return ticked;
}

// Only the buttons whose state changes are told: a radio button takes the
// group's tab stop when checked and gives it up when unchecked, so a group
// where none is chosen keeps it on the first shown, where the layout put it,
// and Tab comes back into a radio group on its chosen button.
void tickChoices(HWND panel, int box, const ChoiceParts& choices, ChoiceSet chosen) {
  const std::size_t count = std::min(choices.texts.size(), kMaxChoices);
  for (std::size_t i = 0; i < count; ++i) {
    const int id = choiceButtonId(box, static_cast<int>(i));
    const UINT wanted = (chosen >> i) & 1u ? BST_CHECKED : BST_UNCHECKED;
    if (IsDlgButtonChecked(panel, id) != wanted) CheckDlgButton(panel, id, wanted);
  }
}

}  // namespace mirvo
