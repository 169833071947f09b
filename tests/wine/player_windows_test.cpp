// The main window, the header panel and the player's own resources, read
// back from real windows. The executable carries no quiz, so the process
// quiz is the demonstration quiz.

#include <gtest/gtest.h>

#include "mirvo_version.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "painted_label.h"
#include "quiz/demonstration_quiz.h"
#include "quiz/quiz_loader_win.h"
#include "quiz/quiz_paint_win.h"
#include "recorded_messages.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/header_panel.h"
#include "ui/panel_state.h"
#include "ui/player_run.h"
#include "ui/text_width.h"

namespace mirvo {
namespace {

// Tests the quiz player's main window, header panel and built-in resources by creating real
// windows and reading their classes, styles, positions, fonts, colours and files back through
// Win32 calls. The executable carries no quiz of its own, so the fixture copies the demonstration
// quiz to the heap and stores it in the shared `app` state before creating the main window, and
// each test creates the panels itself. The static helpers read dialog templates, icons, the cursor
// and the version block straight from the module. The last two tests run the whole start-up and
// shut-down path through `openQuizWindows`, `startPlayer` and `shutDownPlayer`, then reset `app`
// by hand.
HINSTANCE self() { return GetModuleHandleA(nullptr); }

std::string windowText(HWND window) {
  // Text longer than `kTextSlotSize` - 1 characters comes back cut, because `GetWindowTextA`
  // always leaves room for the terminating zero.
  char text[kTextSlotSize] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A child's rectangle in its parent's client coordinates.
RECT placeOf(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // The two corners of a RECT are passed as two POINTs, so one call converts both from screen to
  // parent client coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT clientOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

HFONT fontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)); }

// Checks left, top, width and height separately, so a failure names the value that is off.
void expectPlace(HWND window, int x, int y, int width, int height) {
  const RECT rect = placeOf(window);
  EXPECT_EQ(rect.left, x);
  EXPECT_EQ(rect.top, y);
  EXPECT_EQ(rect.right - rect.left, width);
  EXPECT_EQ(rect.bottom - rect.top, height);
}

void drainMessages() {
  MSG message;
  // Empties this thread's queue so that posted and destroy-time messages are handled before the
  // caller goes on. A WM_QUIT is dropped rather than dispatched, so a later `runMessageLoop` is
  // not ended by a stale quit.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
}

// ---- resources -------------------------------------------------------------

struct ParsedTemplate {
  // The fields hold the values read from a DLGTEMPLATE. The defaults of -1 and false are what a
  // test sees when the resource is missing.
  DWORD style = 0;
  DWORD extendedStyle = 0;
  int controls = -1;
  int x = -1, y = -1, cx = -1, cy = -1;
  bool noMenu = false, defaultClass = false, emptyCaption = false;
  int pointSize = 0;
  std::string face;
};

// Reads the fixed DLGTEMPLATE header: style at 0, extended style at 4, control count at 8, then x,
// y, cx and cy at 10 to 16. These are followed by the menu, class and caption, where a single zero
// word means none or empty.
ParsedTemplate readTemplate(int id) {
  ParsedTemplate t;
  HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
  // With no resource the defaults come back, so the expectations fail on their values instead of
  // reading through a null pointer.
  if (info == nullptr) return t;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info)));
  // Resource data is little-endian, so the low byte comes first; for example bytes 0x56 0x00 give
  // the WORD 86.
  auto word = [&](std::size_t at) { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); };
  auto dword = [&](std::size_t at) { return static_cast<DWORD>(word(at) | (word(at + 2) << 16)); };
  t.style = dword(0);
  t.extendedStyle = dword(4);
  t.controls = word(8);
  // Coordinates are signed 16-bit in the template, so they are read through `short`.
  t.x = static_cast<short>(word(10));
  t.y = static_cast<short>(word(12));
  t.cx = static_cast<short>(word(14));
  t.cy = static_cast<short>(word(16));
  std::size_t at = 18;
  t.noMenu = word(at) == 0;
  at += 2;
  t.defaultClass = word(at) == 0;
  at += 2;
  t.emptyCaption = word(at) == 0;
  at += 2;
  if (t.style & DS_SETFONT) {
    t.pointSize = word(at);
    // The face name is stored as UTF-16 up to a zero word. Each unit is narrowed to one char,
    // which holds for an ASCII name such as "MS Sans Serif".
    for (at += 2; word(at) != 0; at += 2) t.face += static_cast<char>(word(at));
  }
  return t;
}

