// A class's handed-in files judged again against the quiz: which files are
// read and which are left out (and why), the pupils' names, what the table,
// the per-box answers and the CSV say.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/class_results.h"
#include "quiz/quiz_identity.h"
#include "tests/unit/english_messages.h"

namespace mirvo::authoring {
namespace {

// Three questions, one answer each; "Londres" also accepted as "London".
constexpr std::string_view kQuiz = R"(title = "Capitales"
codes = ["UN", "DEUX", "TROIS"]
[[question]]
text = "France"
answer = "Paris"
[[question]]
text = "Angleterre"
answer = "Londres"
[[question]]
text = "Italie"
answer = "Rome"
)";

CheckedSource checked(std::string_view text) {
  CheckedSource c = checkSource(text, [](std::string_view) { return MediaBytes::missing(message(MessageId::NoMediaGiven)); });
  EXPECT_TRUE(c.ok()) << (c.report.problems.empty() ? "" : renderMessage(c.report.problems.front().message, Language::English));
  return c;
}

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Class {
  CheckedSource quiz = checked(kQuiz);
  std::string identity = quizIdentity(quiz.resources);
  std::vector<std::string> ownSheets{"capitales.txt"};

  ClassResults judge(const std::vector<HandedFile>& files) const {
    return judgeClass(quiz.source.content, identity, files, ownSheets);
  }

  // A results file as the page writes it (a page before families wrote
  // none: `family` empty).
  std::string results(std::string_view pupil, std::vector<std::pair<std::string, int>> boxes,
                      std::string_view quizId = {}, std::string_view title = "Capitales",
                      std::string_view family = {}) const {
    std::string json = R"({"format":"mirvo-results","version":1,"quiz":")" +
                       std::string(quizId.empty() ? identity : quizId) + "\"," +
                       (family.empty() ? std::string() : R"("family":")" + std::string(family) + "\",") +
                       R"("title":")" + std::string(title) + R"(","pupil":")" + std::string(pupil) +
                       R"(","started":"2026-03-09T10:00:00.000Z","handedIn":"2026-03-09T10:12:05.500Z","boxes":[)";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      json += (i ? "," : "") + std::string(R"({"answer":")") + boxes[i].first + R"(","verdict":"BRAVO","wrongTries":)" +
              std::to_string(boxes[i].second) + "}";
    }
    return json + "]}";
  }
};

TEST(QuizIdentity, TheSameForTheExecutableAndThePageAndForWiderAcceptedAnswers) {
  const Class c;
  // Files handed in carry it: the same quiz keeps it from one mirvo to the next.
  EXPECT_EQ(c.identity, "f4fecf0c06b75017");
  // Built into a player and read back, as inspect and export read it.
  std::ifstream in(std::string(MIRVO_SOURCE_DIR) + "/tests/data/authoring/tiny.exe", std::ios::binary);
  const std::vector<std::uint8_t> player{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::uint8_t> exe;
  ASSERT_TRUE(buildQuizExecutable(player, c.quiz.resources, exe).ok());
  ReadQuiz read;
  Message error;
  ASSERT_TRUE(readQuizExecutable(exe, read, error)) << error;
  EXPECT_EQ(quizIdentity(read.patches), c.identity);
  EXPECT_EQ(quizIdentity(pagePatches(c.quiz.resources)), c.identity);

  std::string wider(kQuiz);
  wider.replace(wider.find("answer = \"Londres\""), 18, "answer = \"Londres\"\naccept = [\"London\"]");
  EXPECT_EQ(quizIdentity(checked(wider).resources), c.identity);
  std::string other(kQuiz);
  other.replace(other.find("Rome"), 4, "Roma");
  EXPECT_NE(quizIdentity(checked(other).resources), c.identity);
}

TEST(ClassResults, FilesThatAreNotThisQuizsAreLeftOutWithTheirReason) {
  const Class c;
  const std::string lea = c.results("L\xC3\xA9" "a", {{"Paris", 0}, {"Londres", 1}, {"Rome", 0}});
  const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR";
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"autre.json", c.results("Tom", {{"Paris", 0}}, "0123456789abcdef"),
       "of another quiz: 1 answer box, and this quiz has 3"},
      {"titre.json", c.results("Tom", {{"Paris", 0}, {"", 0}, {"", 0}}, "0123456789abcdef", "Capitales 2"),
       "of another quiz: its title is \"Capitales 2\", and this quiz's is \"Capitales\""},
      {"deux.json", c.results("Tom", {{"Paris", 0}, {"", 0}}, "0123456789abcdef", "Villes"),
       "of another quiz: \"Villes\" with 2 answer boxes, and this quiz is \"Capitales\" with 3"},
      {"famille.json", c.results("Tom", {{"Paris", 0}, {"", 0}, {"", 0}}, "0123456789abcdef", "Capitales", "fedcba9876543210"),
       "of another quiz (\"Capitales\")"},
      {"long.txt", "a\r\nb\r\nc\r\nd\r\n", "of another quiz: 4 lines, and this quiz has 3 answer boxes"},
      {"cut.json", lea.substr(0, lea.size() / 2), "a damaged results file: its JSON is cut short or broken"},
      {"photo.txt", png, "neither a results file nor an answer sheet: it holds bytes no answer box can"},
      {"vide.txt", "", "empty"},
      {"later.json", R"({"format":"mirvo-results","version":2})",
       "a results file of version 2, which this mirvo does not read (it reads version 1)"},
      {"again.json", lea, "the same as lea.json"},
  };
  std::vector<HandedFile> files{{"lea.json", "", bytes(lea), ""}};
  for (const Case& k : cases) files.push_back({k.file, "", bytes(k.bytes), ""});
  const ClassResults r = c.judge(files);
  ASSERT_EQ(r.pupils.size(), 1u);
  EXPECT_EQ(r.pupils[0].pupil, "L\xC3\xA9" "a");
  ASSERT_EQ(r.leftOut.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(r.leftOut[i].file, cases[i].file);
    EXPECT_EQ(renderMessage(r.leftOut[i].reason, Language::English), cases[i].reason) << cases[i].file;
  }
}

