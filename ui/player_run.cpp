#include "ui/player_run.h"

#include <algorithm>

#include "appearance/panel_layout.h"
#include "media/media_host_win.h"
#include "quiz/quiz_loader_win.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/answer_box.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/hand_in.h"
#include "ui/header_panel.h"
#include "ui/panel_state.h"
#include "ui/question_panel.h"
#include "ui/text_width.h"

namespace mirvo {

namespace {

constexpr int kPanelLeft = 5;
constexpr int kHeaderTop = 2;
constexpr int kHeaderHeight = 49;
constexpr int kQuestionTop = 50;
constexpr int kPanelWidthMargin = 11;
constexpr int kQuestionHeightMargin = 68;  // leaves room for the version label
constexpr int kVersionRightMargin = 5;
constexpr int kVersionBottomOffset = 16;

HWND versionLabel(HWND window) { return GetDlgItem(window, kVersionLabelId); }

LRESULT onCreate(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  HWND label = CreateWindowExA(0, "Static", kVersionText, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS, 725,
                               client.bottom - kVersionBottomOffset, 130, 15, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kVersionLabelId)),
                               GetModuleHandleA(nullptr), nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_QUESTION)));
  return 0;
}

// No minimum size is enforced: a tiny window gives empty panels, never
// negative sizes.
int questionPanelHeight(int clientHeight) { return std::max(clientHeight - kQuestionHeightMargin, 0); }

LRESULT onSize(HWND window, WPARAM kind) {
  if (kind == SIZE_MINIMIZED) return 0;
  RECT client{};
  GetClientRect(window, &client);
  const int w = client.right;
  const int h = client.bottom;
  const int panelWidth = std::max(w - kPanelWidthMargin, 0);
  if (app.questionPanel != nullptr) {
    SetWindowPos(app.questionPanel, nullptr, kPanelLeft, kQuestionTop, panelWidth, questionPanelHeight(h),
                 SWP_NOZORDER);
  }
  if (app.headerPanel != nullptr) {
    SetWindowPos(app.headerPanel, nullptr, kPanelLeft, kHeaderTop, panelWidth, kHeaderHeight, SWP_NOZORDER);
  }
  // As wide as its text, from the right edge; "…" only in a window too
  // narrow for it.
  const int versionWidth = std::min(textWidth(versionLabel(window)) + 2, std::max(w - kVersionRightMargin, 0));
  SetWindowPos(versionLabel(window), HWND_TOP, w - kVersionRightMargin - versionWidth, h - kVersionBottomOffset,
               versionWidth, 15, SWP_NOOWNERZORDER | SWP_NOACTIVATE);
  return 0;
}

// Closing saves and ends the loop; the window itself stays until shutdown.
LRESULT onClose() {
  saveAnswerSheet(app.questionPanel, SheetSave::Closing);
  DeleteFileA(kCloseClipFile);
  PostQuitMessage(0);
  return 0;
}

LRESULT onCtlColorStatic(HDC dc, HWND control) {
  if (GetWindowLongA(control, GWL_ID) != kVersionLabelId) return 0;
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(app.labelBrush.get());
}

LRESULT onMouseWheel(WPARAM wParam, LPARAM lParam) {
  translateWheel(app.questionPanel, wParam, lParam);
  return 0;
}

HWND createPanel(HINSTANCE instance, HWND parent, int templateId, DLGPROC procedure, LPARAM initParam = 0) {
  return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), parent, procedure, initParam);
}