TEST(PlayerResources, PanelTemplatesAreEmptyChildDialogs) {
  const struct {
    int id;
    DWORD style;
  } rows[] = {
      {MIRVO_QUESTION_PANEL_TEMPLATE, WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | DS_SETFONT},
      {MIRVO_HEADER_PANEL_TEMPLATE, WS_CHILD | WS_BORDER | DS_SETFONT},
  };
  // Both panel templates share everything except the style. The question panel also has both
  // scroll bars.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const ParsedTemplate t = readTemplate(row.id);
    EXPECT_EQ(t.style, row.style);
    EXPECT_EQ(t.extendedStyle, 0u);
    EXPECT_EQ(t.controls, 0);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.cx, 86);
    EXPECT_EQ(t.cy, 100);
    EXPECT_TRUE(t.noMenu);
    EXPECT_TRUE(t.defaultClass);
    EXPECT_TRUE(t.emptyCaption);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.face, "MS Sans Serif");
  }
}

// Pixels of an icon drawn on white: what is black and what is light grey.
TEST(PlayerResources, PlayAndStopIconsAreBlackShapesOnLightGrey) {
  // The canvas is cleared to white before each draw, so a transparent icon pixel would read white.
  // A grey result therefore means the icon paints that pixel grey itself.
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  constexpr COLORREF kGrey = RGB(192, 192, 192);
  const struct {
    int id;
    int x, y;
    COLORREF colour;
  } rows[] = {
      {MIRVO_PLAY_ICON, 0, 0, kGrey},    {MIRVO_PLAY_ICON, 31, 31, kGrey},  {MIRVO_PLAY_ICON, 11, 15, kBlack},
      {MIRVO_PLAY_ICON, 22, 15, kBlack}, {MIRVO_PLAY_ICON, 22, 7, kGrey},   {MIRVO_PLAY_ICON, 26, 15, kGrey},
      {MIRVO_STOP_ICON, 11, 11, kBlack}, {MIRVO_STOP_ICON, 20, 20, kBlack}, {MIRVO_STOP_ICON, 10, 10, kGrey},
      {MIRVO_STOP_ICON, 21, 21, kGrey},  {MIRVO_STOP_ICON, 0, 0, kGrey},
  };
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(dc, canvas);
  for (const auto& row : rows) {
    HICON icon = static_cast<HICON>(LoadImageA(self(), MAKEINTRESOURCEA(row.id), IMAGE_ICON, 32, 32, 0));
    // ASSERT stops the whole test on the first icon that fails to load, before `DrawIconEx` gets a
    // null handle.
    ASSERT_NE(icon, nullptr) << row.id;
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(dc, row.x, row.y), row.colour) << "icon " << row.id << " at " << row.x << "," << row.y;
    DestroyIcon(icon);
  }
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(PlayerResources, LinkCursorIsMonochromeWithItsHotSpotAtTheFingertip) {
  HCURSOR cursor = LoadCursorA(self(), MAKEINTRESOURCEA(MIRVO_LINK_CURSOR));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  // `GetIconInfo` hands out new bitmaps that the caller must delete, which the end of the test
  // does.
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 6u);
  EXPECT_EQ(info.yHotspot, 0u);
  EXPECT_EQ(info.hbmColor, nullptr);  // monochrome: the mask holds both halves
  BITMAP mask{};
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  // A monochrome cursor stores its AND mask above its XOR mask in one bitmap, so a 32 by 32 cursor
  // has a 32 by 64 mask.
  EXPECT_EQ(mask.bmHeight, 64);
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
}

// The version block says the project's version, as the version label does.
TEST(PlayerResources, VersionBlockSaysTheProjectVersion) {
  HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
  ASSERT_NE(info, nullptr);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info)));
  const DWORD size = SizeofResource(nullptr, info);
  const VS_FIXEDFILEINFO* fixed = nullptr;
  // VS_VERSIONINFO keeps its fixed part on a DWORD boundary, so the scan steps by 4 and looks for
  // the fixed-info signature 0xFEEF04BD. It never reads past the resource size.
  for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
    const auto* candidate = reinterpret_cast<const VS_FIXEDFILEINFO*>(bytes + at);
    if (candidate->dwSignature == 0xFEEF04BD) {
      fixed = candidate;
      break;
    }
  }
  ASSERT_NE(fixed, nullptr);
  // The MS DWORD holds major and minor and the LS DWORD holds patch and a zero build; for example
  // 1.2.3 gives 0x00010002 and 0x00030000.
  constexpr DWORD kMostSignificant = (MIRVO_VERSION_MAJOR << 16) | MIRVO_VERSION_MINOR;
  constexpr DWORD kLeastSignificant = MIRVO_VERSION_PATCH << 16;
  EXPECT_EQ(fixed->dwFileVersionMS, kMostSignificant);
  EXPECT_EQ(fixed->dwFileVersionLS, kLeastSignificant);
  EXPECT_EQ(fixed->dwProductVersionMS, kMostSignificant);
}