TEST(ClassResults, EveryFileIsJudgedAgainAsThePlayerWould) {
  const Class c;
  // Verdicts written by hand count for nothing: "Pari" is "Quasiment"; a
  // character Windows-1252 lacks is typed as the page keeps it ("?").
  const std::string edited = c.results("Tom", {{"Pari", 0}, {"Londr\xE2\x82\xAC\xE2\x80\x8B", 0}, {"  rome", 0}});
  // The player's sheet: Windows-1252, CR LF, a last line without one.
  const std::string sheet = "Paris\r\n\r\nRom";
  const ClassResults r = c.judge({{"tom.json", "", bytes(edited), ""}, {"capitales.txt", "5e B/Zo\xC3\xA9", bytes(sheet), ""},
                                  {"Ines.txt", "5e B", bytes("paris\r\nLondres\r\nRome\r\n"), ""}});
  ASSERT_EQ(r.pupils.size(), 3u);
  const auto verdicts = [](const PupilResult& p) {
    std::vector<std::string> v;
    for (const PupilBox& b : p.boxes) v.push_back(b.verdict);
    return v;
  };
  EXPECT_EQ(verdicts(r.pupils[0]), (std::vector<std::string>{"Quasiment", "Presque", "BRAVO"}));
  EXPECT_EQ(r.pupils[0].boxes[1].typed, "Londr\xE2\x82\xAC?");  // the euro sign is in Windows-1252, the blank is not
  EXPECT_EQ(r.pupils[0].score, 1);
  EXPECT_EQ(r.pupils[0].rewardCode, "UN");
  // A sheet of the quiz's own name is the pupil of its folder; another keeps its own name.
  EXPECT_EQ(r.pupils[1].pupil, "Zo\xC3\xA9");
  EXPECT_EQ(verdicts(r.pupils[1]), (std::vector<std::string>{"BRAVO", "?", "Quasiment"}));
  EXPECT_EQ(r.pupils[1].rewardCode, "UN");
  EXPECT_FALSE(r.pupils[1].seconds.has_value());
  EXPECT_FALSE(r.pupils[1].rightFirstTime.has_value());
  EXPECT_EQ(r.pupils[2].pupil, "Ines");
  EXPECT_EQ(r.pupils[2].score, 3);
  EXPECT_EQ(r.pupils[2].rewardCode, "TROIS");
}