// Messages by which a player may reach any box: keys and clicks (a click on
// a scroll bar too), not a pointer that merely moves.
bool reachesAnyBox(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST) ||
         (message >= WM_NCLBUTTONDOWN && message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return onCreate(window);
    case WM_SIZE:
      return onSize(window, wParam);
    case WM_CLOSE:
      return onClose();
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_CTLCOLORSTATIC:
      return onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MOUSEWHEEL:
      return onMouseWheel(wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool registerMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = mainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
  windowClass.lpszClassName = kMainWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

HWND createMainWindow(HINSTANCE instance, const char* title) {
  return CreateWindowExA(0, kMainWindowClass, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         kMainWindowWidth, kMainWindowHeight, nullptr, nullptr, instance, nullptr);
}

void centreOnDesktop(HWND window) {
  RECT desktop{};
  RECT own{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(window, &own);
  const int x = desktop.left + ((desktop.right - desktop.left) - (own.right - own.left)) / 2;
  const int y = desktop.top + ((desktop.bottom - desktop.top) - (own.bottom - own.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

namespace {

PanelRect workAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
  }
  const RECT& r = monitor.rcWork;
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void fitToContent(HWND window, HWND questionPanel) {
  const QuestionPanelState* state = panelStateOf(questionPanel);
  if (state == nullptr) return;
  // What surrounds the content: the window's frame and caption, the margins
  // of its client area (header, version label) and the panel's border. A
  // scroll bar is added only where the content cannot fit the work area:
  // elsewhere the panel shows none.
  RECT frame{};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  RECT panelOuter{};
  RECT panelClient{};
  GetWindowRect(questionPanel, &panelOuter);
  GetClientRect(questionPanel, &panelClient);
  const LONG panelStyle = GetWindowLongA(questionPanel, GWL_STYLE);
  const int verticalBar = GetSystemMetrics(SM_CXVSCROLL);
  const int horizontalBar = GetSystemMetrics(SM_CYHSCROLL);
  const PixelSize bare{
      (frame.right - frame.left) + kPanelWidthMargin + (panelOuter.right - panelOuter.left) - panelClient.right -
          ((panelStyle & WS_VSCROLL) != 0 ? verticalBar : 0),
      (frame.bottom - frame.top) + kQuestionHeightMargin + (panelOuter.bottom - panelOuter.top) - panelClient.bottom -
          ((panelStyle & WS_HSCROLL) != 0 ? horizontalBar : 0)};
  const PixelSize content{state->content.width, state->content.height};
  const PanelRect work = workAreaOf(window);
  // Twice: a bar one way may take the room that made the other unneeded.
  PixelSize surround = bare;
  for (int pass = 0; pass < 2; ++pass) {
    const bool tall = content.height + surround.height > work.height;
    const bool wide = content.width + surround.width > work.width;
    surround = {bare.width + (tall ? verticalBar : 0), bare.height + (wide ? horizontalBar : 0)};
  }
  const PanelRect place = fittedWindowRect(content, surround, {kMainWindowWidth, kMainWindowHeight}, work);
  SetWindowPos(window, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool startPlayer(HINSTANCE instance) {
  if (!registerMainWindowClass(instance)) return false;
  app.labelBrush.reset(CreateSolidBrush(kLabelBrushColour));
  app.started = isoNow();
  app.quiz = new Quiz(loadQuizContent());
  prepareMediaHost(app.media, *app.quiz);
  openQuizWindows(instance);
  return true;
}

void openQuizWindows(HINSTANCE instance) {
  app.mainWindow = createMainWindow(instance, app.quiz->content.title.c_str());
  centreOnDesktop(app.mainWindow);
  const bool fits = app.quiz->content.answerOptions.window == WindowSize::Fit;

  // The header must exist, and be known to the quiz, before the question
  // panel: laying out the questions already writes the score into it.
  app.headerPanel = createPanel(instance, app.mainWindow, MIRVO_HEADER_PANEL_TEMPLATE, headerPanelProc);
  ShowWindow(app.headerPanel, SW_SHOWNORMAL);
  app.quiz->headerPanel = app.headerPanel;
  // Only the rows of the first screen are created before the window shows;
  // the panel's height once placed bounds that screen, and a window that
  // fits its content may grow to the work area's height.
  RECT client{};
  GetClientRect(app.mainWindow, &client);
  const int firstScreen = fits ? workAreaOf(app.mainWindow).height : questionPanelHeight(client.bottom);
  app.questionPanel = createPanel(instance, app.mainWindow, MIRVO_QUESTION_PANEL_TEMPLATE, questionPanelProc,
                                  std::max(firstScreen, 1));
  if (fits) fitToContent(app.mainWindow, app.questionPanel);

  // The first WM_SIZE, sent by this ShowWindow, places both panels.
  ShowWindow(app.mainWindow, SW_SHOWNORMAL);
  ShowWindow(app.questionPanel, SW_SHOWNORMAL);
}

int runMessageLoop() {
  MSG message{};
  // GetMessageA gives -1 on error: stop rather than spin on a message that
  // was never filled in.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab, F1, F2, a click or a scroll finds every row in place.
    if (reachesAnyBox(message.message)) finishQuestionRows(app.questionPanel);
    if (IsDialogMessageA(app.questionPanel, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

// The one way out: media first lets go of its clips, then the main window
// goes with both panels (their WM_DESTROY frees pictures and the play
// model), then what the media host holds, then the document.
void shutDownPlayer() {
  if (app.quiz != nullptr) cleanUpMedia(app.media, *app.quiz);
  if (app.mainWindow != nullptr) DestroyWindow(app.mainWindow);
  app.mainWindow = nullptr;
  app.headerPanel = nullptr;
  app.questionPanel = nullptr;
  releaseMediaHost(app.media);
  app.labelBrush.reset();
  delete app.quiz;
  app.quiz = nullptr;
}

int runPlayer(HINSTANCE instance) {
  if (!startPlayer(instance)) return 0;
  const int exitCode = runMessageLoop();
  shutDownPlayer();
  return exitCode;
}

}  // namespace mirvo