// ---- main window and header panel -----------------------------------------

// A stand-in for the question panel, so that these tests see the main
// window and the header alone.
INT_PTR CALLBACK emptyPanelProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The main window exists from SetUp onward, but the panels are made only by `createPanels`. This
// lets a test change the quiz first, as the website test does.
class PlayerWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registerMainWindowClass(self()));
    // A heap copy, so tests can edit the quiz's content without touching the demonstration quiz
    // itself.
    quiz_ = new Quiz(demonstrationQuiz());
    app.quiz = quiz_;
    app.labelBrush.reset(CreateSolidBrush(kLabelBrushColour));
    app.mainWindow = createMainWindow(self(), quiz_->content.title.c_str());
    ASSERT_NE(app.mainWindow, nullptr);
  }

  void createPanels() {
    app.headerPanel = CreateDialogParamA(self(), MAKEINTRESOURCEA(MIRVO_HEADER_PANEL_TEMPLATE), app.mainWindow,
                                         headerPanelProc, 0);
    app.questionPanel = CreateDialogParamA(self(), MAKEINTRESOURCEA(MIRVO_QUESTION_PANEL_TEMPLATE),
                                           app.mainWindow, emptyPanelProc, 0);
    ASSERT_NE(app.headerPanel, nullptr);
    ASSERT_NE(app.questionPanel, nullptr);
    ShowWindow(app.headerPanel, SW_SHOWNORMAL);
    // The header is shown first, then the main window, then the question panel.
    ShowWindow(app.mainWindow, SW_SHOWNORMAL);
    ShowWindow(app.questionPanel, SW_SHOWNORMAL);
  }

  void TearDown() override {
    // Destroying the main window also destroys its child panels. The draining that follows handles
    // their last messages before the class is unregistered.
    if (app.mainWindow != nullptr) DestroyWindow(app.mainWindow);
    drainMessages();
    UnregisterClassA(kMainWindowClass, self());
    delete quiz_;
    // Resets the shared state so the next test starts with no stale window, brush or quiz pointer.
    app = AppState{};
  }

  HWND header(int id) const { return GetDlgItem(app.headerPanel, id); }

  Quiz* quiz_ = nullptr;
};

TEST_F(PlayerWindows, ClassIsWindowsAppWithTheSystemIconAndArrow) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExA(self(), kMainWindowClass, &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(info.lpfnWndProc, &mainWindowProc);
  EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1));
  EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(info.hIcon, LoadIconA(nullptr, IDI_APPLICATION));
  // A second registration fails, and so does the start-up that needs it.
  EXPECT_FALSE(registerMainWindowClass(self()));
  EXPECT_FALSE(startPlayer(self()));
}

TEST_F(PlayerWindows, MainWindowIs544By375TitledAndCentred) {
  centreOnDesktop(app.mainWindow);
  EXPECT_EQ(windowText(app.mainWindow), "Nom du mirvo");
  // Only the WS_OVERLAPPEDWINDOW bits are compared, so other style bits the window may carry do
  // not matter.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(app.mainWindow, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  RECT own{};
  RECT desktop{};
  GetWindowRect(app.mainWindow, &own);
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(own.right - own.left, kMainWindowWidth);
  EXPECT_EQ(own.bottom - own.top, kMainWindowHeight);
  // Centring uses integer division; for example a 1024-wide desktop gives a left edge of (1024 -
  // 544) / 2 = 240.
  EXPECT_EQ(own.left, desktop.left + (desktop.right - desktop.left - kMainWindowWidth) / 2);
  EXPECT_EQ(own.top, desktop.top + (desktop.bottom - desktop.top - kMainWindowHeight) / 2);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(app.mainWindow, WM_GETICON, ICON_BIG, 0)),
            LoadIconA(nullptr, IDI_QUESTION));
}

