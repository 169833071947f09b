// Choice questions on a real panel: their buttons in the text and grid
// layouts, chosen and judged by the keyboard through the dialog manager, the
// verdict's colour, and the answer sheet's choice lines saved, restored, and
// refused when they name a choice the question lacks.
#include <string>
#include <vector>

#include "appearance/panel_layout.h"
#include "evaluation/verdict_words.h"
#include "play_fixture.h"
#include "quiz/loader_texts.h"
#include "recorded_messages.h"
#include "ui/panel_state.h"

namespace mirvo::testing {
namespace {

ChoiceParts parts(std::vector<std::string> texts, ChoiceSet right, ChoiceMode mode) {
  return {std::move(texts), right, mode, ChoiceOrder::Written};
}

// Question 1: one right of three; 2: two right of four; 3: typed; 4: true or false.
const ChoiceParts kRivers = parts({"Seine", "Loire", "Rh\xF4ne"}, 0b010, ChoiceMode::One);
const ChoiceParts kCities = parts({"Paris", "Lyon", "Lille", "Tom & Jerry"}, 0b0101, ChoiceMode::Several);
const ChoiceParts kTrueFalse = parts({"Vrai", "Faux"}, 0b01, ChoiceMode::One);

class ChoicePanel : public PlayPanel {
 protected:
  void makeChoiceQuiz(QuizType type, RevealMode reveal = RevealMode::None) {
    makeQuiz(type, 1, reveal, {{"Loire", "", "fleuve"}, {"Paris", "", "villes"}, {"Rome", "", ""}, {"Vrai", "", ""}});
    setChoices(0, kRivers);
    setChoices(1, kCities);
    setChoices(3, kTrueFalse);
  }
  void setChoices(std::size_t position, const ChoiceParts& choices) {
    quiz_->content.questions[position].kind = QuestionKind::Choice;
    quiz_->content.questions[position].choices = choices;
  }

