// The results file as the player writes it: named as the page names it,
// laid out as the page lays it out, its wrong tries counted as the page
// counts them; and read back by `mirvo results`' reader, which finds the
// pupil, the time spent and the questions right at the first try.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/class_results.h"
#include "evaluation/results_file.h"
#include "quiz/quiz_identity.h"

namespace mirvo {
namespace {

TEST(ResultsFileName, TheSameAsThePageMakes) {
  // Each expected name is what web/page/handin.js's fileName gives.
  struct Case {
    std::string title, pupil, name;
  };
  const std::string e = "\xC3\xA9";
  const std::vector<Case> cases = {
      {"Capitales", "L" + e + "a", "Capitales - L" + e + "a.json"},
      {"Les capitales d'Europe", "  Zo" + e + "   Martin ", "Les capitales d'Europe - Zo" + e + " Martin.json"},
      {"a/b:c*d?\"e\"<f>|g", "Tom\tLe\nGrand", "a b c d e f g - Tom Le Grand.json"},
      {"", "L" + e + "a", "quiz - L" + e + "a.json"},
      {"   ", "", "quiz.json"},
      {"CON", "", "quiz.json"},
      {"con", "L" + e + "a", "con - L" + e + "a.json"},
      {"COM1", "", "quiz.json"},
      {"...Quiz...", ".No" + e + ".", "Quiz - No" + e + ".json"},
      // At most 60 characters a part, counted as characters, not bytes.
      {std::string(70, 'x'), [&] { std::string s; for (int i = 0; i < 61; ++i) s += e; return s; }(),
       std::string(60, 'x') + " - " + [&] { std::string s; for (int i = 0; i < 60; ++i) s += e; return s; }() + ".json"},
      // No-break and ideographic blanks are blanks too.
      {"Quiz", "\xC2\xA0\xE2\x80\x83" "Ana\xE3\x80\x80", "Quiz - Ana.json"},
      {std::string(59, 'a') + "  b", "y", std::string(59, 'a') + " - y.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(resultsFileName(c.title, c.pupil), c.name) << c.title << " / " << c.pupil;
}

TEST(TryTally, CountsOtherAnswersUntilTheBoxIsFirstRight) {
  TryTally tally;
  tally.judged(2, "Lodres", false);
  tally.judged(2, "Lodres", false);  // judged again unchanged: once
  tally.judged(2, "  ", false);      // blank: never
  tally.judged(2, "Londre", false);
  tally.judged(2, "Londres", true);
  tally.judged(2, "Rome", false);  // after the first right one, nothing counts
  tally.judged(3, "Rom", true);    // a forgiven slip is right
  EXPECT_EQ(tally.wrongTries(1), 0);
  EXPECT_EQ(tally.wrongTries(2), 2);
  EXPECT_EQ(tally.wrongTries(3), 0);
  EXPECT_EQ(tally.wrongTries(9), 0);
}

TEST(ResultsFileJson, LaidOutAsThePageWritesIt) {
  const ResultsBox boxes[] = {{"Pa\"ris\\\n", "BRAVO", 0}, {"Londre", "Quasiment", 2}};
  const std::string json = resultsFileJson({"f4fecf0c06b75017", "8c41d5d2e1a0b3f7", "Capitales", "L\xC3\xA9" "a",
                                            "2026-03-09T10:00:00.000Z", "2026-03-09T10:12:05.500Z", boxes});
  EXPECT_EQ(json, R"({
 "format": "mirvo-results",
 "version": 1,
 "quiz": "f4fecf0c06b75017",
 "family": "8c41d5d2e1a0b3f7",
 "title": "Capitales",
 "pupil": "Léa",
 "started": "2026-03-09T10:00:00.000Z",
 "handedIn": "2026-03-09T10:12:05.500Z",
 "boxes": [
  {
   "answer": "Pa\"ris\\\n",
   "verdict": "BRAVO",
   "wrongTries": 0
  },
  {
   "answer": "Londre",
   "verdict": "Quasiment",
   "wrongTries": 2
  }
 ]
})");
  EXPECT_EQ(isoTimestamp({2026, 3, 9, 7, 5, 3, 42}), "2026-03-09T07:05:03.042Z");
}

TEST(ResultsFileJson, ReadBackAsThePagesFileIs) {
  constexpr std::string_view kQuiz = "title = \"Capitales\"\ncodes = [\"UN\", \"DEUX\"]\n"
                                     "[[question]]\ntext = \"France\"\nanswer = \"Paris\"\n"
                                     "[[question]]\ntext = \"Italie\"\nanswer = \"Rome\"\n";
  using namespace authoring;
  const CheckedSource quiz =
      checkSource(kQuiz, [](std::string_view) { return MediaBytes::missing(message(MessageId::NoMediaGiven)); });
  ASSERT_TRUE(quiz.ok());
  const std::string identity = quizIdentity(quiz.resources);
  const ResultsBox boxes[] = {{"Paris", "BRAVO", 0}, {"Rome", "BRAVO", 1}};
  const std::string family = quizFamily(quiz.source.content);
  const std::string json = resultsFileJson({identity, family, "Capitales", "Zo\xC3\xA9", "2026-03-09T10:00:00.000Z",
                                            "2026-03-09T10:12:05.500Z", boxes});
  const HandedFile file{resultsFileName("Capitales", "Zo\xC3\xA9"), "", {json.begin(), json.end()}, ""};
  const ClassResults r = judgeClass(quiz.source.content, identity, std::span(&file, 1), {});
  ASSERT_EQ(r.pupils.size(), 1u) << (r.leftOut.empty() ? "" : renderMessage(r.leftOut[0].reason, Language::English));
  EXPECT_EQ(r.pupils[0].pupil, "Zo\xC3\xA9");
  EXPECT_EQ(r.pupils[0].score, 2);
  EXPECT_EQ(r.pupils[0].rightFirstTime, 1);
  EXPECT_EQ(r.pupils[0].seconds, 725);
}

}  // namespace
}  // namespace mirvo