TEST_F(PlayerWindows, VersionLabelSaysWhichVersionMadeTheQuiz) {
  HWND label = GetDlgItem(app.mainWindow, kVersionLabelId);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(windowText(label), "(BETA) R\xE9" "alis\xE9 avec la version " MIRVO_VERSION);
  EXPECT_EQ(fontOf(label), GetStockObject(DEFAULT_GUI_FONT));
  // One line, ending in "…" only where the window is too narrow for it.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE)) &
                (WS_CHILD | WS_VISIBLE | SS_TYPEMASK | SS_ELLIPSISMASK),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS));
}

TEST_F(PlayerWindows, SizeMessagesLayOutPanelsAndLabel) {
  createPanels();
  const struct {
    int width, height;
  } sizes[] = {{kMainWindowWidth, kMainWindowHeight}, {900, 600}, {300, 200}, {60, 60}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    SetWindowPos(app.mainWindow, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    const RECT client = clientOf(app.mainWindow);
    const int w = client.right;
    const int h = client.bottom;
    // The panels keep a 5-pixel left margin and are 11 narrower than the client area; for example
    // a 528 by 336 client gives a question panel of 517 by 268. Below 11 pixels the width clamps
    // to 0 instead of going negative.
    expectPlace(app.questionPanel, 5, 50, std::max(w - 11, 0), std::max(h - 68, 0));
    expectPlace(app.headerPanel, 5, 2, std::max(w - 11, 0), 49);
    // From the right edge, as wide as its text where the window has room.
    HWND label = GetDlgItem(app.mainWindow, kVersionLabelId);
    const RECT place = placeOf(label);
    EXPECT_EQ(place.right, w - 5);
    EXPECT_EQ(place.top, h - 16);
    EXPECT_EQ(place.bottom - place.top, 15);
    // The width is only required to fit the text from half the default width upward; a narrower
    // window may squeeze the label and end it with an ellipsis.
    if (w >= kMainWindowWidth / 2) EXPECT_GE(place.right - place.left, textWidth(label));
  }
}

TEST_F(PlayerWindows, MinimisingLeavesEverythingWhereItWas) {
  createPanels();
  const RECT question = placeOf(app.questionPanel);
  const RECT label = placeOf(GetDlgItem(app.mainWindow, kVersionLabelId));
  // The WM_SIZE with a 0 by 0 size and SIZE_MINIMIZED is sent by hand before minimising. The
  // layout must ignore it, or the panels would be clamped to zero size.
  SendMessageA(app.mainWindow, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
  ShowWindow(app.mainWindow, SW_MINIMIZE);
  const RECT questionAfter = placeOf(app.questionPanel);
  const RECT labelAfter = placeOf(GetDlgItem(app.mainWindow, kVersionLabelId));
  EXPECT_TRUE(EqualRect(&question, &questionAfter));
  EXPECT_TRUE(EqualRect(&label, &labelAfter));
}

TEST_F(PlayerWindows, OnlyTheVersionLabelGetsTheLabelBrush) {
  createPanels();
  HDC dc = GetDC(app.mainWindow);
  // A sentinel text colour, so the expectation below shows that the handler set black itself.
  SetTextColor(dc, RGB(1, 2, 3));
  HWND label = GetDlgItem(app.mainWindow, kVersionLabelId);
  EXPECT_EQ(SendMessageA(app.mainWindow, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(label)),
            reinterpret_cast<LRESULT>(app.labelBrush.get()));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  // For any static other than the version label the main window returns 0, leaving the colours to
  // default handling.
  EXPECT_EQ(SendMessageA(app.mainWindow, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(app.headerPanel)),
            0);
  ReleaseDC(app.mainWindow, dc);
  LOGBRUSH brush{};
  GetObjectA(app.labelBrush.get(), sizeof brush, &brush);
  EXPECT_EQ(brush.lbColor, RGB(212, 208, 200));
}

TEST_F(PlayerWindows, CloseDeletesTheClipFileAndEndsTheLoopWithoutDestroying) {
  createPanels();
  HANDLE file = CreateFileA(kCloseClipFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  PostMessageA(app.mainWindow, WM_CLOSE, 0, 0);
  // A zero return shows that WM_CLOSE ended the loop. The next check shows that it also deleted
  // the clip file, yet left the window alive.
  EXPECT_EQ(runMessageLoop(), 0);
  EXPECT_EQ(GetFileAttributesA(kCloseClipFile), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(IsWindow(app.mainWindow));
  // Closing again, with no file left, still ends the loop.
  PostMessageA(app.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(), 0);
}

struct HeaderControl {
  int id;
  const char* className;
  std::string text;
  // The listed bits must all be set. WS_BORDER is also compared exactly, so a border appears only
  // where the row asks for one.
  DWORD style;  // besides WS_CHILD | WS_VISIBLE
  int x, y, width, height;
};

TEST_F(PlayerWindows, HeaderControlsSitWhereTheyWereCreatedOrAligned) {
  createPanels();
  const RECT client = clientOf(app.headerPanel);
  const int cw = client.right;
  const HeaderControl rows[] = {
      // The demonstration quiz has no website: an empty label keeps the place.
      // Placed by their measured texts: below, x -1.
      {kLinkLabelId, "Static", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, -1, 0, 0, 18},
      {25, "Static", "Par :", 0, -1, 25, 0, 18},
      {26, "Static", "Createur mirvo", SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS, -1, 25, 0, 18},
      {27, "Button", "Sauver", 0, -1, 25, 0, 20},
      {33, "Button", "Rendre mes r\xE9sultats", 0, -1, 3, 0, 20},
      {28, "Static", "Explications du mirvo", 0, 110, 19, -1, 28},
      {29, "Static", "Nom du mirvo", SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS, 110, 3, -1, 18},
      {31, "Static", " Code :", SS_LEFTNOWORDWRAP, -1, 29, 0, 15},
      {kScoreLabelId, "Static", " 0 / 7", SS_CENTER, 10, 1, 80, 20},
      {kCodeBoxId, "Edit", "", ES_READONLY, 47, 29, 50, 16},
      {120, "Static", "", WS_BORDER, 0, 26, 100, 1},
      {121, "Static", "", WS_BORDER, 100, 0, 1, 50},
      {122, "Static", "", WS_BORDER, -1, 0, 1, 50},
  };
  for (const HeaderControl& row : rows) {
    SCOPED_TRACE(row.id);
    HWND control = header(row.id);
    ASSERT_NE(control, nullptr);
    char className[32] = {};
    GetClassNameA(control, className, sizeof className);
    // Class names are compared without case, since the system may report a built-in class name in
    // a different case from the name used to create it.
    EXPECT_STRCASEEQ(className, row.className);
    EXPECT_EQ(windowText(control), row.text);
    const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | row.style), WS_CHILD | WS_VISIBLE | row.style);
    EXPECT_EQ(style & WS_BORDER, row.style & WS_BORDER);
    // No header control takes part in tab navigation.
    EXPECT_EQ(style & WS_TABSTOP, 0u);
    const RECT place = placeOf(control);
    if (row.x >= 0) EXPECT_EQ(place.left, row.x);
    EXPECT_EQ(place.top, row.y);
    if (row.width > 0) EXPECT_EQ(place.right - place.left, row.width);
    EXPECT_EQ(place.bottom - place.top, row.height);
  }
}

// The link is the quiz's website, "&" and all, and takes clicks; without
// one the label is empty and lets the mouse through (no hand, no click).
TEST_F(PlayerWindows, HeaderLinkIsTheQuizsWebsiteOrNothing) {
  const struct {
    const char* website;
    bool takesClicks;
  } rows[] = {{"http://a.fr/?a&b", true}, {"", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.website);
    // The website is set before the panels are created, because the header reads it when it builds
    // the link.
    quiz_->content.answerOptions.website = row.website;
    createPanels();
    HWND link = header(kLinkLabelId);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(windowText(link), row.website);
    const auto style = static_cast<DWORD>(GetWindowLongA(link, GWL_STYLE));
    EXPECT_EQ((style & SS_NOTIFY) != 0, row.takesClicks);
    if (row.takesClicks) testing::expectPaintsAsWritten(link);
    // Each row destroys its own panels while the main window stays, so the next row creates a
    // fresh header with the new website.
    DestroyWindow(app.questionPanel);
    DestroyWindow(app.headerPanel);
    drainMessages();
  }
}

// The quiz maker's texts show "&" as written; the player's own labels are
// not the maker's and keep the Static's reading.
TEST_F(PlayerWindows, HeaderShowsTheMakersAmpersandsAsWritten) {
  quiz_->content.title = "Fleurs & couleurs";
  quiz_->content.creator = "Lou & Mo";
  quiz_->content.quizExplanation = "Nommez & classez";
  createPanels();
  // Ids 26, 28 and 29 are the creator, explanation and title labels, the three texts set just
  // above.
  for (int id : {26, 28, 29}) {
    SCOPED_TRACE(id);
    testing::expectPaintsAsWritten(header(id));
  }
}

// From the right edge: the website above "Par :" and the creator, the
// separator, the two buttons one above the other, then the title and the
// explanation up to the buttons; no text cut where the header has room.
TEST_F(PlayerWindows, HeaderRightGroupFollowsTheRightEdge) {
  createPanels();
  for (int panelWidth : {533, 800, 1200}) {
    SCOPED_TRACE(panelWidth);
    // Only the header panel is resized; the main window keeps its size, so these checks cover the
    // panel's own layout.
    SetWindowPos(app.headerPanel, nullptr, 0, 0, panelWidth, 49, SWP_NOMOVE | SWP_NOZORDER);
    const int cw = clientOf(app.headerPanel).right;
    const auto placed = [this](int id) { return placeOf(header(id)); };
    EXPECT_EQ(placed(kLinkLabelId).right, cw - 6);
    EXPECT_EQ(placed(26).right, cw - 6);
    EXPECT_EQ(placed(25).right, placed(26).left);
    EXPECT_EQ(placed(25).left, placed(kLinkLabelId).left);
    // The layout from the right edge runs: the link and creator end 6 pixels in; "Par :" sits just
    // left of the creator and starts where the link starts; separator 122 lies 6 pixels left of
    // them. The two buttons share edges and end before the separator, and the explanation ends 6
    // pixels before the buttons.
    EXPECT_EQ(placed(122).left, placed(kLinkLabelId).left - 6);
    EXPECT_EQ(placed(27).left, placed(33).left);
    EXPECT_EQ(placed(27).right, placed(33).right);
    EXPECT_LT(placed(33).right, placed(122).left);
    EXPECT_EQ(placed(28).right, placed(33).left - 6);
    EXPECT_EQ(placed(29).left, 110);
    // Text fitting is only required from 800 pixels up; at 533 the texts may be cut.
    if (panelWidth < 800) continue;
    for (const int id : {25, 26, 27, 29, 33}) {
      SCOPED_TRACE(id);
      EXPECT_GE(placed(id).right - placed(id).left, textWidth(header(id)));
    }
  }
}

TEST_F(PlayerWindows, HeaderFontsAndLinkCursor) {
  createPanels();
  HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
  for (int id : {25, 26, 27, 28, 31, kCodeBoxId}) EXPECT_EQ(fontOf(header(id)), gui) << id;
  // A WM_GETFONT reply of null means the control draws with the system font.
  EXPECT_EQ(fontOf(header(29)), nullptr) << "the title keeps the system font";
  EXPECT_EQ(fontOf(header(kScoreLabelId)), quiz_->paint.scoreFont.get());

  LOGFONTA link{};
  ASSERT_EQ(GetObjectA(fontOf(header(kLinkLabelId)), sizeof link, &link), static_cast<int>(sizeof link));
  EXPECT_EQ(link.lfHeight, -13);
  EXPECT_EQ(link.lfWeight, 400);
  EXPECT_TRUE(link.lfUnderline);
  // The link font has an empty face name, so font mapping picks the face; the height and weight
  // are fixed, and it is underlined.
  EXPECT_STREQ(link.lfFaceName, "");

  // The cursor is read from the link's window class, so it applies to the whole class and not only
  // to this one control.
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(header(kLinkLabelId), GCLP_HCURSOR)),
            LoadCursorA(self(), MAKEINTRESOURCEA(MIRVO_LINK_CURSOR)));
}