  HWND choice(int box, int c) const { return GetDlgItem(panel_, choiceButtonId(box, c)); }
  bool ticked(int box, int c) const { return IsDlgButtonChecked(panel_, choiceButtonId(box, c)) == BST_CHECKED; }
  LONG styleOf(HWND control) const { return GetWindowLongA(control, GWL_STYLE); }
  RECT placeOf(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // A key pressed and released as the player's message loop passes it on:
  // the dialog manager first.
  void press(WPARAM key, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      const LPARAM repeatAndState = message == WM_KEYDOWN ? 0x00000001 : static_cast<LPARAM>(0xC0000001u);
      MSG m{GetFocus(), message, key, repeatAndState, 0, {}};
      if (!IsDialogMessageA(panel_, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      MSG pending;
      while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
    }
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  }

  // The brush the panel paints result label k with.
  HBRUSH resultBrush(int k) const {
    HDC dc = GetDC(panel_);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(panel_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel_, kResultLabelBase + k))));
    ReleaseDC(panel_, dc);
    return brush;
  }
};

struct LayoutCase {
  QuizType type;
  const char* name;
};

class ChoiceLayout : public ChoicePanel, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ChoiceLayout, OneButtonPerChoiceStackedAndClosedByItsResultLabel) {
  makeChoiceQuiz(GetParam().type, RevealMode::ExplanationText);
  buildPanel();
  struct Expected {
    int box;
    const ChoiceParts* choices;
    LONG kind;
  };
  for (const Expected& e : {Expected{1, &kRivers, BS_AUTORADIOBUTTON}, Expected{2, &kCities, BS_AUTOCHECKBOX},
                            Expected{4, &kTrueFalse, BS_AUTORADIOBUTTON}}) {
    SCOPED_TRACE("box " + std::to_string(e.box));
    EXPECT_EQ(box(e.box), nullptr) << "a choice question has no text box";
    const HWND result = GetDlgItem(panel_, kResultLabelBase + e.box);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(controlText(panel_, kResultLabelBase + e.box), "?");
    EXPECT_TRUE(styleOf(result) & WS_GROUP) << "the label after the buttons ends their group";
    int top = -1;
    for (std::size_t c = 0; c < e.choices->texts.size(); ++c) {
      const HWND button = choice(e.box, static_cast<int>(c));
      ASSERT_NE(button, nullptr) << c;
      EXPECT_EQ(styleOf(button) & BS_TYPEMASK, e.kind);
      // The group opens on the first and Tab stops there only.
      EXPECT_EQ((styleOf(button) & WS_GROUP) != 0, c == 0);
      EXPECT_EQ((styleOf(button) & WS_TABSTOP) != 0, c == 0);
      // Its window text is its accessible name: "&" doubled reads as one.
      std::string name = e.choices->texts[c];
      if (name == "Tom & Jerry") name = "Tom && Jerry";
      EXPECT_EQ(controlText(panel_, choiceButtonId(e.box, static_cast<int>(c))), name);
      const RECT r = placeOf(button);
      EXPECT_EQ(r.bottom - r.top, kChoiceStep);
      if (top >= 0) {
        EXPECT_EQ(r.top, top + kChoiceStep) << "one under the other, in the written order";
      }
      top = r.top;
    }
    EXPECT_EQ(choice(e.box, static_cast<int>(e.choices->texts.size())), nullptr);
    if (GetParam().type != QuizType::Text) {
      EXPECT_GE(placeOf(result).top, top + kChoiceStep - 1) << "the verdict under the last choice";
    }
  }
  const PanelSize content = panelStateOf(panel_)->content;
  if (GetParam().type == QuizType::Text) {
    // Each row as tall as its choices: question 2 starts under question 1's three.
    EXPECT_EQ(placeOf(GetDlgItem(panel_, kResultLabelBase + 2)).top,
              placeOf(GetDlgItem(panel_, kResultLabelBase + 1)).top + kTextRowStep + 3 * kChoiceStep);
    EXPECT_EQ(content.height, kFirstRowTop + 4 * kTextRowStep + (3 + 4 + 2) * kChoiceStep);
  } else {
    // The row's explanations stand under its tallest question's verdict, and
    // the next row under them.
    const RECT explanation = placeOf(GetDlgItem(panel_, kExplanationLabelBase + 3));
    EXPECT_GE(explanation.top, placeOf(GetDlgItem(panel_, kResultLabelBase + 2)).bottom);
    EXPECT_EQ(placeOf(GetDlgItem(panel_, kExplanationLabelBase + 1)).top, explanation.top);
    EXPECT_GT(placeOf(choice(4, 0)).top, explanation.bottom);
    EXPECT_GT(content.height, placeOf(GetDlgItem(panel_, kResultLabelBase + 4)).bottom);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChoiceLayout,
                         ::testing::Values(LayoutCase{QuizType::Text, "Text"}, LayoutCase{QuizType::Picture, "Picture"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoicePanel, KeyboardAloneChoosesJudgesAndScores) {
  makeChoiceQuiz(QuizType::Text);
  buildPanel();
  SetFocus(box(3));
  // Shift+Tab from the typed box of question 3 comes into question 2's group
  // on its first choice; the arrows move within it, Space ticks.
  press(VK_TAB, true);
  ASSERT_EQ(GetFocus(), choice(2, 0));
  press(VK_SPACE);
  EXPECT_TRUE(ticked(2, 0));
  EXPECT_EQ(result(2), "?") << "choosing does not judge";
  press(VK_RETURN);
  EXPECT_EQ(result(2), verdict::kIncomplete);
  EXPECT_EQ(resultBrush(2), quiz_->paint.hint.get());
  press(VK_DOWN);
  press(VK_DOWN);
  ASSERT_EQ(GetFocus(), choice(2, 2));
  EXPECT_FALSE(ticked(2, 1)) << "the arrows move over check boxes without ticking";
  press(VK_SPACE);
  press(VK_RETURN);
  EXPECT_EQ(result(2), verdict::kRight);
  EXPECT_EQ(resultBrush(2), quiz_->paint.right.get());
  EXPECT_EQ(score(), " 1 / 4");
  EXPECT_EQ(code(), "CODE1");

  // Back into question 1: the arrows choose among radio buttons; leaving the
  // group judges it, as leaving a text box does.
  press(VK_TAB, true);
  ASSERT_EQ(GetFocus(), choice(1, 0));
  press(VK_SPACE);
  EXPECT_TRUE(ticked(1, 0));
  press(VK_DOWN);
  EXPECT_EQ(GetFocus(), choice(1, 1));
  EXPECT_TRUE(ticked(1, 1));
  EXPECT_FALSE(ticked(1, 0));
  EXPECT_EQ(result(1), "?") << "moving within the group is not leaving it";
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), choice(2, 2)) << "the check box left last";
  EXPECT_EQ(result(1), verdict::kRight);
  EXPECT_EQ(score(), " 2 / 4");
  // Tab comes back into a radio group on its chosen button.
  press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), choice(1, 1));

  // A wrong true or false.
  SetFocus(choice(4, 0));
  press(VK_DOWN);
  press(VK_RETURN);
  EXPECT_EQ(result(4), verdict::kWrong);
  EXPECT_EQ(resultBrush(4), quiz_->paint.wrong.get());
  EXPECT_EQ(score(), " 2 / 4");
}

