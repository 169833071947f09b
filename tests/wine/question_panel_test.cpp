// Real question panels, made from the player's own template 1001, built for
// quizzes filled in code and read back control by control. The pictures come
// from tests/wine/test_pictures.rc.
#include "ui/question_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "appearance/panel_layout.h"
#include "appearance/picture_fit.h"
#include "media/media_host_win.h"
#include "painted_label.h"
#include "picture_pump.h"
#include "quiz/quiz_paint_win.h"
#include "quiz_spec.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/panel_state.h"

namespace mirvo {

// Lets gtest print a PanelRect as {x, y, w x h} in failure messages; it is found by
// argument-dependent lookup because it sits in the type's namespace.
void PrintTo(const PanelRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

void PrintTo(const FittedSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

namespace {

using testing::QuizSpec;

// Each test builds one panel from the dialog template under a hidden owner and reads its controls
// back through Win32 queries. Geometry is in the panel's client coordinates, so it moves when the
// panel scrolls.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 1200 x 900 popup that is never shown unless a test shows it; every panel is created as its
    // child.
    owner_ = CreateWindowExA(0, "Static", "owner", WS_POPUP, 0, 0, 1200, 900, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    // A fatal failure in SetUp skips the test body, so no test runs without an owner.
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override {
    // The panel goes before the quiz: its answer boxes use the quiz's answer font, and app.quiz is
    // cleared before the quiz it points at is freed.
    if (panel_ != nullptr) DestroyWindow(panel_);
    DestroyWindow(owner_);
    app.quiz = nullptr;
    quiz_.reset();
    if (wroteSheet_) std::remove(answerSheetName().c_str());
  }

  // The sheet the next panel restores; removed again after the test.
  void writeSheet(const char* text) {
    // Binary mode keeps the text's \r\n line ends exactly as written; wroteSheet_ makes TearDown
    // delete the file.
    FILE* file = std::fopen(answerSheetName().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
    wroteSheet_ = true;
  }

  Quiz& made(const QuizSpec& spec) {
    // Replacing quiz_ frees the previous quiz, so a loop that builds several panels must destroy
    // each panel before building the next.
    quiz_ = std::make_unique<Quiz>(spec.content());
    app.quiz = quiz_.get();
    return *quiz_;
  }
  HFONT answerFont() const { return quiz_->paint.answerFont.get(); }

  // made runs first so app.quiz already points at the new quiz when the dialog is created with
  // questionPanelProc.
  HWND build(const QuizSpec& spec) {
    made(spec);
    panel_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MIRVO_QUESTION_PANEL_TEMPLATE), owner_,
                                questionPanelProc, 0);
    return panel_;
  }

  // The layout without the media player, as a media quiz gets it once its
  // player exists.
  HWND buildWithoutMedia(const QuizSpec& spec) {
    Quiz& quiz = made(spec);
    // With no dialog procedure, the controls come only from the explicit layoutQuestions call
    // below.
    panel_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MIRVO_QUESTION_PANEL_TEMPLATE), owner_,
                                nullptr, 0);
    if (panel_ != nullptr) layoutQuestions(quiz, panel_);
    return panel_;
  }

  HWND item(int id) const { return GetDlgItem(panel_, id); }
  PanelSize content() const {
    const QuestionPanelState* state = panelStateOf(panel_);
    // An empty size when the panel holds no state, so a failed build reads as zero content rather
    // than crashing.
    return state != nullptr ? state->content : PanelSize{};
  }

  PanelRect rectOf(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    // GetWindowRect gives screen coordinates; mapping the RECT as two POINTs converts both corners
    // into the panel's client coordinates.
    MapWindowPoints(HWND_DESKTOP, panel_, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  PanelRect rectOf(int id) const { return rectOf(item(id)); }

  std::string textOf(HWND control) const {
    // Texts longer than kTextSlotSize are cut off by GetWindowTextA.
    char text[kTextSlotSize] = {};
    GetWindowTextA(control, text, sizeof text);
    return text;
  }
  std::string textOf(int id) const { return textOf(item(id)); }

  DWORD styleOf(int id) const { return static_cast<DWORD>(GetWindowLongA(item(id), GWL_STYLE)); }
  HFONT fontOf(HWND control) const { return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)); }
  HFONT fontOf(int id) const { return fontOf(item(id)); }

  std::string classOf(int id) const {
    char name[64] = {};
    GetClassNameA(item(id), name, sizeof name);
    return name;
  }

  // Controls sharing one identifier, top to bottom, then left to right.
  std::vector<HWND> allWithId(int id) const {
    std::vector<HWND> found;
    // Only direct children are walked, in z order, which need not match reading order; the sort
    // puts them top to bottom, then left to right.
    for (HWND c = GetWindow(panel_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(c) == id) found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [this](HWND a, HWND b) {
      const PanelRect ra = rectOf(a), rb = rectOf(b);
      return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
    return found;
  }

  int childCount() const {
    int count = 0;
    // Counts direct children only.
    for (HWND c = GetWindow(panel_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) ++count;
    return count;
  }

  FittedSize imageSize(int id) const {
    // STM_GETIMAGE returns the bitmap the static control shows; {0, 0} means none is set or the
    // handle no longer names a bitmap.
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(item(id), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {};
    return {info.bmWidth, info.bmHeight};
  }

  SCROLLINFO scrollInfo(int bar) const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_ALL fetches range, page and position at once.
    info.fMask = SIF_ALL;
    GetScrollInfo(panel_, bar, &info);
    return info;
  }

  bool barDisabled(LONG object) const {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(panel_, object, &info);
    // rgstate[0] describes the whole bar, so STATE_SYSTEM_UNAVAILABLE there means the bar is
    // disabled.
    return (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
  }

  std::unique_ptr<Quiz> quiz_;
  HWND owner_ = nullptr;
  HWND panel_ = nullptr;
  bool wroteSheet_ = false;
};

constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFramedLabel = kVisibleChild | WS_BORDER | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX;
// The Edit control trades WS_BORDER for its own frame, so the style read
// back is compared without it.
constexpr DWORD kAnswerBox = kVisibleChild | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
// Stock objects are shared handles, so a control using the default GUI font compares equal to this
// one.
const HFONT kGuiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

// Sets only the four header fields; records are added separately, and a count above the records
// repeats the last record.
void fillQuiz(QuizSpec& quiz, QuizType type, int count, int answers, RevealMode reveal) {
  quiz.type = type;
  quiz.questionCount = count;
  quiz.answersPerQuestion = answers;
  quiz.revealMode = reveal;
}

// ---- Text layout.

TEST_F(PanelTest, TextRowsFollowTheTable) {
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Text, 10, 1, RevealMode::None);
  quiz.addQuestion("Paris", "", "Capitale de la France ?");
  quiz.addQuestion("Rome", "", "Ville \xE9ternelle \xE0 100 %d ?");  // no format is applied
  quiz.addQuestion("Oslo", "", "Derni\xE8re question");
  ASSERT_NE(build(quiz), nullptr);
  ASSERT_NE(answerFont(), nullptr);

  const std::vector<HWND> numbers = allWithId(kNumberLabelId);
  const std::vector<HWND> questions = allWithId(kQuestionLabelId);
  ASSERT_EQ(numbers.size(), 10u);
  ASSERT_EQ(questions.size(), 10u);
  const char* expectedText[] = {"Capitale de la France ?", "Ville \xE9ternelle \xE0 100 %d ?",
                                "Derni\xE8re question"};
  for (int i = 1; i <= 10; ++i) {
    // Rows start at 5 and step by 25: row 1 at 5, row 10 at 230.
    const int y = 5 + 25 * (i - 1);
    SCOPED_TRACE(i);
    char number[8];
    std::snprintf(number, sizeof number, "%d.", i);
    EXPECT_EQ(textOf(numbers[i - 1]), number);
    // The number sits 2 px below its row's top, 17 px tall, ending 5 px left of the question label
    // at 50.
    EXPECT_EQ(rectOf(numbers[i - 1]), (PanelRect{26, y + 2, 19, 17}));
    EXPECT_EQ(fontOf(numbers[i - 1]), nullptr);
    // Questions beyond the three records repeat the last one.
    EXPECT_EQ(textOf(questions[i - 1]), expectedText[std::min(i, 3) - 1]);
    EXPECT_EQ(rectOf(questions[i - 1]), (PanelRect{50, y, 550, 20}));
    EXPECT_EQ(fontOf(questions[i - 1]), kGuiFont);
    EXPECT_EQ(rectOf(kAnswerBoxBase + i), (PanelRect{610, y, 100, 20}));
    EXPECT_EQ(classOf(kAnswerBoxBase + i), "Edit");
    EXPECT_EQ(styleOf(kAnswerBoxBase + i) & ~WS_BORDER, kAnswerBox);
    EXPECT_EQ(fontOf(kAnswerBoxBase + i), answerFont());
    EXPECT_EQ(textOf(kAnswerBoxBase + i), "");
    EXPECT_EQ(rectOf(kResultLabelBase + i), (PanelRect{720, y, 100, 20}));
    EXPECT_EQ(textOf(kResultLabelBase + i), "?");
    EXPECT_EQ(styleOf(kResultLabelBase + i), kFramedLabel);
    EXPECT_EQ(fontOf(kResultLabelBase + i), nullptr);
  }
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(numbers[0], GWL_STYLE)), kVisibleChild | SS_RIGHT);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(questions[0], GWL_STYLE)), kFramedLabel);
  // Ten rows of four controls each: number, question, answer box and result label.
  EXPECT_EQ(childCount(), 40);
  // 850 is 30 past the result labels' right edge at 720 + 100 = 820.
  EXPECT_EQ(content().width, 850);
  // 255 is the last row's top 230, plus its height of 20, plus 5.
  EXPECT_EQ(content().height, 255);
  // Every box went through the subclassing, which kept the Edit procedure.
  EXPECT_NE(panelStateOf(panel_)->editClassProc, nullptr);
}