TEST(ClassResults, TriesTimeAndWhatTheClassAnswered) {
  const Class c;
  const ClassResults r = c.judge({
      {"a.json", "", bytes(c.results("Ana", {{"Paris", 0}, {"Londres", 2}, {"Rome", 0}})), ""},
      {"b.json", "", bytes(c.results("Ben", {{"Paris", 0}, {"London", 1}, {"", 0}})), ""},
      {"c.json", "", bytes(c.results("Cy", {{"Paris", 1}, {"London", 3}})), ""},  // unfinished: the last box is empty
  });
  ASSERT_EQ(r.pupils.size(), 3u);
  EXPECT_EQ(r.pupils[0].rightFirstTime, 2);
  EXPECT_EQ(r.pupils[0].seconds, 725);
  EXPECT_EQ(durationText(*r.pupils[0].seconds), "12 min 05 s");
  EXPECT_EQ(r.pupils[1].rightFirstTime, 1);
  EXPECT_EQ(r.pupils[2].rightFirstTime, 0);
  EXPECT_EQ(r.rightPerQuestion, (std::vector<int>{3, 1, 1}));
  EXPECT_EQ(r.scoreCounts, (std::vector<int>{0, 2, 0, 1}));
  ASSERT_EQ(r.boxes.size(), 3u);
  // Wrong answers first, the most given first.
  const std::vector<GivenAnswer>& london = r.boxes[1].answers;
  ASSERT_EQ(london.size(), 2u);
  EXPECT_EQ(london[0].text, "London");
  EXPECT_EQ(london[0].count, 2);
  EXPECT_FALSE(london[0].right);
  EXPECT_EQ(london[1].text, "Londres");
  EXPECT_TRUE(london[1].right);
  EXPECT_EQ(r.boxes[2].answers[0].text, "");
  EXPECT_EQ(r.boxes[2].answers[0].verdict, "?");
  EXPECT_EQ(r.boxes[2].answers[0].count, 2);
}

// A typed question, one of one right choice and one of several: each box
// holds the chosen texts joined by "|", from a results file or a sheet.
constexpr std::string_view kChoiceQuiz = R"(title = "Fleuves"
[[question]]
text = "Paris"
choices = ["La Loire", "La Seine", "Le Rhône"]
answer = "La Seine"
[[question]]
text = "Pairs"
choices = ["2", "3", "4"]
answer = ["2", "4"]
shuffle = true
[[question]]
text = "Capitale"
answer = "Paris"
)";