TEST_F(ChoicePanel, SheetHoldsTheChosenTextsAndRestoresTicksAndVerdicts) {
  makeChoiceQuiz(QuizType::Text);
  buildPanel();
  CheckDlgButton(panel_, choiceButtonId(1, 1), BST_CHECKED);
  CheckDlgButton(panel_, choiceButtonId(2, 0), BST_CHECKED);
  CheckDlgButton(panel_, choiceButtonId(2, 3), BST_CHECKED);
  type(3, "rome");
  saveAnswerSheet(panel_);
  const std::string sheet = "Loire\r\nParis|Tom & Jerry\r\nrome\r\n\r\n";
  EXPECT_EQ(readWholeFile(answerSheetName()), sheet);

  DestroyWindow(panel_);
  buildPanel();
  EXPECT_TRUE(ticked(1, 1));
  EXPECT_TRUE(ticked(2, 0) && ticked(2, 3) && !ticked(2, 1) && !ticked(2, 2));
  EXPECT_FALSE(ticked(4, 0) || ticked(4, 1));
  EXPECT_EQ(result(1), verdict::kRight);
  EXPECT_EQ(result(2), verdict::kWrong);
  EXPECT_EQ(result(4), verdict::kNothingTyped);
  EXPECT_EQ(score(), " 2 / 4");
  // Tab comes into question 1 on the restored choice, whichever way.
  // (Question 4 is the last: Tab from it wraps round to question 1.)
  for (bool backwards : {true, false}) {
    SetFocus(backwards ? choice(2, 0) : choice(4, 0));
    press(VK_TAB, backwards);
    EXPECT_EQ(GetFocus(), choice(1, 1)) << (backwards ? "Shift+Tab" : "Tab");
  }
}

// Rows below the first screen come later: the model judges their restored
// lines at once (the score is whole from the first paint), and their buttons
// come ticked. A choice line may pass a typed box's 259 bytes.
TEST_F(ChoicePanel, RestoredLinesOfRowsCreatedLaterAndLongerThanATypedBox) {
  const std::string longChoice(200, 'x');
  makeChoiceQuiz(QuizType::Text);
  setChoices(2, parts({longChoice + "1", longChoice + "2", longChoice + "3"}, 0b111, ChoiceMode::Several));
  const std::string longLine = longChoice + "1|" + longChoice + "2|" + longChoice + "3";
  writeWholeFile(answerSheetName(), "Loire\r\nParis|Lille\r\n" + longLine + "\r\nVrai\r\n");
  buildPanel(900, 700, kFirstRowTop + 1);
  EXPECT_EQ(choice(4, 0), nullptr) << "question 4 comes later";
  EXPECT_EQ(score(), " 4 / 4");
  finishQuestionRows(panel_);
  EXPECT_TRUE(ticked(3, 0) && ticked(3, 1) && ticked(3, 2));
  EXPECT_TRUE(ticked(4, 0) && !ticked(4, 1));
  EXPECT_EQ(result(3), verdict::kRight);
  EXPECT_EQ(result(4), verdict::kRight);
  saveAnswerSheet(panel_);
  EXPECT_EQ(readWholeFile(answerSheetName()), "Loire\r\nParis|Lille\r\n" + longLine + "\r\nVrai\r\n");
}

TEST_F(ChoicePanel, ASheetNamingNoChoiceOfItsQuestionIsRefusedAndKeptUntilSaved) {
  // Line 2 names a city question 2 does not have (a sheet of another version).
  const std::string sheet = "Loire\r\nParis|Marseille\r\nrome\r\n\r\n";
  writeWholeFile(answerSheetName(), sheet);
  makeChoiceQuiz(QuizType::Text);
  MessageRecorder recorder;
  buildPanel();
  ASSERT_EQ(recorder.messages().size(), 1u);
  EXPECT_EQ(recorder.messages()[0].text,
            std::string(kSheetChoiceRefused) + "2" + kSheetChoiceRefusedEnd);
  EXPECT_EQ(recorder.messages()[0].caption, kLoaderCaption);
  // Nothing of it was loaded: not even its good lines.
  EXPECT_FALSE(ticked(1, 1));
  EXPECT_EQ(controlText(panel_, kAnswerBoxBase + 3), "");
  EXPECT_EQ(score(), " 0 / 4");

  // Closing leaves it as it was; a save the pupil asks for replaces it.
  saveAnswerSheet(panel_, SheetSave::Closing);
  EXPECT_EQ(readWholeFile(answerSheetName()), sheet);
  CheckDlgButton(panel_, choiceButtonId(4, 1), BST_CHECKED);
  saveAnswerSheet(panel_);
  EXPECT_EQ(readWholeFile(answerSheetName()), "\r\n\r\n\r\nFaux\r\n");
  saveAnswerSheet(panel_, SheetSave::Closing);
  EXPECT_EQ(readWholeFile(answerSheetName()), "\r\n\r\n\r\nFaux\r\n");
}

}  // namespace
}  // namespace mirvo::testing
