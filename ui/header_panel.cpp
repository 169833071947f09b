#include "ui/header_panel.h"

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <memory>

#include "appearance/palette.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/hand_in.h"
#include "ui/text_width.h"
#include "ui/window_state.h"

namespace mirvo {

namespace {

constexpr int kByLabelId = 25;
constexpr int kCreatorLabelId = 26;
constexpr int kSaveButtonId = 27;
constexpr int kExplanationLabelId = 28;
constexpr int kTitleLabelId = 29;
constexpr int kCodeLabelId = 31;
constexpr int kCodeBoxLeft = 47;
constexpr int kScoreSeparatorId = 120;
constexpr int kLeftSeparatorId = 121;
constexpr int kRightSeparatorId = 122;
constexpr int kHandInButtonId = 33;
// Labels of the header painted on the panel colour.
constexpr int kFirstPaintedId = 20;
constexpr int kLastPaintedId = 32;

constexpr COLORREF kPanelColour = colourRef(kHeaderColour);
constexpr COLORREF kLinkTextColour = colourRef(kLinkColour);

// What the panel owns besides its controls.
struct HeaderPanelState {
  ScopedBrush brush;
  ScopedFont linkFont;
};
constexpr char kHeaderStateProperty[] = "mirvo.headerPanel";

HeaderPanelState* stateOf(HWND panel) { return windowState<HeaderPanelState>(panel, kHeaderStateProperty); }

HWND createControl(HWND panel, const char* className, const char* text, DWORD style, int id, int x, int y,
                   int width, int height) {
  return CreateWindowExA(0, className, text, style, x, y, width, height, panel,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// Whether a control repaints at once for its change, or waits for the next paint.
constexpr bool kRepaintNow = true;
constexpr bool kRepaintLater = false;

void setFont(HWND control, HGDIOBJ font, bool repaint) {
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), repaint ? TRUE : FALSE);
}

void setGuiFont(HWND control) { setFont(control, GetStockObject(DEFAULT_GUI_FONT), kRepaintNow); }

// Underlined, three quarters of the label's height, the system's face.
HFONT createLinkFont(HWND link) {
  RECT client{};
  GetClientRect(link, &client);
  LOGFONTA font{};
  font.lfHeight = -((client.bottom - client.top) * 3 / 4);
  font.lfWeight = 400;
  font.lfUnderline = TRUE;
  return CreateFontIndirectA(&font);
}

BOOL onInitDialog(HWND panel) {
  const Quiz* quiz = app.quiz;
  HeaderPanelState* state = attachWindowState(panel, kHeaderStateProperty, std::make_unique<HeaderPanelState>());
  if (state == nullptr) return TRUE;  // no room for a window property: nothing to draw with

  constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE;
  // The quiz maker's texts show "&" as written, not as a shortcut's mark.
  constexpr DWORD kMakersLabel = kLabel | SS_NOPREFIX;
  // A one-line text the window is too narrow for ends in "…", never cut
  // short without a sign.
  constexpr DWORD kOneLine = kMakersLabel | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS;
  // The quiz's website, as its maker gave it. No word wrap, like the code
  // label: a wrapped address shows only its tail. Without a website the
  // label stays, empty, so that the header keeps its layout, but it takes no
  // click (no SS_NOTIFY): nothing to open, no hand.
  const char* website = quiz != nullptr ? quiz->content.answerOptions.website.c_str() : "";
  const DWORD linkStyle = *website != '\0' ? kOneLine | SS_NOTIFY : kOneLine;
  HWND link = createControl(panel, "Static", website, linkStyle, kLinkLabelId, 736, 5, 115, 18);
  state->linkFont.reset(createLinkFont(link));
  setFont(link, state->linkFont.get(), kRepaintLater);
  // The class cursor of every Static: only the link (SS_NOTIFY) takes the
  // mouse, the other labels let it through to the window beneath.
  SetClassLongPtrA(link, GCLP_HCURSOR,
                   reinterpret_cast<LONG_PTR>(LoadCursorA(GetModuleHandleA(nullptr),
                                                          MAKEINTRESOURCEA(MIRVO_LINK_CURSOR))));

  setGuiFont(createControl(panel, "Static", "Par :", kLabel, kByLabelId, 736, 25, 27, 18));
  setGuiFont(createControl(panel, "Static", quiz != nullptr ? quiz->content.creator.c_str() : "", kOneLine,
                           kCreatorLabelId, 763, 25, 85, 18));
  setGuiFont(createControl(panel, "button", "Sauver", kLabel, kSaveButtonId, 666, 25, 55, 18));
  setGuiFont(createControl(panel, "button", "Rendre mes r\xE9sultats", kLabel, kHandInButtonId, 666, 3,
                           55, 18));
  setGuiFont(createControl(panel, "Static", quiz != nullptr ? quiz->content.quizExplanation.c_str() : "", kMakersLabel,
                           kExplanationLabelId, 110, 19, 490, 27));
  // The title keeps the system font so that it stands out.
  createControl(panel, "Static", quiz != nullptr ? quiz->content.title.c_str() : "", kOneLine, kTitleLabelId, 110, 3,
                220, 18);
  // Wine's GUI font is wider than the one this 36-pixel label was sized for: word wrap would then break at the
  // leading blank and show nothing at all, and 36 pixels cut the colon. As wide as its measured text, it ends
  // where the code box begins.
  HWND codeLabel = createControl(panel, "Static", " Code :", kLabel | SS_LEFTNOWORDWRAP, kCodeLabelId, 10, 29, 36, 15);
  setGuiFont(codeLabel);
  const int codeWidth = std::max(36, textWidth(codeLabel));
  SetWindowPos(codeLabel, nullptr, std::max(kCodeBoxLeft - 1 - codeWidth, 0), 29, codeWidth, 15,
               SWP_NOZORDER | SWP_NOACTIVATE);

  const std::string score = " 0 / " + std::to_string(quiz != nullptr ? quiz->questionCount() : 0);
  HWND scoreLabel = createControl(panel, "Static", score.c_str(), kLabel | SS_CENTER, kScoreLabelId, 10, 1, 80, 20);
  if (quiz != nullptr) setFont(scoreLabel, quiz->paint.scoreFont.get(), kRepaintLater);

  setGuiFont(createControl(panel, "edit", "", kLabel | ES_READONLY, kCodeBoxId, kCodeBoxLeft, 29, 50, 16));

  createControl(panel, "Static", "", kLabel | WS_BORDER, kScoreSeparatorId, 0, 26, 100, 1);
  createControl(panel, "Static", "", kLabel | WS_BORDER, kLeftSeparatorId, 100, 0, 1, 50);
  createControl(panel, "Static", "", kLabel | WS_BORDER, kRightSeparatorId, 730, 0, 1, 50);

  state->brush.reset(CreateSolidBrush(kPanelColour));
  return TRUE;
}

void place(HWND panel, int id, int x, int y, int width, int height, bool repaint) {
  HWND control = GetDlgItem(panel, id);
  SetWindowPos(control, HWND_TOP, x, y, std::max(width, 0), height, SWP_NOOWNERZORDER | SWP_NOACTIVATE);
  if (repaint) InvalidateRect(control, nullptr, FALSE);
}

// From the right edge: the website above the creator, as wide as their
// texts (measured) but leaving the explanation room; a separator; the two
// buttons, as wide as the wider of their words; then the title and the
// explanation from x 110 up to the buttons. What a narrow window cannot
// show whole ends in "…".
constexpr int kEdge = 6;
constexpr int kGap = 3;
constexpr int kTextLeft = 110;
constexpr int kLeastExplanation = 150;
constexpr int kLeastRightGroup = 115;
constexpr int kButtonPadding = 16;

void onSize(HWND panel) {
  RECT client{};
  GetClientRect(panel, &client);
  const int cw = client.right;
  const auto widthOf = [panel](int id) { return textWidth(GetDlgItem(panel, id)); };
  const int byWidth = widthOf(kByLabelId) + kGap;
  const int buttons =
      std::max(widthOf(kHandInButtonId), widthOf(kSaveButtonId)) + kButtonPadding;
  const int wanted = std::max({widthOf(kLinkLabelId), byWidth + widthOf(kCreatorLabelId), kLeastRightGroup}) + kGap;
  // The title comes first: the website and the creator take what it leaves.
  const int title = widthOf(kTitleLabelId) + kGap;
  const int room = cw - kEdge - (kTextLeft + std::max(kLeastExplanation, title) + 2 * kEdge + buttons + 2 * kEdge);
  const int right = std::max(std::min(wanted, room), kLeastRightGroup);
  const int rightLeft = cw - kEdge - right;
  place(panel, kLinkLabelId, rightLeft, 0, right, 18, kRepaintNow);
  place(panel, kByLabelId, rightLeft, 25, byWidth, 18, kRepaintLater);
  place(panel, kCreatorLabelId, rightLeft + byWidth, 25, right - byWidth, 18, kRepaintNow);
  place(panel, kRightSeparatorId, rightLeft - kEdge, 0, 1, 50, kRepaintNow);
  const int buttonsLeft = rightLeft - 2 * kEdge - buttons;
  place(panel, kHandInButtonId, buttonsLeft, 3, buttons, 20, kRepaintNow);
  place(panel, kSaveButtonId, buttonsLeft, 25, buttons, 20, kRepaintNow);
  const int textWidthLeft = buttonsLeft - kEdge - kTextLeft;
  place(panel, kTitleLabelId, kTextLeft, 3, std::min(title, textWidthLeft), 18, kRepaintNow);
  place(panel, kExplanationLabelId, kTextLeft, 19, textWidthLeft, 28, kRepaintNow);
}

void onCommand(WPARAM wParam) {
  // Whole wParam: a click on the link, not a double-click (STN_DBLCLK).
  // The website was checked as an http or https address when it was read.
  if (wParam == kLinkLabelId && app.quiz != nullptr && !app.quiz->content.answerOptions.website.empty()) {
    ShellExecuteA(nullptr, "open", app.quiz->content.answerOptions.website.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  } else if (wParam == MAKEWPARAM(kSaveButtonId, BN_CLICKED)) {
    saveAnswerSheet(app.questionPanel);
  } else if (wParam == MAKEWPARAM(kHandInButtonId, BN_CLICKED)) {
    handInResults(app.mainWindow);
  }
}

INT_PTR onCtlColorStatic(HWND panel, HDC dc, HWND control) {
  const HeaderPanelState* state = stateOf(panel);
  if (state == nullptr) return 0;
  const int id = GetDlgCtrlID(control);
  if (id == kLinkLabelId) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLinkTextColour);
    return reinterpret_cast<INT_PTR>(state->brush.get());
  }
  if (id >= kFirstPaintedId && id <= kLastPaintedId) {
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(state->brush.get());
  }
  return 0;
}

INT_PTR onCtlColorDlg(HWND panel) {
  const HeaderPanelState* state = stateOf(panel);
  return state != nullptr ? reinterpret_cast<INT_PTR>(state->brush.get()) : 0;
}

// Last message of the panel: its controls are gone, so the font and the
// brush they were drawn with can go too.
void onNcDestroy(HWND panel) {
  detachWindowState<HeaderPanelState>(panel, kHeaderStateProperty);
}

}  // namespace

INT_PTR CALLBACK headerPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(panel);
    case WM_SIZE:
      onSize(panel);
      return FALSE;
    case WM_COMMAND:
      onCommand(wParam);
      return FALSE;
    case WM_CTLCOLORDLG:
      return onCtlColorDlg(panel);
    case WM_CTLCOLORSTATIC:
      return onCtlColorStatic(panel, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_NCDESTROY:
      onNcDestroy(panel);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace mirvo