TEST_F(PanelTest, TextQuizWithTwoAnswersStillHasOneBoxPerQuestion) {
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Text, 2, 2, RevealMode::ExplanationText);
  quiz.addQuestion("a", "b", "Q1");
  quiz.addQuestion("c", "d", "Q2");
  ASSERT_NE(build(quiz), nullptr);
  // Boxes 4001 and 4002 exist and 4003 does not: the text layout keeps one box per question even
  // when the quiz has two answers per question.
  EXPECT_NE(item(4001), nullptr);
  EXPECT_NE(item(4002), nullptr);
  // The second box keeps the text layout's 25 px step: 5 + 25 = 30.
  EXPECT_EQ(rectOf(4002).y, 30);
  EXPECT_EQ(item(4003), nullptr);
  EXPECT_EQ(item(kExplanationLabelBase + 1), nullptr);  // the text layout has none
  // Two answers widen the content to 910 against 850 for one; the height 55 is 30 + 20 + 5.
  EXPECT_EQ(content().width, 910);
  EXPECT_EQ(content().height, 55);
}

TEST_F(PanelTest, MissingRecordsNeverStopTheLayout) {
  struct Case {
    QuizType type;
    int count;
    bool withRecord;
    int lastBox;
  };
  const Case cases[] = {
      {QuizType::Text, 3, false, 4003},     // a description that failed to unpack
      {QuizType::Picture, 2, false, 4002},
      {QuizType::Text, 200, true, 4096},    // capped at the 96 questions a quiz can hold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    QuizSpec quiz;
    fillQuiz(quiz, c.type, c.count, 1, RevealMode::None);
    if (c.withRecord) quiz.addQuestion("x", "", "seule");
    ASSERT_NE(build(quiz), nullptr);
    EXPECT_NE(item(c.lastBox), nullptr);
    EXPECT_EQ(item(c.lastBox + 1), nullptr);
    if (c.type == QuizType::Text) {
      // With no records every question is empty, so the last label is ""; with one record it
      // repeats "seule".
      EXPECT_EQ(textOf(allWithId(kQuestionLabelId).back()), c.withRecord ? "seule" : "");
    }
    // Destroyed inside the loop because TearDown only destroys the last panel.
    DestroyWindow(panel_);
    panel_ = nullptr;
  }
}

