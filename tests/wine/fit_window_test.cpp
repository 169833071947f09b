// A quiz that asks its window to fit its content, opened whole on a
// 1366 x 768 screen (MIRVO_SCREEN, tests/wine/CMakeLists.txt), the commonest
// school laptop: no scroll bar where everything shows, the vertical one where
// it cannot, and no text of the header or the footer cut short without a sign.

#include <gtest/gtest.h>

#include <string>

#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "ui/app_state.h"
#include "ui/panel_state.h"
#include "ui/player_run.h"

namespace mirvo {
namespace {

HINSTANCE self() { return GetModuleHandleA(nullptr); }

void drainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
}

RECT clientOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

// What a scroll bar shows, read both from the window's style and from the
// bar itself, which must agree.
struct Bars {
  bool vertical = false;
  bool horizontal = false;
};

bool shown(HWND window, LONG object, DWORD styleBit) {
  const bool styled = (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & styleBit) != 0;
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  const bool visible = GetScrollBarInfo(window, object, &info) && (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
  EXPECT_EQ(styled, visible) << "the style and the bar disagree";
  return styled;
}

Bars barsOf(HWND window) { return {shown(window, OBJID_VSCROLL, WS_VSCROLL), shown(window, OBJID_HSCROLL, WS_HSCROLL)}; }

// ---- The quizzes.

QuizContent quizOf(QuizType type, int questions, int answers) {
  QuizContent content;
  content.title = "Les capitales d'Europe";
  content.creator = "Mme Lef\xE8vre, coll\xE8ge Jean Moulin";
  content.quizExplanation = "Tapez le nom de chaque capitale.";
  content.answerOptions.website = "https://college-jean-moulin.example.fr/quiz";
  content.type = type;
  content.answersPerQuestion = answers;
  content.revealMode = RevealMode::None;
  for (int i = 0; i < questions; ++i) {
    QuestionContent question;
    question.answer1 = "Paris";
    if (answers == 2) question.answer2 = "France";
    question.questionText = "q";
    content.questions.push_back(question);
  }
  content.answerOptions.window = WindowSize::Fit;
  return content;
}

class FitWindow : public ::testing::Test {
 protected:
  void open(const QuizContent& content) {
    ASSERT_TRUE(registerMainWindowClass(self()));
    app.labelBrush.reset(CreateSolidBrush(kLabelBrushColour));
    app.quiz = new Quiz(content);
    openQuizWindows(self());
    ASSERT_NE(app.questionPanel, nullptr);
    drainMessages();
  }

  void TearDown() override {
    HWND mainWindow = app.mainWindow;
    shutDownPlayer();
    if (mainWindow != nullptr) DestroyWindow(mainWindow);
    drainMessages();
    UnregisterClassA(kMainWindowClass, self());
    app = AppState{};
  }

  PanelSize content() const {
    const QuestionPanelState* state = panelStateOf(app.questionPanel);
    return state != nullptr ? state->content : PanelSize{};
  }

  void resizeTo(int width, int height) {
    SetWindowPos(app.mainWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    drainMessages();
  }
};

TEST_F(FitWindow, TheScreenIsTheLaptopsOne) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

// Twelve questions fit the screen: no bar anywhere. Forty do not: the panel
// keeps its vertical bar, ranged to the last question and paged by the
// height it shows, and no horizontal one, the content being as narrow as the
// twelve's.
TEST_F(FitWindow, ShowsAScrollBarOnlyWhereTheContentCannotFit) {
  const struct {
    const char* name;
    QuizType type;
    int questions;
    int answers;
    bool vertical;
  } cases[] = {
      {"12 questions", QuizType::Text, 12, 1, false},
      {"12 questions of two answers", QuizType::Text, 12, 2, false},
      {"40 questions", QuizType::Text, 40, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(quizOf(c.type, c.questions, c.answers));
    const PanelSize size = content();
    const RECT panel = clientOf(app.questionPanel);
    const Bars bars = barsOf(app.questionPanel);
    EXPECT_EQ(bars.vertical, c.vertical);
    EXPECT_FALSE(bars.horizontal);
    const Bars frame = barsOf(app.mainWindow);
    EXPECT_FALSE(frame.vertical);
    EXPECT_FALSE(frame.horizontal);
    // Whatever the bars, the whole width shows; the height too where it can.
    EXPECT_GE(panel.right, size.width);
    if (c.vertical) {
      EXPECT_LT(panel.bottom, size.height);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      ASSERT_TRUE(GetScrollInfo(app.questionPanel, SB_VERT, &info));
      EXPECT_EQ(info.nMax, size.height - 2);
      EXPECT_EQ(static_cast<int>(info.nPage), panel.bottom - 1);
    } else {
      EXPECT_GE(panel.bottom, size.height);
    }
    TearDown();
  }
}

// Made smaller by hand, the window scrolls; given its fitted size back, it
// drops the bars again instead of keeping them for their own sake.
TEST_F(FitWindow, BarsComeWithASmallerWindowAndGoWithTheFittedSize) {
  open(quizOf(QuizType::Text, 12, 1));
  RECT fitted{};
  GetWindowRect(app.mainWindow, &fitted);
  const int width = fitted.right - fitted.left;
  const int height = fitted.bottom - fitted.top;
  resizeTo(width, height - 120);
  EXPECT_TRUE(barsOf(app.questionPanel).vertical);
  resizeTo(width - 200, height);
  EXPECT_TRUE(barsOf(app.questionPanel).horizontal);
  resizeTo(width, height);
  const Bars bars = barsOf(app.questionPanel);
  EXPECT_FALSE(bars.vertical);
  EXPECT_FALSE(bars.horizontal);
}

// ---- The header's and the footer's texts.

std::string textOf(HWND control) {
  char text[512] = {};
  GetWindowTextA(control, text, sizeof text);
  return text;
}

// The text's size in the control's own font, as it draws it: a control
// without a font draws in the system font.
SIZE drawnSize(HWND control, UINT format, int width) {
  const std::string text = textOf(control);
  HDC dc = GetDC(control);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  RECT rect{0, 0, width, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {rect.right, rect.bottom};
}

enum class Drawn { OneLine, Wrapped, OnAButton };

struct Label {
  HWND (*parent)();
  int id;
  Drawn drawn;
};

HWND header() { return app.headerPanel; }
HWND mainWindow() { return app.mainWindow; }

// A button's face loses its frame on each side.
constexpr int kButtonFrame = 2;

const Label kLabels[] = {
    {header, 29, Drawn::OneLine},            // title
    {header, 28, Drawn::Wrapped},            // explanation
    {header, kLinkLabelId, Drawn::OneLine},  // website
    {header, 25, Drawn::OneLine},            // "Par :"
    {header, 26, Drawn::OneLine},            // creator
    {header, 27, Drawn::OnAButton},          // "Sauver"
    {header, 33, Drawn::OnAButton},          // "Rendre mes résultats"
    {header, 31, Drawn::OneLine},            // " Code :"
    {header, kScoreLabelId, Drawn::OneLine}, // score
    {mainWindow, kVersionLabelId, Drawn::OneLine},
};

// Whole where it has room: its text as drawn fits its client area. Where it
// has not, it ends in "…": one line, with the end ellipsis.
void expectWholeOrMarked(const Label& label, bool hasRoom) {
  HWND control = GetDlgItem(label.parent(), label.id);
  ASSERT_NE(control, nullptr) << label.id;
  SCOPED_TRACE(textOf(control));
  const RECT client = clientOf(control);
  const int frame = label.drawn == Drawn::OnAButton ? kButtonFrame : 0;
  const UINT format = label.drawn == Drawn::Wrapped ? DT_WORDBREAK : DT_SINGLELINE;
  const SIZE text = drawnSize(control, format, client.right - 2 * frame);
  // One line is as wide as its text (a large font's cell may pass the label's
  // foot, where digits and capitals draw nothing); wrapped lines as many as
  // fit its height.
  const bool whole = label.drawn == Drawn::Wrapped ? text.cy <= client.bottom : text.cx + 2 * frame <= client.right;
  if (hasRoom) {
    EXPECT_TRUE(whole) << "text " << text.cx << " x " << text.cy << " in " << client.right << " x " << client.bottom;
  } else if (!whole) {
    const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFTNOWORDWRAP)) << "cut, not one line";
    EXPECT_EQ(style & SS_ELLIPSISMASK, static_cast<DWORD>(SS_ENDELLIPSIS)) << "cut without a sign";
  }
}

TEST_F(FitWindow, NoTextOfTheHeaderOrFooterIsCutAtTheFittedSize) {
  open(quizOf(QuizType::Text, 12, 1));
  for (const Label& label : kLabels) {
    SCOPED_TRACE(label.id);
    expectWholeOrMarked(label, true);
  }
}

// Narrower than its content, the window cannot show every text: the
// one-line texts it cuts end in "…", and the buttons stay whole. The
// explanation wraps onto its two lines and shows what they hold.
TEST_F(FitWindow, ANarrowWindowEndsWhatItCutsInAnEllipsis) {
  open(quizOf(QuizType::Text, 12, 1));
  for (const int width : {kMainWindowWidth, 420}) {
    SCOPED_TRACE(width);
    resizeTo(width, kMainWindowHeight);
    for (const Label& label : kLabels) {
      if (label.drawn == Drawn::Wrapped) continue;
      SCOPED_TRACE(label.id);
      expectWholeOrMarked(label, label.drawn == Drawn::OnAButton);
    }
  }
}

}  // namespace
}  // namespace mirvo