TEST_F(PlayerWindows, HeaderPaintsItsLabelsOnItsOwnBlue) {
  createPanels();
  HDC dc = GetDC(app.headerPanel);
  // Before each query the mode and text colour are reset to known values, so the results
  // afterwards reflect only this control's handling.
  auto colourFor = [&](HWND control) {
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(1, 2, 3));
    return reinterpret_cast<HBRUSH>(SendMessageA(app.headerPanel, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(control)));
  };
  // WM_CTLCOLORDLG returns the brush the panel paints its own background with; the statics are
  // then compared against it.
  HBRUSH panelBrush = reinterpret_cast<HBRUSH>(
      SendMessageA(app.headerPanel, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(app.headerPanel)));
  ASSERT_NE(panelBrush, nullptr);
  LOGBRUSH info{};
  GetObjectA(panelBrush, sizeof info, &info);
  EXPECT_EQ(info.lbColor, 16744576u);

  EXPECT_EQ(colourFor(header(kLinkLabelId)), panelBrush);
  // Only the link gets its own text colour. The other labels keep the sentinel colour but still
  // draw transparently on the panel's brush.
  EXPECT_EQ(GetTextColor(dc), 16724530u);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  for (int id : {25, 26, 28, 29, 31, kScoreLabelId, kCodeBoxId}) {
    EXPECT_EQ(colourFor(header(id)), panelBrush) << id;
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3)) << id;
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << id;
  }
  // The separators are left to the dialog's default colours.
  for (int id : {120, 121, 122}) EXPECT_NE(colourFor(header(id)), panelBrush) << id;
  ReleaseDC(app.headerPanel, dc);

  DestroyWindow(app.headerPanel);
  // A zero object type means the handle no longer names a GDI object, so destroying the panel
  // deleted its brush.
  EXPECT_EQ(GetObjectType(panelBrush), 0u) << "the panel brush goes with the panel";
}