TEST_F(PanelTest, NoQuestionsLaysOutNothingAndDisablesBothBars) {
  const int answers[] = {1, 2};
  for (int a : answers) {
    SCOPED_TRACE(a);
    QuizSpec quiz;
    fillQuiz(quiz, QuizType::Picture, 0, a, RevealMode::None);
    ASSERT_NE(build(quiz), nullptr);
    EXPECT_EQ(childCount(), 0);
    // With no rows there is no height, yet the width is still 80 for two answers and 20 for one.
    EXPECT_EQ(content().width, a == 2 ? 80 : 20);
    EXPECT_EQ(content().height, 0);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 0);
    EXPECT_EQ(scrollInfo(SB_VERT).nPos, 0);
    // With nothing to scroll, both bars are disabled and left at position 0.
    EXPECT_TRUE(barDisabled(OBJID_HSCROLL));
    EXPECT_TRUE(barDisabled(OBJID_VSCROLL));
    DestroyWindow(panel_);
    panel_ = nullptr;
  }
}

// ---- Picture grid. Pictures 401 (450 x 156), 402 (180 x 135), no 403,
// 404 (600 x 400), 405 (210 x 262), 406 (180 x 349), 407 (a BMP, 100 x 50),
// 408 (a JPEG header of 300 x 200 and no picture), 409 (a GIF of 50 x 40 on
// a screen of 120 x 90), 410 (no picture at all); answer picture 10402
// (180 x 349).