TEST(ClassResults, ChoicesAreJudgedCountedAndANameOfNoChoiceLeavesTheFileOut) {
  Class c;
  c.quiz = checked(kChoiceQuiz);
  c.identity = quizIdentity(c.quiz.resources);
  const ClassResults r = c.judge({
      {"ana.json", "", bytes(c.results("Ana", {{"La Seine", 0}, {"2|4", 0}, {"Paris", 0}})), ""},
      {"ben.json", "", bytes(c.results("Ben", {{"La Loire", 1}, {"4", 0}, {"Paris", 0}})), ""},
      {"cy.txt", "", bytes("Le Rh\xF4ne\r\n2|3|4\r\nParis\r\n"), ""},
      {"dan.txt", "", bytes("\r\n4\r\n\r\n"), ""},
      // Named choices that the questions lack: the file is left out, the others kept.
      {"eve.json", "", bytes(c.results("Eve", {{"La Seine", 0}, {"5", 0}, {"Paris", 0}})), ""},
      {"fay.txt", "", bytes("La Seine|La Seine\r\n2\r\nParis\r\n"), ""},
  });
  const auto verdicts = [](const PupilResult& p) {
    std::vector<std::string> v;
    for (const PupilBox& b : p.boxes) v.push_back(b.verdict);
    return v;
  };
  ASSERT_EQ(r.pupils.size(), 4u);
  EXPECT_EQ(verdicts(r.pupils[0]), (std::vector<std::string>{"BRAVO", "BRAVO", "BRAVO"}));
  EXPECT_EQ(verdicts(r.pupils[1]), (std::vector<std::string>{"FAUX", "Incomplet", "BRAVO"}));
  EXPECT_EQ(verdicts(r.pupils[2]), (std::vector<std::string>{"FAUX", "FAUX", "BRAVO"}));
  EXPECT_EQ(verdicts(r.pupils[3]), (std::vector<std::string>{"?", "Incomplet", "?"}));
  EXPECT_EQ(r.pupils[2].boxes[0].typed, "Le Rh\xC3\xB4ne");
  EXPECT_EQ(r.pupils[2].boxes[1].typed, "2|3|4");
  EXPECT_EQ(r.rightPerQuestion, (std::vector<int>{1, 1, 3}));
  ASSERT_EQ(r.leftOut.size(), 2u);
  EXPECT_EQ(renderMessage(r.leftOut[0].reason, Language::English),
            "box 2 holds \"5\": question 2 has no such choice, or it is named twice");
  EXPECT_EQ(renderMessage(r.leftOut[1].reason, Language::English),
            "line 1 holds \"La Seine|La Seine\": question 1 has no such choice, or it is named twice");
  // Each choice with how many chose it, wrong ones first, every choice
  // shown; then those who chose nothing.
  struct Given {
    std::string text;
    bool right;
    int count;
    bool operator==(const Given&) const = default;
  };
  const auto given = [&](int box) {
    std::vector<Given> out;
    for (const GivenAnswer& a : r.boxes[static_cast<std::size_t>(box - 1)].answers) out.push_back({a.text, a.right, a.count});
    return out;
  };
  EXPECT_TRUE(r.boxes[0].choices);
  EXPECT_EQ(given(1), (std::vector<Given>{{"La Loire", false, 1}, {"Le Rh\xC3\xB4ne", false, 1}, {"", false, 1},
                                          {"La Seine", true, 1}}));
  EXPECT_EQ(given(2), (std::vector<Given>{{"3", false, 1}, {"4", true, 4}, {"2", true, 2}}));
  EXPECT_FALSE(r.boxes[2].choices);
  // The CSV and the class's JSON hold the chosen texts as typed ones.
  const std::string json = classJson(r, c.identity, classCsv(r), Language::English);
  EXPECT_NE(json.find(R"("typed":"2|3|4")"), std::string::npos);
  EXPECT_NE(json.find(R"("heading":"Q2","choices":true)"), std::string::npos);
}

TEST(ClassResults, TheCsvOpensInASpreadsheetWithoutRunningAnything) {
  const Class c;
  ClassResults r = c.judge({
      {"a.json", "", bytes(c.results("=HYPERLINK(\\\"http://x\\\")", {{"Paris", 0}, {"Londres", 0}, {"Rome", 0}})), ""},
      {"-1+1.txt", "", bytes("Rome\r\n"), ""},
      {"b.txt", "", bytes("x\r\n"), "Dupont; \"Jo\""},
  });
  ASSERT_EQ(r.pupils.size(), 3u);
  EXPECT_EQ(classCsv(r),
            "\xEF\xBB\xBF\xC3\x89l\xC3\xA8ve;Score;Sur;Code;Justes du premier coup;Temps (s);"
            "Q1;Q1 r\xC3\xA9ponse;Q2;Q2 r\xC3\xA9ponse;Q3;Q3 r\xC3\xA9ponse\r\n"
            "\"'=HYPERLINK(\"\"http://x\"\")\";3;3;TROIS;3;725;BRAVO;Paris;BRAVO;Londres;BRAVO;Rome\r\n"
            "'-1+1;0;3;;;;FAUX;Rome;?;;?;\r\n"
            "\"Dupont; \"\"Jo\"\"\";0;3;;;;FAUX;x;?;;?;\r\n");
}