// ---- A window that fits its content.

struct FitCase {
  const char* name;
  QuizType type;
  int questions;
  int answers;
  RevealMode reveal;
  WindowSize window;
};

QuizContent fitQuiz(const FitCase& c) {
  QuizContent content;
  content.title = c.name;
  content.type = c.type;
  content.answersPerQuestion = c.answers;
  content.revealMode = c.reveal;
  // Each question gets answer "a", a second answer "b" only when two answers are asked for, and
  // the question text "q".
  for (int i = 0; i < c.questions; ++i) content.questions.push_back({"a", c.answers == 2 ? "b" : "", "q", "", ""});
  content.answerOptions.window = c.window;
  return content;
}

RECT workArea() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// The whole start-up of a quiz filled in code, up to the shown window.
TEST(PlayerFitWindow, OpensLargeEnoughForItsContentWithinTheWorkArea) {
  const FitCase cases[] = {
      {"text layout", QuizType::Text, 20, 1, RevealMode::None, WindowSize::Fit},
      {"grid of three rows", QuizType::Picture, 9, 2, RevealMode::ExplanationText, WindowSize::Fit},
      {"grid, one answer", QuizType::Picture, 3, 1, RevealMode::None, WindowSize::Fit},
      {"taller than the screen", QuizType::Text, 96, 1, RevealMode::None, WindowSize::Fit},
      {"fixed", QuizType::Text, 20, 1, RevealMode::None, WindowSize::Fixed},
  };
  const RECT work = workArea();
  // The cases need a wide work area; on a smaller screen the size checks below would not hold, so
  // the test stops here.
  ASSERT_GT(work.right - work.left, 1000) << "the screen is too small for this test";
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case registers the class, fills `app` and opens the windows itself, then undoes all of
    // it at the end of the loop.
    ASSERT_TRUE(registerMainWindowClass(self()));
    app.labelBrush.reset(CreateSolidBrush(kLabelBrushColour));
    app.quiz = new Quiz(fitQuiz(c));
    openQuizWindows(self());
    ASSERT_NE(app.questionPanel, nullptr);
    const QuestionPanelState* state = panelStateOf(app.questionPanel);
    ASSERT_NE(state, nullptr);
    const PanelSize content = state->content;
    RECT own{};
    GetWindowRect(app.mainWindow, &own);
    const RECT panel = clientOf(app.questionPanel);
    if (c.window == WindowSize::Fixed) {
      EXPECT_EQ(own.right - own.left, kMainWindowWidth);
      EXPECT_EQ(own.bottom - own.top, kMainWindowHeight);
      // A fixed window keeps the default size even though the content is wider than the panel.
      EXPECT_LT(panel.right, content.width) << "the fixed window hides the answer boxes";
    } else {
      // Within the work area, centred in it.
      EXPECT_GE(own.left, work.left);
      EXPECT_GE(own.top, work.top);
      EXPECT_LE(own.right, work.right);
      EXPECT_LE(own.bottom, work.bottom);
      // The gaps on opposite sides may differ by one pixel, because an odd remainder cannot be
      // split evenly.
      EXPECT_LE(std::abs((own.left - work.left) - (work.right - own.right)), 1);
      EXPECT_LE(std::abs((own.top - work.top) - (work.bottom - own.bottom)), 1);
      EXPECT_GE(own.right - own.left, kMainWindowWidth);
      EXPECT_GE(own.bottom - own.top, kMainWindowHeight);
      // The whole width, and the whole height where the screen has room.
      EXPECT_EQ(panel.right, content.width);
      // Leaving 200 pixels for the window frame, the header and the version label, content that
      // fits gets a panel at least as tall as the content but no taller than the larger of content
      // and default height. Otherwise the window fills the work area's height and the panel stays
      // shorter than the content.
      if (content.height + 200 < work.bottom - work.top) {
        EXPECT_GE(panel.bottom, content.height);
        EXPECT_LE(panel.bottom, std::max<int>(content.height, kMainWindowHeight));
      } else {
        EXPECT_EQ(own.bottom - own.top, work.bottom - work.top);
        EXPECT_LT(panel.bottom, content.height);
      }
      // The last box of the first row lies inside the panel.
      const int lastOfRow = c.type == QuizType::Text ? 1 : 3 * c.answers;
      RECT box{};
      GetWindowRect(GetDlgItem(app.questionPanel, kAnswerBoxBase + lastOfRow), &box);
      MapWindowPoints(HWND_DESKTOP, app.questionPanel, reinterpret_cast<POINT*>(&box), 2);
      EXPECT_LE(box.right, panel.right);
      EXPECT_GT(box.left, 0);
    }
    HWND mainWindow = app.mainWindow;
    shutDownPlayer();
    // The main window is saved before `shutDownPlayer` and destroyed afterward, so the test can
    // still reach its handle.
    DestroyWindow(mainWindow);
    drainMessages();
    UnregisterClassA(kMainWindowClass, self());
    app = AppState{};
  }
}