struct PictureCell {
  // The question number whose picture box is checked.
  int question;
  PanelRect box;
  FittedSize image;  // {0, 0}: none
};

TEST_F(PanelTest, OneAnswerPictureGridMeasuresRowsAndCentresPictures) {
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Picture, 4, 1, RevealMode::AnswerPicture);
  ASSERT_NE(build(quiz), nullptr);
  // Pictures are decoded as the panel's messages run, so the images are read only after pumping.
  ASSERT_TRUE(pumpUntilPicturesIn(panel_));

  // Row 1 is as tall as 402 fitted (195); row 2 as 405 (260), measured
  // although question 5 does not exist.
  const PictureCell cells[] = {
      {1, {46, 57, 260, 90}, {260, 90}},
      {2, {336, 5, 260, 195}, {260, 195}},
      {3, {626, 5, 260, 195}, {}},  // missing: an empty frame of the row's height
      {4, {46, 313, 260, 173}, {260, 173}},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.question);
    const int id = kPictureBoxBase + c.question;
    // Picture 1 (450 x 156) fits a 260 wide cell as 260 x 90 and is centred in row 1's height of
    // 195: y = 5 + (195 - 90) / 2 = 57. Columns step by 290, a 260 cell plus 30.
    EXPECT_EQ(rectOf(id), c.box);
    EXPECT_EQ(imageSize(id), c.image);
    EXPECT_EQ(styleOf(id), kVisibleChild | WS_BORDER | SS_BITMAP | SS_CENTERIMAGE);
  }
  // Answers sit 10 below their row: 5 + 195 + 10 = 210; row 2 starts 60 lower at 270, and 270 +
  // 260 + 10 = 540.
  const int answerTops[] = {210, 210, 210, 540};
  const int xs[] = {46, 336, 626, 46};
  const std::vector<HWND> numbers = allWithId(kNumberLabelId);
  ASSERT_EQ(numbers.size(), 4u);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const int x = xs[i - 1], y = answerTops[i - 1];
    // The number label ends 1 px left of the cell, 27 px wide, 2 px below the answer's top.
    EXPECT_EQ(rectOf(numbers[i - 1]), (PanelRect{x - 28, y + 2, 27, 17}));
    EXPECT_EQ(textOf(numbers[i - 1]), std::to_string(i) + ".");
    EXPECT_EQ(rectOf(kAnswerBoxBase + i), (PanelRect{x, y, 260, 20}));
    EXPECT_EQ(styleOf(kAnswerBoxBase + i) & ~WS_BORDER, kAnswerBox);
    EXPECT_EQ(fontOf(kAnswerBoxBase + i), answerFont());
    // The result label starts 19 px below the box, overlapping its 20 px height by one pixel.
    EXPECT_EQ(rectOf(kResultLabelBase + i), (PanelRect{x, y + 19, 260, 20}));
    EXPECT_EQ(textOf(kResultLabelBase + i), "?");
    EXPECT_EQ(fontOf(kResultLabelBase + i), nullptr);
  }
  EXPECT_TRUE(allWithId(kColumnLabelId).empty());
  EXPECT_EQ(item(kExplanationLabelBase + 1), nullptr);
  EXPECT_EQ(item(kAnswerBoxBase + 5), nullptr);
  EXPECT_EQ(content().width, 910);
  // 600 is the last answers' top 540 plus 60.
  EXPECT_EQ(content().height, 600);
}