// A teacher gives out the quiz, then adds an explanation and fixes a typo in
// a question: the quiz's identity changes, its family does not, and the
// class's files (from before families were written, and after) are judged
// against the quiz as it is now. A new title or another number of boxes is
// another quiz.
TEST(ClassResults, FilesOfAnEarlierVersionAreJudgedAgainstTheQuizAsItIsNow) {
  const Class before;
  std::string edited(kQuiz);
  edited.replace(edited.find("text = \"Italie\""), 15, "text = \"L'Italie\"\nexplanation = \"Rome, depuis 1871.\"");
  edited.insert(edited.find("[[question]]"), "reveal = \"explanation\"\n");
  Class now;
  now.quiz = checked(edited);
  now.identity = quizIdentity(now.quiz.resources);
  ASSERT_NE(now.identity, before.identity);
  const std::string family = quizFamily(before.quiz.source.content);
  EXPECT_EQ(quizFamily(now.quiz.source.content), family);
  EXPECT_EQ(quizFamily(before.quiz.resources), family);  // as the page writes it
  EXPECT_EQ(family, quizFamilyIdentity("Capitales", 3));

  const ClassResults r = now.judge({
      {"ana.json", "", bytes(before.results("Ana", {{"Paris", 0}, {"Londres", 0}, {"Rome", 0}})), ""},
      {"ben.json", "", bytes(before.results("Ben", {{"Paris", 0}, {"Londre", 1}, {"Rome", 0}}, {}, "Capitales", family)), ""},
      {"cy.json", "", bytes(now.results("Cy", {{"Paris", 0}, {"Londres", 0}, {"Roma", 0}}, {}, "Capitales", family)), ""},
  });
  ASSERT_EQ(r.pupils.size(), 3u);
  EXPECT_TRUE(r.leftOut.empty());
  EXPECT_EQ(r.otherVersions, 2);
  EXPECT_TRUE(r.pupils[0].otherVersion);
  EXPECT_EQ(r.pupils[0].score, 3);
  EXPECT_FALSE(r.pupils[2].otherVersion);
  const std::string json = classJson(r, now.identity, classCsv(r), Language::English);
  EXPECT_NE(json.find("\"otherVersions\":2,\"otherVersionsNote\":\"2 files were handed in for another version of this "
                      "quiz (the same title and number of boxes, before or after an edit): their answers are judged "
                      "against the quiz as it is now"),
            std::string::npos);
}

// What a box was answered, grouped as the judge compares it: the
// apostrophe a phone types and the keyboard's are one answer, and so are
// capitals when they do not count; blanks around an answer are not.
TEST(ClassResults, AnswersAreGroupedAsTheJudgeComparesThem) {
  const Class c;
  const auto sheet = [&](std::string_view first) { return bytes(std::string(first) + "\r\n"); };
  const ClassResults r = c.judge({{"a.txt", "", sheet("l\x92Paris"), ""},  // ’ in Windows-1252
                                  {"b.txt", "", sheet("l'Paris"), ""},
                                  {"c.txt", "", sheet("L'PARIS"), ""},
                                  {"d.txt", "", sheet("l'Paris "), ""},
                                  {"e.txt", "", sheet("paris"), ""}});
  ASSERT_EQ(r.pupils.size(), 5u);
  const std::vector<GivenAnswer>& given = r.boxes[0].answers;
  ASSERT_EQ(given.size(), 3u);
  EXPECT_EQ(given[0].text, "l\xE2\x80\x99Paris");  // three pupils; the first spelling on a tie
  EXPECT_EQ(given[0].count, 3);
  EXPECT_EQ(given[1].text, "l'Paris ");
  EXPECT_EQ(given[2].text, "paris");
  EXPECT_TRUE(given[2].right);
}

// The executable writes its sheet under its own name, whatever the quiz is
// called: folders that each hold one sheet of the same name are a folder
// per pupil, named after the folder.
TEST(ClassResults, ASheetNamedAfterTheExecutableIsNamedAfterItsFolder) {
  const Class c;
  const ClassResults r = c.judge({{"Capitales-v2.txt", "classe/L\xC3\xA9" "a", bytes("Paris\r\n"), ""},
                                  {"capitales-V2.TXT", "classe/Tom", bytes("Rome\r\n"), ""},
                                  {"Zoe.txt", "classe/Zoe", bytes("Roma\r\n"), ""},
                                  {"Ines.txt", "classe", bytes("Rom\r\n"), ""},
                                  {"Ines.txt", "autre", bytes("Pari\r\n"), ""},
                                  {"Noe.txt", "autre", bytes("Rme\r\n"), ""}});
  ASSERT_TRUE(r.leftOut.empty());
  std::vector<std::string> names;
  for (const PupilResult& p : r.pupils) names.push_back(p.pupil);
  EXPECT_EQ(names, (std::vector<std::string>{"L\xC3\xA9" "a", "Tom", "Zoe", "Ines", "Ines", "Noe"}));
}

}  // namespace
}  // namespace mirvo::authoring