std::string fileStart(const std::string& name, std::size_t length) {
  // Reads at most `length` bytes and returns fewer if the file is shorter. It returns "(no file)"
  // when the file cannot be opened, so a missing file shows up in the failure message.
  std::string bytes(length, '\0');
  FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return "(no file)";
  bytes.resize(std::fread(bytes.data(), 1, length, f));
  std::fclose(f);
  return bytes;
}

// The whole start-up with the real question panel, then "Sauver" and a close,
// each of which writes the answer sheet.
TEST(PlayerStartUp, ShowsTheDemonstrationQuizSavesAndShutsDownInOrder) {
  const std::string sheet = answerSheetName();
  // An old sheet is deleted first so that a leftover file cannot pass the checks below.
  DeleteFileA(sheet.c_str());
  testing::MessageRecorder recorder;
  ASSERT_TRUE(startPlayer(self()));
  ASSERT_NE(app.quiz, nullptr);
  EXPECT_EQ(app.quiz->headerPanel, app.headerPanel);
  EXPECT_EQ(windowText(app.mainWindow), "Nom du mirvo");
  EXPECT_TRUE(IsWindowVisible(app.mainWindow));
  EXPECT_TRUE(IsWindowVisible(app.headerPanel));
  EXPECT_TRUE(IsWindowVisible(app.questionPanel));
  EXPECT_EQ(GetParent(app.headerPanel), app.mainWindow);
  EXPECT_EQ(GetParent(app.questionPanel), app.mainWindow);
  const int w = clientOf(app.mainWindow).right;
  expectPlace(app.headerPanel, 5, 2, w - 11, 49);
  expectPlace(app.questionPanel, 5, 50, w - 11, clientOf(app.mainWindow).bottom - 68);
  // Start-up must leave the message recorder empty.
  EXPECT_TRUE(recorder.messages().empty());

  SetDlgItemTextA(app.questionPanel, kAnswerBoxBase + 1, "Goku");
  HWND save = GetDlgItem(app.headerPanel, 27);
  // The click is delivered as the WM_COMMAND the button would send its parent, so no mouse input
  // is needed.
  SendMessageA(app.headerPanel, WM_COMMAND, MAKEWPARAM(27, BN_CLICKED), reinterpret_cast<LPARAM>(save));
  EXPECT_EQ(fileStart(sheet, 6), "Goku\r\n") << "Sauver writes the sheet";
  // The sheet is deleted between the two writes, so the check after the close shows that closing
  // wrote it again.
  DeleteFileA(sheet.c_str());

  PostMessageA(app.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(), 0);
  EXPECT_EQ(fileStart(sheet, 6), "Goku\r\n") << "closing writes the sheet";
  DeleteFileA(sheet.c_str());
  HWND headerPanel = app.headerPanel;
  HWND mainWindow = app.mainWindow;
  shutDownPlayer();
  // `shutDownPlayer` destroys the header panel and clears `app.quiz`, but the main window is still
  // destroyed by hand.
  EXPECT_FALSE(IsWindow(headerPanel));
  EXPECT_EQ(app.quiz, nullptr);
  DestroyWindow(mainWindow);
  drainMessages();
  UnregisterClassA(kMainWindowClass, self());
  app = AppState{};
}

}  // namespace
}  // namespace mirvo