// The rows are measured from the pictures' headers; a picture whose header
// says nothing is decoded by the layout, the others once the panel's
// messages run, into boxes that are already in place.
TEST_F(PanelTest, PictureBoxesHaveTheirFinalPlaceBeforeThePicturesComeIn) {
  struct Cell {
    int question;
    PanelRect boxBefore;
    FittedSize imageBefore;
    PanelRect boxAfter;
    FittedSize imageAfter;
  };
  const Cell cells[] = {
      {1, {46, 57, 260, 90}, {}, {46, 57, 260, 90}, {260, 90}},
      {2, {336, 5, 260, 195}, {}, {336, 5, 260, 195}, {260, 195}},
      {3, {626, 5, 260, 195}, {}, {626, 5, 260, 195}, {}},
      {4, {46, 313, 260, 173}, {}, {46, 313, 260, 173}, {260, 173}},
      {5, {362, 270, 208, 260}, {}, {362, 270, 208, 260}, {208, 260}},
      {6, {689, 270, 134, 260}, {}, {689, 270, 134, 260}, {134, 260}},
      {7, {46, 639, 260, 130}, {260, 130}, {46, 639, 260, 130}, {260, 130}},  // decoded by the layout
      // Sized by its header, then no picture: the empty frame of the row.
      {8, {336, 617, 260, 173}, {}, {336, 600, 260, 208}, {}},
      {9, {626, 600, 260, 208}, {}, {626, 600, 260, 208}, {260, 208}},  // the first image, not the screen
  };
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Picture, 9, 1, RevealMode::None);
  ASSERT_NE(build(quiz), nullptr);
  // Right after the build, decoding is still waiting for the panel's messages.
  EXPECT_TRUE(picturesPending(panel_));
  for (const auto& c : cells) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(rectOf(kPictureBoxBase + c.question), c.boxBefore);
    EXPECT_EQ(imageSize(kPictureBoxBase + c.question), c.imageBefore);
  }
  // Row 3 starts at 540 + 60 = 600 and is 208 tall, the height of picture 9 fitted (50 x 40 scaled
  // to 260 x 208), so its answers sit at 600 + 208 + 10 = 818 and the content ends at 818 + 60 =
  // 878.
  EXPECT_EQ(rectOf(kAnswerBoxBase + 7), (PanelRect{46, 818, 260, 20}));
  EXPECT_EQ(content().height, 878);

  // A box moved by the decode keeps the distance the panel scrolled it.
  ShowWindow(owner_, SW_SHOWNA);
  // SW_SHOWNA shows both windows without activating them.
  ShowWindow(panel_, SW_SHOWNA);
  const PanelRect answerBefore = rectOf(kAnswerBoxBase + 1);
  SendMessageA(panel_, WM_VSCROLL, SB_LINEDOWN, 0);
  // The line scroll moves the content up, so scrolled is negative.
  const int scrolled = rectOf(kAnswerBoxBase + 1).y - answerBefore.y;
  ASSERT_NE(scrolled, 0);

  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  for (const auto& c : cells) {
    SCOPED_TRACE(c.question);
    PanelRect expected = c.boxAfter;
    // Every box, including box 8 resized after its empty decode, is expected shifted by the same
    // scroll distance.
    expected.y += scrolled;
    EXPECT_EQ(rectOf(kPictureBoxBase + c.question), expected);
    EXPECT_EQ(imageSize(kPictureBoxBase + c.question), c.imageAfter);
  }
}

TEST_F(PanelTest, ARevealedAnswerPictureIsNotOverwrittenByTheQuestionPicture) {
  // The sheet leaves box 1 empty and answers box 2 with "lune", question 2's right answer.
  writeSheet("\r\nlune\r\n");
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Picture, 2, 1, RevealMode::AnswerPicture);
  quiz.addQuestion("soleil", "", "");
  quiz.addQuestion("lune", "", "");
  HWND panel = build(quiz);
  ASSERT_NE(panel, nullptr);
  // The right answer reveals answer picture 10402 (180 x 349), fitted to 134 x 260, during the
  // build itself.
  ASSERT_EQ(textOf(kResultLabelBase + 2), "BRAVO");
  const auto answerPicture =
      reinterpret_cast<HBITMAP>(SendMessageA(item(kPictureBoxBase + 2), STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_EQ(imageSize(kPictureBoxBase + 2), (FittedSize{134, 260}));

  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  // After pumping, the same bitmap handle is still shown, so decoding question 2's picture did not
  // replace it.
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(item(kPictureBoxBase + 2), STM_GETIMAGE, IMAGE_BITMAP, 0)),
            answerPicture);
  EXPECT_EQ(imageSize(kPictureBoxBase + 2), (FittedSize{134, 260}));
  EXPECT_EQ(rectOf(kPictureBoxBase + 2), (PanelRect{336, 5, 260, 195}));  // the question picture's place
  EXPECT_EQ(imageSize(kPictureBoxBase + 1), (FittedSize{260, 90}));
}

