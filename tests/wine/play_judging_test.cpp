// Judging on a real panel: Enter and focus moves, reveals, score and reward
// code, F1 spreading, and the colour each verdict paints its label with.
#include <string_view>

#include "appearance/panel_layout.h"
#include "evaluation/verdict_words.h"
#include "painted_label.h"
#include "picture_pump.h"
#include "play_fixture.h"
#include "ui/judgement.h"

namespace mirvo::testing {
namespace {

using namespace std::string_literals;

const std::string kSixBlanks = "      ";

SIZE bitmapSize(HBITMAP bitmap) {
  BITMAP b = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return {0, 0};
  return {b.bmWidth, b.bmHeight};
}

HBITMAP shownBitmap(HWND panel, int question) {
  return reinterpret_cast<HBITMAP>(
      SendDlgItemMessageA(panel, kPictureBoxBase + question, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// What the dialog manager paints a static with when the panel leaves it alone.
HBRUSH defaultStaticBrush() { return GetSysColorBrush(COLOR_BTNFACE); }

TEST_F(PlayPanel, EnterReleasedJudgesTheBoxAndIsNotPassedOn) {
  makeQuiz(QuizType::Text, 1, RevealMode::None, {{"Paris", "", ""}, {"Rome", "", ""}});
  buildPanel();
  EXPECT_EQ(result(1), "?");
  EXPECT_EQ(score(), " 0 / 2");
  EXPECT_EQ(code(), kSixBlanks);

  EXPECT_EQ(typeAndEnter(1, "  paris "), 1);
  EXPECT_EQ(result(1), "BRAVO");
  EXPECT_EQ(score(), " 1 / 2");
  EXPECT_EQ(code(), "CODE1");

  // Another key released judges nothing.
  type(2, "rome");
  releaseKey(2, 'E');
  EXPECT_EQ(result(2), "?");
  // Enter pressed with Alt held judges on the press.
  EXPECT_EQ(SendMessageA(box(2), WM_SYSKEYDOWN, VK_RETURN, 0x20000001), 1);
  EXPECT_EQ(result(2), "BRAVO");
  EXPECT_EQ(score(), " 2 / 2");
  EXPECT_EQ(code(), "CODE2");
}

TEST_F(PlayPanel, LeavingABoxJudgesItAndEnteringOneSelectsItsText) {
  makeQuiz(QuizType::Text, 1, RevealMode::None, {{"Roma", "", ""}, {"Rome", "", ""}});
  buildPanel();
  SetFocus(box(2));
  type(1, "amor");
  SetFocus(box(1));
  ASSERT_EQ(GetFocus(), box(1));
  DWORD start = 1, end = 0;
  SendMessageA(box(1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(result(1), "?");

  SetFocus(box(2));
  EXPECT_EQ(result(1), "Anagramme");
  type(2, "Rom");
  SetFocus(box(1));
  EXPECT_EQ(result(2), "Quasiment");
}

TEST_F(PlayPanel, CharactersOfEnterAndTabNeverReachTheBox) {
  makeQuiz(QuizType::Text, 1, RevealMode::None, {{"a", "", ""}});
  buildPanel();
  type(1, "ab");
  SendMessageA(box(1), EM_SETSEL, 2, 2);
  for (WPARAM c : {WPARAM{'\r'}, WPARAM{'\t'}, WPARAM{'c'}}) SendMessageA(box(1), WM_CHAR, c, 1);
  EXPECT_EQ(controlText(panel_, kAnswerBoxBase + 1), "abc");
}

TEST_F(PlayPanel, ScoreAndCodeFollowEveryJudgement) {
  std::vector<QuestionSpec> questions;
  for (const char* a : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) questions.push_back({a, "", ""});
  makeQuiz(QuizType::Text, 1, RevealMode::None, questions);
  buildPanel();
  struct Step {
    int box;
    const char* typed;
    const char* score;
    std::string code;
  };
  const Step steps[] = {
      {1, "a", " 1 / 10", "CODE1"}, {2, "b", " 2 / 10", "CODE2"}, {3, "c", " 3 / 10", "CODE3"},
      {2, "x", " 2 / 10", "CODE2"}, {1, "", " 1 / 10", "CODE1"},  {3, "cc", " 0 / 10", kSixBlanks},
  };
  for (const Step& s : steps) {
    typeAndEnter(s.box, s.typed);
    EXPECT_EQ(score(), s.score) << "box " << s.box << " typed '" << s.typed << "'";
    EXPECT_EQ(code(), s.code) << "box " << s.box << " typed '" << s.typed << "'";
  }
}

TEST_F(PlayPanel, QuestionWithTwoAnswersCountsOnceAndOnlyWhenBothAreRight) {
  makeQuiz(QuizType::Picture, 2, RevealMode::ExplanationText,
           {{"Paris", "France", "capitale"}, {"Rome", "Italie", "antique"}});
  buildPanel();
  typeAndEnter(1, "Paris");
  // Right, but the question is not complete: nothing is revealed yet.
  EXPECT_EQ(result(1), "BRAVO");
  EXPECT_EQ(explanation(1), "");
  EXPECT_EQ(score(), " 0 / 2");

  typeAndEnter(2, "Franc");
  EXPECT_EQ(result(2), "Quasiment");
  EXPECT_EQ(score(), " 0 / 2");

  typeAndEnter(2, "france");
  EXPECT_EQ(explanation(1), "capitale");
  EXPECT_EQ(score(), " 1 / 2");
  EXPECT_EQ(code(), "CODE1");

  typeAndEnter(3, "Rome");
  typeAndEnter(4, "Italie");
  EXPECT_EQ(score(), " 2 / 2");
  EXPECT_EQ(explanation(2), "antique");
}

TEST_F(PlayPanel, ExplanationNeedsTheExactTextAndGoesWithAnyOtherVerdict) {
  makeQuiz(QuizType::Picture, 1, RevealMode::ExplanationText, {{"Paris", "", "Capitale"}});
  buildPanel();
  struct Step {
    const char* typed;
    const char* verdict;
    const char* explanation;
    const char* score;
  };
  const Step steps[] = {
      // Blanks around the answer score but reveal nothing.
      {"  Paris ", "BRAVO", "", " 1 / 1"},
      {"paris", "BRAVO", "Capitale", " 1 / 1"},
      // A right answer that is not exact leaves the shown explanation alone.
      {"Paris ", "BRAVO", "Capitale", " 1 / 1"},
      {"Pari", "Quasiment", "", " 0 / 1"},
      {"PARIS", "BRAVO", "Capitale", " 1 / 1"},
      {"", "?", "", " 0 / 1"},
  };
  for (const Step& s : steps) {
    typeAndEnter(1, s.typed);
    EXPECT_EQ(result(1), s.verdict) << "'" << s.typed << "'";
    EXPECT_EQ(explanation(1), s.explanation) << "'" << s.typed << "'";
    EXPECT_EQ(score(), s.score) << "'" << s.typed << "'";
  }
}

// The panel builds its play model from the loaded quiz's answer options:
// accepted answers and ignored accents judge, score and reveal on it.
TEST_F(PlayPanel, AcceptedAnswersAndIgnoredAccentsScoreAndRevealOnThePanel) {
  makeQuiz(QuizType::Picture, 2, RevealMode::ExplanationText,
           {{"Paris", "France", "capitale"}, {"Montr\xE9" "al", "Canada", "Qu\xE9" "bec"}});
  quiz_->content.answerOptions = {AccentRule::Ignore, {{{"Lut\xE8" "ce"}, {"Gaule"}}, {}}};
  buildPanel();
  struct Step {
    int box;
    const char* typed;
    const char* verdict;
    int question;  // whose explanation is looked at
    const char* explanation;
    const char* score;
  };
  const Step steps[] = {
      {1, "LUTECE", "BRAVO", 1, "", " 0 / 2"},
      {2, "gaule", "BRAVO", 1, "capitale", " 1 / 2"},
      {2, "Gaul", "Quasiment", 1, "", " 0 / 2"},
      {2, "France", "BRAVO", 1, "capitale", " 1 / 2"},
      {3, "montreal", "BRAVO", 2, "", " 1 / 2"},
      {4, "CANADA", "BRAVO", 2, "Qu\xE9" "bec", " 2 / 2"},
      {3, "Lutece", "FAUX", 2, "", " 1 / 2"},  // accepted for question 1 only
  };
  for (const Step& s : steps) {
    typeAndEnter(s.box, s.typed);
    EXPECT_EQ(result(s.box), s.verdict) << "'" << s.typed << "'";
    EXPECT_EQ(explanation(s.question), s.explanation) << "'" << s.typed << "'";
    EXPECT_EQ(score(), s.score) << "'" << s.typed << "'";
  }
  EXPECT_EQ(code(), "CODE1");
}

TEST_F(PlayPanel, AnswerPictureReplacesTheQuestionPictureAndStays) {
  makeQuiz(QuizType::Picture, 1, RevealMode::TextAndPicture, {{"Paris", "", "Capitale"}, {"Rome", "", "Antique"}});
  buildPanel();
  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  const HBITMAP questionPicture = shownBitmap(panel_, 1);
  ASSERT_NE(questionPicture, nullptr);
  EXPECT_EQ(bitmapSize(questionPicture).cx, 260);
  EXPECT_EQ(bitmapSize(questionPicture).cy, 130);

  typeAndEnter(1, "paris");
  const HBITMAP answerPicture = shownBitmap(panel_, 1);
  EXPECT_EQ(bitmapSize(answerPicture).cx, 130);
  EXPECT_EQ(bitmapSize(answerPicture).cy, 260);
  EXPECT_EQ(GetObjectType(questionPicture), 0u) << "the replaced bitmap is deleted";
  EXPECT_EQ(explanation(1), "Capitale");

  // A later wrong answer hides the text; the picture stays.
  typeAndEnter(1, "Londres");
  EXPECT_EQ(explanation(1), "");
  EXPECT_EQ(shownBitmap(panel_, 1), answerPicture);

  // Each later full success loads the answer picture again.
  typeAndEnter(1, "Paris");
  EXPECT_NE(shownBitmap(panel_, 1), answerPicture);
  EXPECT_EQ(GetObjectType(answerPicture), 0u);
  EXPECT_EQ(bitmapSize(shownBitmap(panel_, 1)).cy, 260);

  // Question 2 has no answer picture: right all the same, its box unchanged.
  typeAndEnter(2, "Rome");
  EXPECT_EQ(result(2), "BRAVO");
  EXPECT_EQ(shownBitmap(panel_, 2), nullptr);
  EXPECT_EQ(explanation(2), "Antique");
}

// A question with a text and no picture shows its text in the picture's
// place, until a full success brings its answer picture.
TEST_F(PlayPanel, TextCardsStandInForMissingPicturesUntilTheAnswerPicture) {
  makeQuiz(QuizType::Picture, 1, RevealMode::TextAndPicture,
           {{"Paris", "", "Capitale"}, {"Rome", "", ""}, {"coeur", "", "Le c\x9C" "ur"}, {"fleur", "", ""},
            {"x", "", ""}, {"y", "", ""}});
  const char* texts[] = {"Capitale de la France", "", "Traduisez \xAB heart \xBB avec son article : le ... ou la ... ?",
                         "Fleurs & couleurs : une rose, un lys, une tulipe, un oeillet, une pivoine, une marguerite",
                         "", ""};
  for (int i = 0; i < 6; ++i) quiz_->content.questions[static_cast<std::size_t>(i)].questionText = texts[i];
  buildPanel();
  ASSERT_TRUE(pumpUntilPicturesIn(panel_));
  const auto card = [&](int i) { return GetDlgItem(panel_, kTextCardBase + i); };
  const auto rect = [&](HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, panel_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };

  // A picture, or neither a picture nor a text: no card, as before.
  EXPECT_EQ(card(1), nullptr);
  EXPECT_EQ(card(2), nullptr);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel_, kPictureBoxBase + 2)));
  EXPECT_EQ(card(5), nullptr);

  // Row 1 is as tall as question 1's picture (260 x 130); the cards are
  // centred in their cells and rows, wrapped, and show all their text.
  for (int i : {3, 4}) {
    SCOPED_TRACE(i);
    HWND c = card(i);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(IsWindowVisible(c));
    EXPECT_EQ(controlText(panel_, kTextCardBase + i), texts[i - 1]);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(c, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
    const RECT r = rect(c);
    const int cellLeft = 46 + kCellPitch * ((i - 1) % kCellsPerRow);
    EXPECT_LE(std::abs((r.left + r.right) - (2 * cellLeft + kPictureBoxSize)), 1);
    EXPECT_LE(r.right - r.left, kPictureBoxSize);
    EXPECT_GT(r.right - r.left, kPictureBoxSize / 2) << "a long text takes the width before it wraps";
    RECT client{};
    GetClientRect(c, &client);
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT needed = client;
    DrawTextA(dc, texts[i - 1], -1, &needed, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    EXPECT_LE(needed.bottom, client.bottom) << "the text is cut";
    EXPECT_GT(needed.bottom, 20) << "the text is not wrapped";
  }
  const RECT card3 = rect(card(3));
  EXPECT_LE(std::abs((card3.top + card3.bottom) - (2 * 5 + 130)), 1);
  // Row 2 has no picture: it is as tall as its card, and its answers follow.
  const RECT card4 = rect(card(4));
  EXPECT_EQ(card4.top, 5 + 130 + kPictureGap + 140);  // below row 1's answers and explanations
  EXPECT_EQ(rect(box(4)).top, card4.bottom + kPictureGap);
  testing::expectPaintsAsWritten(card(4));

  // A full success shows the answer picture in the card's place; the score
  // counts it as any other.
  typeAndEnter(3, "Coeur");
  EXPECT_EQ(result(3), "BRAVO");
  EXPECT_EQ(score(), " 1 / 6");
  EXPECT_EQ(explanation(3), "Le c\x9C" "ur");
  EXPECT_FALSE(IsWindowVisible(card(3)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel_, kPictureBoxBase + 3)));
  EXPECT_EQ(bitmapSize(shownBitmap(panel_, 3)).cy, 260) << "the answer picture";
  // Without an answer picture the card stays.
  typeAndEnter(4, "fleur");
  EXPECT_EQ(result(4), "BRAVO");
  EXPECT_EQ(score(), " 2 / 6");
  EXPECT_TRUE(IsWindowVisible(card(4)));
  EXPECT_EQ(shownBitmap(panel_, 4), nullptr);
}

TEST_F(PlayPanel, F1SpreadsTheTextToEveryBoxNotRightAndGivesTheFocusBack) {
  makeQuiz(QuizType::Text, 1, RevealMode::None,
           {{"chat", "", ""}, {"chat", "", ""}, {"chien", "", ""}, {"chats", "", ""}});
  buildPanel();
  typeAndEnter(3, "chien");
  type(4, "loup");
  SetFocus(box(1));
  type(1, "chat");
  releaseKey(1, VK_F1);

  const char* expectedText[] = {"chat", "chat", "chien", "chat"};
  const char* expectedVerdict[] = {"BRAVO", "BRAVO", "BRAVO", "Quasiment"};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(controlText(panel_, kAnswerBoxBase + k), expectedText[k - 1]) << "box " << k;
    EXPECT_EQ(result(k), expectedVerdict[k - 1]) << "box " << k;
  }
  EXPECT_EQ(GetFocus(), box(1));
  EXPECT_EQ(score(), " 3 / 4");
}

TEST_F(PlayPanel, F1WhenEverythingIsRightChangesNothing) {
  makeQuiz(QuizType::Text, 1, RevealMode::None, {{"a", "", ""}, {"b", "", ""}});
  buildPanel();
  typeAndEnter(1, "a");
  typeAndEnter(2, "b");
  SetFocus(box(2));
  type(2, "B");  // judged right again as the focus leaves it
  SetFocus(box(1));
  releaseKey(1, VK_F1);
  EXPECT_EQ(controlText(panel_, kAnswerBoxBase + 2), "B");
  EXPECT_EQ(GetFocus(), box(1));
}

// The brush follows the verdict the box was judged with, reached by typing
// an answer that earns each word.
TEST_F(PlayPanel, ResultLabelTakesTheBrushOfItsVerdict) {
  struct Case {
    const char* expected;
    const char* typed;
    std::string_view verdict;
    ScopedBrush QuizPaint::*brush;  // null: the default static brush
  };
  const Case cases[] = {
      {"Roma", "amor", verdict::kAnagram, &QuizPaint::anagram},
      {"Paris", "paris", verdict::kRight, &QuizPaint::right},
      {"Paris", "Lyon", verdict::kWrong, &QuizPaint::wrong},
      {"Paris", "", verdict::kNothingTyped, nullptr},
      {"chat", "chats", verdict::kOneEdit, &QuizPaint::hint},
      {"ABCDEFGHIJ", "ABCDEFGH", verdict::kTwoEdits, &QuizPaint::hint},
      {"ABCDEFGHIJK", "ABCDEFGH", verdict::kTooShort, &QuizPaint::hint},
      {"ABCDEFGHIJ", "ABCDEF", verdict::kNotFar, &QuizPaint::hint},
      {"chat", "le chat noir", verdict::kTooLong, &QuizPaint::hint},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMXYZ", verdict::kMostlyAlike, &QuizPaint::hint},
  };
  std::vector<QuestionSpec> questions;
  for (const Case& c : cases) questions.push_back({c.expected, "", ""});
  makeQuiz(QuizType::Text, 1, RevealMode::None, questions);
  buildPanel();
  HDC dc = CreateCompatibleDC(nullptr);
  int k = 0;
  for (const Case& c : cases) {
    ++k;
    typeAndEnter(k, c.typed);
    ASSERT_EQ(result(k), c.verdict) << c.typed;
    HWND label = GetDlgItem(panel_, kResultLabelBase + k);
    const auto returned = reinterpret_cast<HBRUSH>(
        SendMessageA(panel_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    EXPECT_EQ(returned, c.brush ? (quiz_->paint.*(c.brush)).get() : defaultStaticBrush()) << c.verdict;
  }
  DeleteDC(dc);
}

TEST_F(PlayPanel, PlainLabelsAreTransparentWithTextColourFromTheBackground) {
  makeQuiz(QuizType::Picture, 2, RevealMode::ExplanationText, {{"a", "b", ""}});
  buildPanel();
  struct Case {
    std::uint8_t red, green, blue;
    COLORREF text;
  };
  const Case cases[] = {
      {90, 95, 150, RGB(0, 0, 0)}, {60, 0, 0, RGB(0, 0, 0)},         {0, 60, 0, RGB(0, 0, 0)},
      {59, 59, 0, RGB(255, 255, 255)}, {0, 0, 255, RGB(255, 255, 255)},  // blue is not looked at
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (int id : {kNumberLabelId, kColumnLabelId, kExplanationLabelBase + 1}) {
    HWND label = GetDlgItem(panel_, id);
    ASSERT_NE(label, nullptr) << id;
    for (const Case& c : cases) {
      quiz_->content.backgroundRed = c.red;
      quiz_->content.backgroundGreen = c.green;
      quiz_->content.backgroundBlue = c.blue;
      SetBkMode(dc, OPAQUE);
      const auto returned = reinterpret_cast<HBRUSH>(
          SendMessageA(panel_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
      EXPECT_EQ(returned, quiz_->paint.background.get()) << id;
      EXPECT_EQ(GetTextColor(dc), c.text) << id << " red " << int(c.red) << " green " << int(c.green);
      EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << id;
    }
  }
  DeleteDC(dc);
}

TEST_F(PlayPanel, QuestionLabelsAndThePanelHaveTheirOwnBrushes) {
  makeQuiz(QuizType::Text, 1, RevealMode::None, {{"a", "", ""}});
  buildPanel();
  HDC dc = CreateCompatibleDC(nullptr);
  auto colourOf = [&](HWND control) {
    return reinterpret_cast<HBRUSH>(
        SendMessageA(panel_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  };
  EXPECT_EQ(colourOf(GetDlgItem(panel_, kQuestionLabelId)), quiz_->paint.questionLabel.get());
  // A static outside the named ranges keeps the default colours.
  HWND stray = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, panel_,
                               reinterpret_cast<HMENU>(kResultLabelBase + 2), nullptr, nullptr);
  EXPECT_EQ(colourOf(stray), defaultStaticBrush());
  EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageA(panel_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(panel_))),
            quiz_->paint.background.get());
  DeleteDC(dc);
}

}  // namespace
}  // namespace mirvo::testing
