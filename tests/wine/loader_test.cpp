// One executable per fixture set: each carries its own "PATCH" resources
// (or none) and checks what loadQuizContent makes of them against its row
// below, the row its test names in MIRVO_FIXTURE. The executables share
// this file's one compiled object.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "quiz/quiz_loader_win.h"
#include "quiz/quiz_paint_win.h"
#include "recorded_messages.h"

namespace mirvo {
namespace {

using testing::MessageRecorder;
using testing::RecordedMessage;

// One record as loadQuizContent should give it; the test compares its four texts one by one with
// content.questions[i].
struct ExpectedQuestion {
  std::string answer1, answer2, questionText, explanation;
};

// Rows are built by position, so the member order here is the order of values in every row of
// loaderCases. Rows that stop after rewardCodes take the defaults of answerOptions and kinds.
struct LoaderCase {
  std::string fixture;
  std::vector<RecordedMessage> messages;
  QuizType type;
  int questionCount;
  int answersPerQuestion;
  RevealMode revealMode;
  std::string title, creator, quizExplanation, columnLabel1, columnLabel2;
  std::vector<ExpectedQuestion> records;
  // The background colour parts. The test checks them on the loaded content and again on the brush
  // a Quiz builds from that content.
  int red, green, blue;
  std::vector<std::string> rewardCodes;
  AnswerOptions answerOptions = {};  // the plain rules unless "PATCH" 106 says otherwise
  // Per question, what "PATCH" 108 says; every question typed without it.
  std::vector<std::pair<QuestionKind, ChoiceParts>> kinds = {};
};

const std::string kTitle = "Quiz d'\xE9t\xE9";
const std::string kCreator = "Cr\xE9" "ateur";
const std::string kExplanation = "Trouvez les noms";
const std::string kColumn1 = "Pr\xE9nom";
const std::string kColumn2 = "S\xE9rie";
const std::vector<std::string> kGoodCodes = {"CODE-1", "CODE-2", "CODE-3"};

// The only message an unusable description records. Neither of its two fixtures adds a codes
// message after it.
const RecordedMessage kDescriptionFailed{kDescriptionUnreadable, "Mirvo"};

// What a description that cannot be used leaves: construction values, but
// no question claimed without a record.
LoaderCase unusableDescription(const char* fixture) {
  // No question is expected without a record, so questionCount 0 goes with an empty records list.
  // The colour 90, 95, 150 is the same one fullQuiz expects.
  return {fixture, {kDescriptionFailed}, QuizType::Text, 0, 1, RevealMode::None, "nom du mirvo", " createur", "",
          "", "", {}, 90, 95, 150, {}};
}

// What both a missing and an empty description give: seven picture questions of two answers, each
// record "test", "test", "emplacement" with no explanation, no message and no codes.
LoaderCase demonstration(const char* fixture) {
  return {fixture,        {},
          QuizType::Picture, 7,
          2,              RevealMode::TextAndPicture,
          "Nom du mirvo", "Createur mirvo",
          "Explications du mirvo", "Pr\xE9nom - Nom",
          "Manga / Anime", std::vector<ExpectedQuestion>(7, {"test", "test", "emplacement", ""}),
          53,             203,
          163,            {}};
}

// The largest row: 96 records and a title of 259 characters.
LoaderCase fullQuiz() {
  LoaderCase c{"full_quiz", {}, QuizType::Text, 96, 1, RevealMode::ExplanationText, std::string(259, 'T'), "", "",
               "", "", {}, 90, 95, 150, {}};
  for (int n = 1; n <= 96; ++n) {
    // For n = 7 the record is "r7", no second answer, "question 7", "e7". The code is padded to
    // two digits: n = 7 gives "c07" and n = 42 gives "c42".
    c.records.push_back({"r" + std::to_string(n), "", "question " + std::to_string(n), "e" + std::to_string(n)});
    c.rewardCodes.push_back((n < 10 ? "c0" : "c") + std::to_string(n));
  }
  return c;
}

// The three-record text quiz with the three good codes. Rows built from it differ only in the
// expected messages and answer options. The second record has an empty first answer.
LoaderCase textQuizWithOptions(const char* fixture, std::vector<RecordedMessage> messages, AnswerOptions options) {
  return {fixture, std::move(messages), QuizType::Text, 3, 1, RevealMode::None, kTitle, kCreator, kExplanation,
          kColumn1, kColumn2,
          {{"Paris", "", "Capitale de la France ?", ""},
           {"", "", "Question vide", ""},
           {"caf\xE9", "", "Boisson 100%d", ""}},
          10, 20, 30, kGoodCodes, std::move(options)};
}

// The same quiz with per-question kinds. An empty kinds list means every question is compared with
// a value-initialised pair.
LoaderCase textQuizWithKinds(const char* fixture, std::vector<RecordedMessage> messages,
                             std::vector<std::pair<QuestionKind, ChoiceParts>> kinds) {
  LoaderCase c = textQuizWithOptions(fixture, std::move(messages), {});
  c.kinds = std::move(kinds);
  return c;
}

// The first row whose fixture matches wins in thisCase, so each fixture name must appear only once
// here.
std::vector<LoaderCase> loaderCases() {
  return {
      demonstration("no_patch"),
      // An empty description is treated like a missing one; the codes are
      // not even looked at.
      demonstration("empty_description"),
      unusableDescription("bad_description"),
      unusableDescription("short_description"),
      {"text_quiz", {}, QuizType::Text, 3, 1, RevealMode::None, kTitle, kCreator, kExplanation, kColumn1, kColumn2,
       {{"Paris", "", "Capitale de la France ?", ""},
        {"", "", "Question vide", ""},
        {"caf\xE9", "", "Boisson 100%d", ""}},
       10, 20, 30, kGoodCodes},
      {"picture_quiz_without_codes", {{kCodesMissing, "Mirvo"}}, QuizType::Picture, 2, 2,
       RevealMode::AnswerPicture, kTitle, kCreator, kExplanation, kColumn1, kColumn2,
       {{"Goku", "Dragon Ball", "q1", ""}, {"Luffy", "One Piece", "q2", ""}}, 200, 100, 50, {}},
      {"audio_quiz_empty_codes", {{kCodesEmpty, "Mirvo"}}, QuizType::Audio, 2, 1, RevealMode::ExplanationText,
       kTitle, kCreator, kExplanation, kColumn1, kColumn2,
       {{"Queen", "", "a1", "Groupe anglais"}, {"Abba", "", "a2", "Groupe su\xE9" "dois"}}, 1, 2, 3, {}},
      {"video_quiz_bad_codes", {{kCodesUnreadable, "Mirvo"}}, QuizType::Video, 2, 2, RevealMode::TextAndPicture,
       kTitle, kCreator, kExplanation, kColumn1, kColumn2,
       {{"Alien", "Scott", "v1", "1979"}, {"Brazil", "Gilliam", "v2", "1985"}}, 255, 254, 253, {}},
      // A mode no layout knows reveals nothing and reads no extra field; a
      // code line too long for its slot is refused as a whole.
      {"unknown_reveal_long_code", {{kCodesUnreadable, "Mirvo"}}, QuizType::Text, 1, 1, static_cast<RevealMode>(9),
       kTitle, kCreator, kExplanation, kColumn1, kColumn2, {{"un", "", "t1", ""}}, 7, 8, 9, {}},
      fullQuiz(),
      textQuizWithOptions("text_quiz_with_options", {},
                          {AccentRule::Ignore, {{{"Lut\xE8" "ce"}, {}}, {}, {{"coffee", "kaffee"}, {}}}}),
      // Damaged answer options: their own message, and the quiz as it is.
      textQuizWithOptions("text_quiz_miscounted_options", {{kOptionsUnreadable, "Mirvo"}}, {}),
      textQuizWithOptions("text_quiz_options_bad_stream", {{kOptionsUnreadable, "Mirvo"}}, {}),
      textQuizWithKinds("text_quiz_with_kinds", {},
                        {{QuestionKind::Choice,
                          {{"Paris", "Lyon", "Caf\xE9"}, 0b101, ChoiceMode::Several, ChoiceOrder::Shuffled}},
                         {QuestionKind::Typed, {}},
                         {QuestionKind::Typed, {}}}),
      // Damaged kinds: their own message, and every question typed.
      textQuizWithKinds("text_quiz_kinds_past_choices", {{kKindsUnreadable, "Mirvo"}}, {}),
      textQuizWithKinds("text_quiz_kinds_bad_stream", {{kKindsUnreadable, "Mirvo"}}, {}),
  };
}

const LoaderCase& thisCase() {
  // The static vector is built on the first call only, so the returned reference stays valid for
  // the whole run.
  static const std::vector<LoaderCase> cases = loaderCases();
  // An unset variable gives an empty name, and an empty name matches no row.
  const char* named = std::getenv("MIRVO_FIXTURE");
  const std::string fixture = named ? named : "";
  for (const LoaderCase& c : cases) {
    if (c.fixture == fixture) return c;
  }
  // ADD_FAILURE does not stop the test. Returning the first row gives the caller a valid
  // reference, so the comparisons still run against demonstration("no_patch") after the failure.
  ADD_FAILURE() << "no row for fixture \"" << fixture << "\" (MIRVO_FIXTURE names it)";
  return cases.front();
}

// Returns CLR_INVALID unless GetObjectA fills a whole LOGBRUSH. That value then fails the
// comparison with any RGB triple.
COLORREF brushColour(HBRUSH brush) {
  LOGBRUSH info{};
  if (GetObjectA(brush, sizeof info, &info) != sizeof info) return CLR_INVALID;
  return info.lbColor;
}

TEST(LoadQuiz, FillsTheQuizFromThisExecutablesResources) {
  const LoaderCase& expected = thisCase();
  // The recorder exists before the load, so it catches every message shown while loading.
  MessageRecorder recorder;
  const QuizContent content = loadQuizContent();

  EXPECT_EQ(recorder.messages(), expected.messages);
  EXPECT_EQ(content.type, expected.type);
  EXPECT_EQ(static_cast<int>(content.questions.size()), expected.questionCount);
  EXPECT_EQ(content.answersPerQuestion, expected.answersPerQuestion);
  EXPECT_EQ(content.revealMode, expected.revealMode);
  EXPECT_EQ(content.title, expected.title);
  EXPECT_EQ(content.creator, expected.creator);
  EXPECT_EQ(content.quizExplanation, expected.quizExplanation);
  EXPECT_EQ(content.columnLabel1, expected.columnLabel1);
  EXPECT_EQ(content.columnLabel2, expected.columnLabel2);

  // The ASSERT stops the test before the loop indexes expected.records past its end when the
  // counts differ.
  ASSERT_EQ(content.questions.size(), expected.records.size());
  for (std::size_t i = 0; i < content.questions.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(content.questions[i].answer1, expected.records[i].answer1);
    EXPECT_EQ(content.questions[i].answer2, expected.records[i].answer2);
    EXPECT_EQ(content.questions[i].questionText, expected.records[i].questionText);
    EXPECT_EQ(content.questions[i].explanation, expected.records[i].explanation);
    // Questions past the end of expected.kinds are checked against a value-initialised pair.
    const auto kind = i < expected.kinds.size() ? expected.kinds[i] : std::pair<QuestionKind, ChoiceParts>{};
    EXPECT_EQ(content.questions[i].kind, kind.first);
    EXPECT_EQ(content.questions[i].choices, kind.second);
  }

  EXPECT_EQ(content.backgroundRed, expected.red);
  EXPECT_EQ(content.backgroundGreen, expected.green);
  EXPECT_EQ(content.backgroundBlue, expected.blue);
  // Builds a Quiz from the loaded content, because the background brush only exists on the painted
  // quiz.
  const Quiz quiz(content);
  EXPECT_EQ(brushColour(quiz.paint.background.get()), RGB(expected.red, expected.green, expected.blue));
  EXPECT_EQ(content.rewardCodes, expected.rewardCodes);
  EXPECT_EQ(content.answerOptions, expected.answerOptions);
}

}  // namespace
}  // namespace mirvo