TEST_F(PanelTest, PicturesGoWithTheirPanel) {
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Picture, 2, 1, RevealMode::None);
  ASSERT_NE(build(quiz), nullptr);
  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  auto shown = reinterpret_cast<HBITMAP>(SendMessageA(item(kPictureBoxBase + 1), STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  ASSERT_NE(GetObjectA(shown, sizeof info, &info), 0);
  DestroyWindow(panel_);
  panel_ = nullptr;
  // GetObjectA returning 0 shows the bitmap was deleted along with the panel that showed it.
  EXPECT_EQ(GetObjectA(shown, sizeof info, &info), 0);
}

TEST_F(PanelTest, TwoAnswerPictureGridWithColumnAndExplanationLabels) {
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Picture, 4, 2, RevealMode::ExplanationText);
  // The literal is split so the hex escape stops at E9; written as one literal, \xE9e would read
  // as the single escape \xE9E.
  quiz.columnLabel1 = "Ann\xE9" "e";
  quiz.columnLabel2 = "R\xE9" "alisateur";
  ASSERT_NE(build(quiz), nullptr);

  // Two answers move the cells 60 px right, to 106, leaving room for the column labels; row 2
  // starts at 350 here, so picture 4 is centred at 350 + 43 = 393.
  EXPECT_EQ(rectOf(kPictureBoxBase + 1), (PanelRect{106, 57, 260, 90}));
  EXPECT_EQ(rectOf(kPictureBoxBase + 4), (PanelRect{106, 393, 260, 173}));
  struct Cell {
    int question, x, y;
  };
  const Cell cells[] = {{1, 106, 210}, {2, 396, 210}, {3, 686, 210}, {4, 106, 620}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.question);
    for (int j = 1; j <= 2; ++j) {
      // Boxes are numbered across a question's answers: question 3, answer 2 gives k = 2 * 2 + 2 =
      // 6.
      const int k = 2 * (c.question - 1) + j;
      const int y = c.y + 19 * (j - 1);
      // A 201 px box and a 60 px result label at +200 share one pixel and together fill the 260
      // cell.
      EXPECT_EQ(rectOf(kAnswerBoxBase + k), (PanelRect{c.x, y, 201, 20})) << j;
      EXPECT_EQ(fontOf(kAnswerBoxBase + k), answerFont());
      EXPECT_EQ(rectOf(kResultLabelBase + k), (PanelRect{c.x + 200, y, 60, 20})) << j;
      EXPECT_EQ(styleOf(kResultLabelBase + k), kFramedLabel);
      EXPECT_EQ(fontOf(kResultLabelBase + k), kGuiFont);
      EXPECT_EQ(textOf(kResultLabelBase + k), "?");
    }
    const int explanation = kExplanationLabelBase + c.question;
    // The explanation sits 46 below the first answer, under both answer rows, and is 65 tall.
    EXPECT_EQ(rectOf(explanation), (PanelRect{c.x, c.y + 46, 260, 65}));
    EXPECT_EQ(styleOf(explanation), kVisibleChild | SS_CENTER | SS_NOPREFIX);
    EXPECT_EQ(fontOf(explanation), kGuiFont);
    EXPECT_EQ(textOf(explanation), "");
  }
  // Two column labels left of each row's first cell, level with its answers.
  const std::vector<HWND> columns = allWithId(kColumnLabelId);
  ASSERT_EQ(columns.size(), 4u);
  // Each row's two labels start 2 px below its first answer and are 20 apart: 212 and 232 for row
  // 1, 622 and 642 for row 2.
  const PanelRect columnRects[] = {{3, 212, 95, 20}, {3, 232, 95, 20}, {3, 622, 95, 20}, {3, 642, 95, 20}};
  for (std::size_t n = 0; n < columns.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(rectOf(columns[n]), columnRects[n]);
    EXPECT_EQ(textOf(columns[n]), n % 2 == 0 ? "Ann\xE9" "e" : "R\xE9" "alisateur");
    EXPECT_EQ(fontOf(columns[n]), kGuiFont);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(columns[n], GWL_STYLE)), kVisibleChild | SS_NOPREFIX);
  }
  EXPECT_EQ(item(kAnswerBoxBase + 9), nullptr);
  // 760 is the last answers' top 620 plus 140, room for the second answer row and the explanation.
  EXPECT_EQ(content().width, 970);
  EXPECT_EQ(content().height, 760);
}

