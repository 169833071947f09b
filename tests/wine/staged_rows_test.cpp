// A panel built as the player builds it: the rows of its first screen at
// once, the others with the panel's messages once it shows. Restored
// answers count from the start, whatever reaches every box finds it, and
// the rows end as those of a panel built at once.
#include <string>
#include <vector>

#include "picture_pump.h"
#include "play_fixture.h"
#include "ui/player_run.h"

namespace mirvo::testing {
namespace {

// Only the first row's top (5) lies above it.
constexpr int kFirstScreen = 20;

// The answers of question i (from 1) are "a<i>" and "b<i>", its explanation
// "e<i>". The sheet answers the odd questions right (the second box in
// capitals, still exact), questions 2, 6, 10... wrong and leaves the others
// empty.
std::vector<QuestionSpec> numberedQuestions(int count, std::vector<std::string>& storage) {
  storage.clear();
  storage.reserve(static_cast<std::size_t>(3 * count));
  std::vector<QuestionSpec> questions;
  for (int i = 1; i <= count; ++i) {
    storage.push_back("a" + std::to_string(i));
    storage.push_back("b" + std::to_string(i));
    storage.push_back("e" + std::to_string(i));
  }
  for (int i = 0; i < count; ++i) {
    questions.push_back({storage[3 * i].c_str(), storage[3 * i + 1].c_str(), storage[3 * i + 2].c_str()});
  }
  return questions;
}

std::string sheetFor(int boxes, int answers) {
  std::string sheet;
  for (int k = 1; k <= boxes; ++k) {
    const int question = (k - 1) / answers + 1;
    const bool first = (k - 1) % answers == 0;
    const std::string number = std::to_string(question);
    if (question % 2 == 1) {
      sheet += (k % 2 == 1 ? (first ? "a" : "b") : (first ? "A" : "B")) + number;
    } else if (question % 4 == 2) {
      sheet += "faux";
    }
    sheet += "\r\n";
  }
  return sheet;
}

class StagedRows : public PlayPanel {
 protected:
  // Everything a player can see of the rows, one line per control.
  std::vector<std::string> seen(int questions, int boxes) const {
    std::vector<std::string> lines;
    for (int k = 1; k <= boxes; ++k) {
      const POINT at = placeOf(kAnswerBoxBase + k);
      lines.push_back("box " + std::to_string(k) + ": '" + controlText(panel_, kAnswerBoxBase + k) + "' " +
                      result(k) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    for (int i = 1; i <= questions; ++i) {
      BITMAP picture{};
      const auto shown = reinterpret_cast<HBITMAP>(
          SendDlgItemMessageA(panel_, kPictureBoxBase + i, STM_GETIMAGE, IMAGE_BITMAP, 0));
      if (shown != nullptr) GetObjectA(shown, sizeof picture, &picture);
      lines.push_back("question " + std::to_string(i) + ": '" + explanation(i) + "' picture " +
                      std::to_string(picture.bmWidth) + "x" + std::to_string(picture.bmHeight));
    }
    lines.push_back("score '" + score() + "' code '" + code() + "'");
    return lines;
  }

  // A staged panel of `count` text questions restored from their sheet.
  void buildStagedTextPanel(int count) {
    std::vector<std::string> storage;
    makeQuiz(QuizType::Text, 1, RevealMode::None, numberedQuestions(count, storage));
    writeWholeFile(answerSheetName(), sheetFor(count, 1));
    buildPanel(900, 700, kFirstScreen);
    ASSERT_NE(box(1), nullptr);
    ASSERT_EQ(box(2), nullptr) << "the second row waits for the panel's messages";
  }
};

struct QuizCase {
  QuizType type;
  int answers;
  RevealMode reveal;
  int questions;
  int boxes;
};

class StagedQuizzes : public StagedRows, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(StagedQuizzes, EndAsRowsBuiltAtOnceWithTheScoreWholeFromTheStart) {
  const QuizCase& c = GetParam();
  std::vector<std::string> storage;
  makeQuiz(c.type, c.answers, c.reveal, numberedQuestions(c.questions, storage));
  writeWholeFile(answerSheetName(), sheetFor(c.boxes, c.answers));

  buildPanel();
  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  const std::vector<std::string> atOnce = seen(c.questions, c.boxes);
  const std::string scoreAtOnce = score();
  DestroyWindow(panel_);
  SetDlgItemTextA(header_, kScoreLabelId, "");

  buildPanel(900, 700, kFirstScreen);
  EXPECT_EQ(box(c.boxes), nullptr) << "the last row waits for the panel's messages";
  EXPECT_EQ(score(), scoreAtOnce);
  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  EXPECT_EQ(seen(c.questions, c.boxes), atOnce);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StagedQuizzes,
    ::testing::Values(QuizCase{QuizType::Text, 1, RevealMode::None, 12, 12},
                      // One box per question, judged against the two-answer numbering.
                      QuizCase{QuizType::Text, 2, RevealMode::ExplanationText, 8, 8},
                      // Question 7 has a picture and an answer picture, three rows down.
                      QuizCase{QuizType::Picture, 2, RevealMode::TextAndPicture, 9, 18},
                      QuizCase{QuizType::Picture, 1, RevealMode::AnswerPicture, 9, 9}));

TEST_F(StagedRows, SavingWritesTheBoxesNotCreatedYet) {
  buildStagedTextPanel(12);
  const std::string restored = readWholeFile(answerSheetName());
  DeleteFileA(answerSheetName().c_str());
  releaseKey(1, VK_F2);
  EXPECT_EQ(readWholeFile(answerSheetName()), restored);
}

TEST_F(StagedRows, F1SpreadsToTheBoxesNotCreatedYet) {
  buildStagedTextPanel(12);
  type(1, "a12");
  releaseKey(1, VK_F1);
  ASSERT_NE(box(12), nullptr);
  EXPECT_EQ(controlText(panel_, kAnswerBoxBase + 12), "a12");
  EXPECT_EQ(result(12), "BRAVO");
}

// Tab in the player's loop: the only row of the first screen has the only
// box so far, yet the focus goes on to the second.
TEST_F(StagedRows, TabInTheLoopMovesToTheNextRowsBox) {
  buildStagedTextPanel(12);
  MSG step;
  while (PeekMessageA(&step, panel_, kDecodePictureMessage, kDecodePictureMessage, PM_REMOVE)) {
  }
  SetFocus(box(1));
  ASSERT_EQ(GetFocus(), box(1));
  PostMessageA(box(1), WM_KEYDOWN, VK_TAB, 0);
  PostQuitMessage(0);
  runMessageLoop();
  EXPECT_EQ(GetFocus(), box(2));
}

}  // namespace
}  // namespace mirvo::testing