// Question texts, column labels and revealed explanations show "&" as the
// quiz maker wrote it.
TEST_F(PanelTest, MakersTextsShowTheirAmpersandsAsWritten) {
  // The sheet answers both boxes of question 1, and the test expects that question's explanation
  // to be showing.
  writeSheet("Rose\r\nRouge\r\n");
  const struct {
    QuizType type;
    int answers;
    RevealMode reveal;
  } layouts[] = {{QuizType::Text, 1, RevealMode::None}, {QuizType::Picture, 2, RevealMode::ExplanationText}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(static_cast<int>(layout.type));
    QuizSpec quiz;
    fillQuiz(quiz, layout.type, 1, layout.answers, layout.reveal);
    quiz.columnLabel1 = "Fleur & tige";
    quiz.columnLabel2 = "Couleur & ton";
    quiz.addQuestion("Rose", "Rouge", "Fleurs & couleurs", "Rose & rouge");
    ASSERT_NE(build(quiz), nullptr);
    // The text layout checks its question labels; the picture layout checks its column labels and
    // the revealed explanation.
    std::vector<HWND> labels = allWithId(layout.type == QuizType::Text ? kQuestionLabelId : kColumnLabelId);
    if (layout.type != QuizType::Text) {
      ASSERT_EQ(textOf(kExplanationLabelBase + 1), "Rose & rouge");
      labels.push_back(item(kExplanationLabelBase + 1));
    }
    ASSERT_FALSE(labels.empty());
    // Each label is checked by how it paints, not only by its text, so an "&" turned into an
    // underline prefix would fail.
    for (HWND label : labels) testing::expectPaintsAsWritten(label);
    DestroyWindow(panel_);
    panel_ = nullptr;
  }
}

TEST_F(PanelTest, MediaCellsHaveButtonsBeforeTheirAnswers) {
  struct Case {
    QuizType type;
    int answerTop;
  };
  const Case cases[] = {{QuizType::Audio, 5}, {QuizType::Video, 215}};
  // What the media player's creation loads before the layout.
  app.media.playIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MIRVO_PLAY_ICON));
  // Both icons go into app.media, the place the layout reads them from.
  app.media.stopIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MIRVO_STOP_ICON));
  ASSERT_NE(app.media.playIcon, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    QuizSpec quiz;
    fillQuiz(quiz, c.type, 2, 1, RevealMode::None);
    ASSERT_NE(buildWithoutMedia(quiz), nullptr);
    const DWORD buttonStyle = kVisibleChild | WS_TABSTOP | BS_ICON | BS_DEFPUSHBUTTON;
    // The play button takes the cell's left 20 px; audio answers start at the top 5 with no
    // picture row, video answers at 215.
    EXPECT_EQ(rectOf(kPlayButtonBase + 2), (PanelRect{336, c.answerTop, 20, 20}));
    EXPECT_EQ(rectOf(kStopButtonBase + 2), (PanelRect{336, c.answerTop + 20, 20, 19}));
    EXPECT_EQ(classOf(kPlayButtonBase + 2), "Button");
    EXPECT_EQ(styleOf(kPlayButtonBase + 2), buttonStyle);
    EXPECT_EQ(styleOf(kStopButtonBase + 2), styleOf(kPlayButtonBase + 2));
    EXPECT_EQ(SendMessageA(item(kPlayButtonBase + 2), BM_GETIMAGE, IMAGE_ICON, 0),
              reinterpret_cast<LRESULT>(app.media.playIcon));
    EXPECT_EQ(SendMessageA(item(kStopButtonBase + 2), BM_GETIMAGE, IMAGE_ICON, 0),
              reinterpret_cast<LRESULT>(app.media.stopIcon));
    // The answer box starts after the 20 px buttons and is 240 wide, so buttons and box fill the
    // 260 cell.
    EXPECT_EQ(rectOf(kAnswerBoxBase + 2), (PanelRect{356, c.answerTop, 240, 20}));
    EXPECT_EQ(rectOf(kResultLabelBase + 2), (PanelRect{356, c.answerTop + 19, 240, 20}));
    EXPECT_EQ(item(kPictureBoxBase + 1), nullptr);
    // As in the picture grid, the content ends 60 below the last answers' top.
    EXPECT_EQ(content().height, c.answerTop + 60);
    DestroyWindow(panel_);
    panel_ = nullptr;
  }
}

// ---- Answer sheet and scroll bars.

TEST_F(PanelTest, BoxesTakeSheetLinesInIdentifierOrder) {
  // Six lines for eight boxes (four questions of two answers), the last with no line end: each
  // line fills the box of its position, empty lines leave a box empty, and boxes 7 and 8 get
  // nothing.
  writeSheet("Paris\r\n\r\nRome\r\nMil\xE0n\r\n\r\nx");
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Picture, 4, 2, RevealMode::None);
  HWND panel = build(quiz);
  ASSERT_NE(panel, nullptr);
  const char* expected[] = {"Paris", "", "Rome", "Mil\xE0n", "", "x", "", ""};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(textOf(kAnswerBoxBase + k), expected[k - 1]) << k;
}

TEST_F(PanelTest, ScrollRangesFollowTheContentAndTheClientSize) {
  QuizSpec quiz;
  fillQuiz(quiz, QuizType::Text, 30, 1, RevealMode::None);
  quiz.addQuestion("a", "", "q");
  ASSERT_NE(build(quiz), nullptr);
  ASSERT_EQ(content().width, 850);
  // 755 is row 30's top 5 + 25 * 29 = 730, plus 20, plus 5.
  ASSERT_EQ(content().height, 755);

  RECT client{};
  GetClientRect(panel_, &client);
  ASSERT_LT(client.right, 850);
  ASSERT_LT(client.bottom, 755);
  SCROLLINFO horizontal = scrollInfo(SB_HORZ);
  EXPECT_EQ(horizontal.nMin, 0);
  // The range ends at content - 2 and the page is client - 1, so the farthest position nMax -
  // nPage + 1 is content - client.
  EXPECT_EQ(horizontal.nMax, 848);
  EXPECT_EQ(horizontal.nPage, static_cast<UINT>(client.right - 1));
  SCROLLINFO vertical = scrollInfo(SB_VERT);
  EXPECT_EQ(vertical.nMax, 753);
  EXPECT_EQ(vertical.nPage, static_cast<UINT>(client.bottom - 1));
  EXPECT_FALSE(barDisabled(OBJID_VSCROLL));
  // The farthest position brings the content's bottom to the client's.
  SetScrollPos(panel_, SB_VERT, 100000, FALSE);
  // SetScrollPos clamps 100000 to that farthest position, here 755 - client.bottom.
  EXPECT_EQ(GetScrollPos(panel_, SB_VERT), 755 - client.bottom);

  // Grown past the content: both bars disabled and back at 0.
  SetWindowPos(panel_, nullptr, 0, 0, 1000, 900, SWP_NOMOVE | SWP_NOZORDER);
  // The resize alone is not expected to reset the bars; setupScrollRanges is called to recompute
  // them.
  setupScrollRanges(panel_);
  EXPECT_EQ(GetScrollPos(panel_, SB_VERT), 0);
  EXPECT_EQ(GetScrollPos(panel_, SB_HORZ), 0);
  EXPECT_TRUE(barDisabled(OBJID_HSCROLL));
  EXPECT_TRUE(barDisabled(OBJID_VSCROLL));
  // Windows clamps the page to the range size nMax - nMin + 1 = 754, so a client taller than the
  // content reads back as that.
  EXPECT_EQ(scrollInfo(SB_VERT).nPage, 754u);
}

}  // namespace
}  // namespace mirvo
