// Quiz sources: reading (defaults, Windows-1252 bytes, errors with file:line:),
// writing them back, and the whole path source -> executable -> source.
#include "authoring/quiz_source.h"
#include "authoring/source_writer.h"
#include "cli/verb_support.h"
#include "tests/unit/english_messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "authoring/pe_resource_writer.h"
#include "authoring/quiz_resources.h"
#include "evaluation/play_model.h"
#include "evaluation/verdict_words.h"
#include "quiz/description_format.h"
#include "quiz/lzw_codec.h"

namespace mirvo::authoring {
namespace {

// Root of the authoring fixtures, built from the MIRVO_SOURCE_DIR macro. The media reader made in
// parse looks up every media name relative to this folder, so names such as "red.jpg" or
// "beep.mp3" in the test sources must exist here.
const std::filesystem::path kData = std::filesystem::path(MIRVO_SOURCE_DIR) / "tests" / "data" / "authoring";

// Reads a whole fixture as raw bytes. The tests compare these with the bytes the parser stored for
// a media key, so a match shows the media were kept unchanged.
std::vector<std::uint8_t> readFixture(const std::string& name) {
  std::ifstream in(kData / name, std::ios::binary);
  // istreambuf_iterator copies every byte, whitespace included, and ios::binary stops any
  // line-ending translation, so the vector is the file exactly.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The outcome of one parse. ok is parseQuizSource's return value, source and report are what it
// filled in, and error holds the first real error as English text for prefix checks.
struct Parsed {
  bool ok;
  QuizSource source;
  SourceReport report;
  std::string error;  // the first error as printed, "q.toml:line: message"
};

Parsed parse(const std::string& text) {
  Parsed p;
  p.ok = parseQuizSource(text, cli::folderMediaReader(kData), p.source, p.report);
  for (const SourceProblem& problem : p.report.problems) {
    // The empty() check keeps only the first error in p.error. Every problem still stays in
    // p.report.problems for the tests that walk them all.
    if (!problem.warning && p.error.empty()) p.error = describeProblem("q.toml", problem, Language::English);
  }
  return p;
}

// Sets every key once. Each text arrives as UTF-8 and must come back in Windows-1252, where each
// accented character of the source becomes a single byte.
TEST(QuizSource, ReadsEveryKeyAsWindows1252) {
  const Parsed p = parse(
      "title = \"Capitales d'Europe\"\n"
      "creator = \"Atelier g\xC3\xA9o\"\n"
      "explanation = \"Donnez la capitale.\"\n"
      "layout = \"picture\"\n"
      "answers = 2\n"
      "reveal = \"both\"\n"
      "background = \"#0a1B2c\"\n"
      "columns = [\"Pr\xC3\xA9nom - Nom\", \"Manga / Anime\"]\n"
      "codes = [\"\xE2\x82\xAC" "1\", \"\"]\n"
      "[[question]]\n"
      "text = \"France\"\n"
      "answer = \"Paris\"\n"
      "answer2 = \"Lut\xC3\xA8" "ce\"\n"
      "explanation = \"Depuis 508.\"\n"
      "media = \"red.jpg\"\n"
      "answer_picture = \"green.gif\"\n"
      "[[question]]\n"
      "answer = \"Roma\"\n"
      "answer2 = \"\"\n");
  // ASSERT because every later check reads p.source. The streamed error shows the first problem if
  // the parse failed.
  ASSERT_TRUE(p.ok) << p.error;
  const QuizContent& q = p.source.content;
  EXPECT_EQ(q.title, "Capitales d'Europe");
  EXPECT_EQ(q.creator, "Atelier g\xE9o");
  EXPECT_EQ(q.quizExplanation, "Donnez la capitale.");
  // The words map to enum values: layout "picture" gives QuizType::Picture, and reveal "both"
  // gives RevealMode::TextAndPicture.
  EXPECT_EQ(q.type, QuizType::Picture);
  EXPECT_EQ(q.answersPerQuestion, 2);
  EXPECT_EQ(q.revealMode, RevealMode::TextAndPicture);
  // "#0a1B2c" is split into three bytes, with hex digits of either case accepted: 0a gives 0x0A,
  // 1B gives 0x1B and 2c gives 0x2C.
  EXPECT_EQ(q.backgroundRed, 0x0A);
  EXPECT_EQ(q.backgroundGreen, 0x1B);
  EXPECT_EQ(q.backgroundBlue, 0x2C);
  EXPECT_EQ(q.columnLabel1, "Pr\xE9nom - Nom");
  EXPECT_EQ(q.columnLabel2, "Manga / Anime");
  // The three-byte UTF-8 character in the first code becomes the single byte 0x80. The empty
  // second code is kept as an entry of its own, not dropped.
  EXPECT_EQ(q.rewardCodes, (std::vector<std::string>{"\x80" "1", ""}));
  ASSERT_EQ(q.questions.size(), 2u);
  // By the keys given, the first four fields are answer, answer2, text and explanation. The media
  // names do not appear in the content; they are only in source.media.
  EXPECT_EQ(q.questions[0], (QuestionContent{"Paris", "Lut\xE8" "ce", "France", "Depuis 508.", "", "", ""}));
  // An explicit empty answer2 is accepted in a two-answer quiz. A missing answer2 key is an error
  // instead ("question 1 has no answer2").
  EXPECT_EQ(q.questions[1], (QuestionContent{"Roma", "", "", "", "", "", ""}));
  ASSERT_EQ(p.source.media.size(), 2u);
  // Media entries number questions from 1. The first question's picture is entry question 1, not
  // 0.
  EXPECT_EQ(p.source.media[0].question, 1);
  EXPECT_EQ(p.source.media[0].role, MediaRole::Question);
  // The role records which key the file came from: media gives MediaRole::Question and
  // answer_picture gives MediaRole::AnswerPicture. The bytes are the fixture's, unchanged.
  EXPECT_EQ(p.source.media[0].bytes, readFixture("red.jpg"));
  EXPECT_EQ(p.source.media[1].role, MediaRole::AnswerPicture);
  EXPECT_EQ(p.source.media[1].bytes, readFixture("green.gif"));
}

// Only a title and one answer are given. Everything else must take its default.
TEST(QuizSource, LeftOutKeysTakeTheirDefaults) {
  const Parsed p = parse("title = \"T\"\n[[question]]\nanswer = \"a\"\n");
  ASSERT_TRUE(p.ok) << p.error;
  // Comparing with a default-constructed QuizContent checks that the defaults the parser applies
  // to left-out keys are the ones the struct starts with.
  QuizContent expected;
  expected.title = "T";
  expected.questions = {QuestionContent{"a", "", "", "", "", "", ""}};
  EXPECT_EQ(p.source.content, expected);  // text layout, 1 answer, reveal none, #5A5F96, no codes
  EXPECT_TRUE(p.source.media.empty());
}

// Each row is a source built around one mistake. Only the start of the first error is compared, so
// wording after the checked part may change without breaking the row.
TEST(QuizSource, ErrorsNameFileLineAndWhatIsWrong) {
  const std::string q = "[[question]]\nanswer = \"a\"\n";
  std::string many = "title = \"T\"\n";
  for (int i = 0; i < 97; ++i) many += q;
  struct Row {
    std::string text;
    std::string expected;  // the start of the message
  };
  // Rows whose expected text stops at "q.toml:1: " check only the location of the error. The
  // 260-byte title is one over the limit of 259 counted in Windows-1252.
  const Row rows[] = {
      {"title = \"T\"\ncolour = 1\n" + q, "q.toml:2: unknown key \"colour\""},
      {"title = \"T\"\n" + q + "picture = \"x\"\n", "q.toml:4: unknown key \"picture\" in question 1"},
      {"title = \"T\n" + q, "q.toml:1: "},  // TOML syntax
      {q, "q.toml:1: the quiz has no title"},
      {"title = \"T\"\n", "q.toml:1: the quiz has no [[question]]"},
      {"title = 5\n" + q, "q.toml:1: title must be a text in quotes"},
      {"title = \"\xE4\xB8\xAD\"\n" + q, "q.toml:1: title: \"\xE4\xB8\xAD\" (U+4E2D) cannot be shown by the player"},
      {"title = \"a|b\"\n" + q, "q.toml:1: title: a \"|\" cannot be part of a text"},
      {"title = \"a\\u0000b\"\n" + q, "q.toml:1: title: a zero character"},
      {"title = \"" + std::string(260, 'x') + "\"\n" + q, "q.toml:1: title is 260 bytes in Windows-1252; at most 259"},
      {"title = \"" + std::string(130, '\xC3') + "\"\n" + q, "q.toml:1: "},  // bad UTF-8: toml++ refuses it
      {"title = \"T\"\nlayout = \"grid\"\n" + q, "q.toml:2: unknown layout \"grid\" (text, picture, audio or video)"},
      {"title = \"T\"\nreveal = \"all\"\n" + q, "q.toml:2: unknown reveal \"all\""},
      {"title = \"T\"\nwindow = \"large\"\n" + q, "q.toml:2: unknown window \"large\" (fixed or fit)"},
      {"title = \"T\"\n" + q + "case = \"strict\"\n", "q.toml:4: unknown case \"strict\" (ignore or exact)"},
      {"title = \"T\"\nanswers = 3\n" + q, "q.toml:2: answers must be 1 or 2"},
      {"title = \"T\"\nanswers = \"2\"\n" + q, "q.toml:2: answers = \"2\" is a text: answers is a number"},
      {"title = \"T\"\nbackground = \"5A5F96\"\n" + q, "q.toml:2: background must be \"#RRGGBB\""},
      {"title = \"T\"\nbackground = \"#5A5F9G\"\n" + q, "q.toml:2: background must be"},
      {"title = \"T\"\ncolumns = [\"a\", \"b\", \"c\"]\n" + q, "q.toml:2: columns holds at most two labels"},
      {"title = \"T\"\ncodes = [\"a\", \"b\"]\n" + q, "q.toml:2: 2 codes for 1 question: at most one code per question"},
      {"title = \"T\"\ncodes = [\"a\\nb\"]\n" + q, "q.toml:2: code 1: a reward code cannot hold a line break"},
      {"title = \"T\"\ncodes = [\"a\\rb\"]\n" + q, "q.toml:2: code 1: a reward code cannot hold a line break"},
      {many, "q.toml:194: more than 96 questions"},
      {"title = \"T\"\n[[question]]\ntext = \"x\"\n", "q.toml:2: question 1 has no answer"},
      {"title = \"T\"\nanswers = 2\n" + q, "q.toml:3: question 1 has no answer2"},
      {"title = \"T\"\n" + q + "answer2 = \"b\"\n", "q.toml:4: answer2 needs answers = 2"},
      {"title = \"T\"\nreveal = \"picture\"\n" + q + "explanation = \"e\"\n",
       "q.toml:5: a question's explanation is only kept with reveal"},
      {"title = \"T\"\n" + q + "media = \"red.jpg\"\n", "q.toml:4: media needs layout"},
      {"title = \"T\"\nlayout = \"picture\"\n" + q + "media = \"missing.jpg\"\n",
       "q.toml:5: cannot read the media file \"missing.jpg\""},
      {"title = \"T\"\nlayout = \"picture\"\n" + q + "media = \"fake.jpg\"\n",
       "q.toml:5: \"fake.jpg\" is not a picture (JPEG, GIF, PNG or BMP)"},
      {"title = \"T\"\nlayout = \"audio\"\n" + q + "answer_picture = \"beep.mp3\"\n",
       "q.toml:5: \"beep.mp3\" is not a picture (JPEG, GIF, PNG or BMP)"},
      {"title = \"T\"\nlayout = \"audio\"\n" + q + "media = \"blank.avi\"\n",
       "q.toml:5: \"blank.avi\": an audio quiz plays .mp3 clips"},
      {"title = \"T\"\nlayout = \"video\"\n" + q + "media = \"beep.mp3\"\n",
       "q.toml:5: \"beep.mp3\": a video quiz plays .avi clips"},
      // A picture's text only where there is the picture, in the player's encoding.
      {"title = \"T\"\nlayout = \"audio\"\n" + q + "media = \"beep.mp3\"\nalt = \"x\"\n",
       "q.toml:6: alt is the text of the question's picture: it needs layout = \"picture\""},
      {"title = \"T\"\nlayout = \"picture\"\n" + q + "alt = \"x\"\n",
       "q.toml:5: alt is the text of the question's picture: give the picture too (media = \"...\")"},
      {"title = \"T\"\nlayout = \"picture\"\n" + q + "media = \"red.jpg\"\nanswer_alt = \"x\"\n",
       "q.toml:6: answer_alt is the text of the answer picture: give the picture too"},
      {"title = \"T\"\nlayout = \"picture\"\n" + q + "media = \"red.jpg\"\nalt = \"\xE4\xB8\xAD\"\n",
       "q.toml:6: alt: \"\xE4\xB8\xAD\" (U+4E2D) cannot be shown by the player"},
      {"title = \"T\"\nlayout = \"picture\"\n" + q + "media = \"red.jpg\"\nalt = \"a|b\"\n",
       "q.toml:6: alt: a \"|\" cannot be part of a text"},
      // Choice questions: the choices, the right ones among them, and no key of a typed answer.
      {"title = \"T\"\n[[question]]\nchoices = \"a\"\nanswer = \"a\"\n", "q.toml:3: choices must be a list of texts"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\"]\nanswer = \"a\"\n",
       "q.toml:3: choices holds 1 choice; a choice question needs at least 2"},
      {"title = \"T\"\n[[question]]\nchoices = [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\"]\n"
       "answer = \"1\"\n",
       "q.toml:3: choices holds 11 choices; at most 10 fit"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"\"]\nanswer = \"a\"\n", "q.toml:3: choices 2 is empty"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"a\"]\nanswer = \"a\"\n",
       "q.toml:3: choices 2 \"a\" is choice 1 again"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a|b\", \"c\"]\nanswer = \"c\"\n",
       "q.toml:3: choices 1: a \"|\" cannot be part of a text"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\"]\nanswer = \"Loir\"\n",
       "q.toml:4: answer \"Loir\" is none of the choices; did you mean \"Loire\"?"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\"]\nanswer = \"Rh\xC3\xB4ne\"\n",
       "q.toml:4: answer \"Rh\xC3\xB4ne\" is none of the choices: write it as in choices"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"b\"]\nanswer = [\"a\", \"a\"]\n",
       "q.toml:4: answer names \"a\" twice"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"b\"]\nanswer = []\n", "q.toml:4: answer = [] names no choice"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"b\"]\nanswer = 1\n", "q.toml:4: answer must be one of the choices"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"b\"]\n", "q.toml:2: question 1 has no answer"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"b\"]\nanswer = \"a\"\naccept2 = [\"b\"]\n",
       "q.toml:5: accept2 is for a typed answer"},
      // Choices accepted beside the answer where the pupil picks one.
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\", \"Rh\xC3\xB4ne\"]\nanswer = \"Loire\"\naccept = [\"Sein\"]\n",
       "q.toml:5: accept 1 \"Sein\" is none of the choices; did you mean \"Seine\"?"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\", \"Rh\xC3\xB4ne\"]\nanswer = \"Loire\"\naccept = [\"Rhin\"]\n",
       "q.toml:5: accept 1 \"Rhin\" is none of the choices: write it as in choices"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\", \"Rh\xC3\xB4ne\"]\nanswer = \"Loire\"\naccept = [\"Seine\", \"Loire\"]\n",
       "q.toml:5: accept 2 \"Loire\" is the answer: accept gives the other right choices"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\", \"Rh\xC3\xB4ne\"]\nanswer = \"Loire\"\naccept = [\"Seine\", \"Seine\"]\n",
       "q.toml:5: accept 2 \"Seine\" is accepted already"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\", \"Rh\xC3\xB4ne\"]\nanswer = \"Loire\"\naccept = \"Seine\"\n", "q.toml:5: accept must be a list of texts"},
      {"title = \"T\"\n[[question]]\nchoices = [\"Loire\", \"Seine\", \"Rh\xC3\xB4ne\"]\nanswer = [\"Loire\"]\naccept = [\"Seine\"]\n",
       "q.toml:5: accept gives the other right choices where the pupil picks one: where several must be ticked"},
      {"title = \"T\"\nanswers = 2\nlayout = \"picture\"\n[[question]]\nchoices = [\"a\", \"b\"]\nanswer = \"a\"\n",
       "q.toml:5: choices need answers = 1"},
      {"title = \"T\"\n[[question]]\nchoices = [\"a\", \"b\"]\nanswer = \"a\"\nshuffle = \"yes\"\n",
       "q.toml:5: shuffle must be true or false"},
      {"title = \"T\"\n" + q + "shuffle = true\n", "q.toml:4: shuffle mixes a choice question's choices"},
      {"title = \"T\"\n[[question]]\nanswer = [\"x\"]\n", "q.toml:3: answer is a list, which only a choice question takes"},
      {"title = \"T\"\n[question]\nanswer = \"a\"\n", "q.toml:2: [question] is a single table: write [[question]]"},
      {"title = \"T\"\nquestion = [1]\n", "q.toml:2: question must be a list of [[question]] tables"},
      // A byte above 0x7F outside quotes, after texts of each kind.
      {"title = \"T\"\nr\xC3\xA9ponse = \"x\"\n" + q, "q.toml:2: a character other than plain ASCII outside quotes"},
      {"title = \"T = \"\xC3\x89videmment.\"\n" + q, "q.toml:1: a character other than plain ASCII"},
      {"title = \"T\\\\\"\xC3\xA9\n" + q, "q.toml:1: a character other than plain ASCII"},
      {"title = 'T\\'\xC3\xA9\n" + q, "q.toml:1: a character other than plain ASCII"},
      {"title = \"\"\"a\nb\"\"\"\"\"\n\xC3\xA9 = 1\n" + q, "q.toml:3: a character other than plain ASCII"},
      {"title = '''a\n'''\ncreator = \xC3\xA9\n" + q, "q.toml:3: a character other than plain ASCII"},
      {"title = \"T\n\xC3\xA9 = 1\n" + q, "q.toml:1: a text in \"...\" is not closed on its line"},
      // A quote or bracket glued to a bare word: the parser would not take it as
      // the start of a text, so a character after it would be outside quotes.
      {"title = \"T\"\ncreator = x'\xC3\xA9'\n" + q, "q.toml:2: a quote or bracket right after a word or value"},
      {"title = \"T\"\nk=99iot{'ta\xD8\xBF'}\n" + q, "q.toml:2: a quote or bracket right after a word or value"},
      {"title = \"T\"\nk=99ic={'ta\xD8\xBF'}\n" + q, "q.toml:2: an \"=\" where a value goes"},
      {"title = \"T\"\n[[\x01]]\n" + q, "q.toml:2: a control character"},
      {"title = \"\"\"a\\\xC3\xA9\"\"\"\n" + q, "q.toml:1: a \"\\\" before a character other than plain ASCII"},
      {"title = \"\"\"a\n\\ \xC3\xA9\n\"\"\"\n" + q, "q.toml:2: a \"\\\" before a character other than plain ASCII"},
  };
  // Every row must fail, and its first error must start with the expected text. substr with a
  // length past the end just returns the whole error, so a short message makes the comparison fail
  // rather than throw.
  for (const Row& row : rows) {
    const Parsed p = parse(row.text);
    EXPECT_FALSE(p.ok) << row.expected;
    EXPECT_EQ(p.error.substr(0, row.expected.size()), row.expected) << p.error;
  }
}

// What an author sees is every problem of the file at once, in line order,
// whatever order the reader meets them in (toml++ hands keys over sorted).
TEST(QuizSource, ReportsEveryProblemInLineOrder) {
  const Parsed p = parse(
      "title = \"T\"\n"
      "reveal = \"all\"\n"
      "answers = 3\n"
      "colour = 1\n"
      "[[question]]\n"
      "text = \"t\"\n"
      "answer = \" a\"\n"
      "media = \"red.jpg\"\n"
      "[[question]]\n"
      "text = \"\xF0\x9F\x90\xB1\"\n");
  // Six errors make ok false. The seventh problem is only a warning.
  EXPECT_FALSE(p.ok);
  const std::vector<std::pair<std::uint32_t, std::string>> expected = {
      {2, "unknown reveal"},         {3, "answers must be 1 or 2"}, {4, "unknown key \"colour\""},
      {7, "warning: answer \" a\""}, {8, "media needs layout"},    {9, "question 2 has no answer"},
      {10, "text: \"\xF0\x9F\x90\xB1\" (U+1F431) cannot be shown"},
  };
  // The count is ASSERTed first so the indexed loop below never reads past the report.
  ASSERT_EQ(p.report.problems.size(), expected.size()) << p.error;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string said = describeProblem("q.toml", p.report.problems[i], Language::English);
    // Each expected start is "q.toml:<line>: <text>", the form describeProblem produces. The
    // warning's own "warning: " prefix comes after the location.
    const std::string start = "q.toml:" + std::to_string(expected[i].first) + ": " + expected[i].second;
    EXPECT_EQ(said.substr(0, start.size()), start) << said;
  }
  // errors() and warnings() count the two kinds apart. Their sum, 6 + 1, is the seven problems
  // listed above.
  EXPECT_EQ(p.report.errors(), 6u);
  EXPECT_EQ(p.report.warnings(), 1u);
}

// A syntax error stops the reading, but what the lines before it got wrong
// is said too, and nothing that may come after it is called missing.
TEST(QuizSource, ASyntaxErrorComesWithTheMistakesBeforeIt) {
  // Each row pairs a source with every problem it must give, in order. The exact count proves
  // nothing past the syntax error is reported: the first row never sets a title, yet no "no title"
  // error appears.
  struct Row {
    std::string text;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"layout = \"grid\"\n[[question]]\nanswer = \"a\nb = 1\n",
       {"q.toml:1: unknown layout", "q.toml:3: a text in \"...\" is not closed"}},
      {"title = \"T\"\n[question]\nanswer = \"a\"\n[[question]]\nanswer = \"b\"\n",
       {"q.toml:2: [question] is a single table", "q.toml:4: [question] and [[question]] both"}},
      {"title = \"T\"\ncolumns = [\"a\",\n\"b\" \"c\"]\n", {"q.toml:3: a quote or bracket right after a word or value"}},
      {"title = \"T\"\ncolumns = [\"a\" 5]\n", {"q.toml:2: a list is not closed, or its items lack a \",\""}},
      {"title = \"T\"\ntitle = \"U\"\n", {"q.toml:2: \"title\" is given a second time"}},
      {"title = \"T\"\nlayout = picture\n", {"q.toml:2: a value that is neither a text nor a number"}},
      {"title = \"T\"\nanswers = two\n", {"q.toml:2: a value that is neither a text nor a number"}},
      {"title = \"T\"\n[question]\nanswer = \"a\"\n[question]\nanswer = \"b\"\n",
       {"q.toml:2: [question] is a single table", "q.toml:4: [question] a second time: write every question as"}},
      {"title = \"T\"\n= \"x\"\n", {"q.toml:2: not a line of a quiz source: each line is key = value"}},
      {"title = \"AC\\DC\"\n", {"q.toml:1: \"\\D\" is not an escape: write \\\\ for a backslash"}},
      {"title = \"T\"\n[[question]]\nanswer = \"a\"\nmedia = \"img\\photo.jpg\"\n",
       {"q.toml:4: a Windows path with \\: write the folders with /"}},
      {"title = \"\"\"T\n", {"q.toml:1: a text in triple quotes is never closed"}},
  };
  for (const Row& row : rows) {
    const Parsed p = parse(row.text);
    EXPECT_FALSE(p.ok);
    // The exact count is ASSERTed, streaming the source and the first error so that a failing row
    // can be found.
    ASSERT_EQ(p.report.problems.size(), row.expected.size()) << row.text << "\n" << p.error;
    for (std::size_t i = 0; i < row.expected.size(); ++i) {
      const std::string said = describeProblem("q.toml", p.report.problems[i], Language::English);
      EXPECT_EQ(said.substr(0, row.expected[i].size()), row.expected[i]) << said;
    }
  }
}

// Builds UTF-16 copies of an ASCII source by pairing each byte with a zero byte: the character
// first for little-endian and the zero first for big-endian.
TEST(QuizSource, AFileInAnotherEncodingIsToldToBeSavedAsUtf8) {
  const std::string ascii = "title = \"T\"\n[[question]]\nanswer = \"a\"\n";
  std::string utf16le, utf16be;
  for (char c : ascii) {
    utf16le += std::string{c, '\0'};
    utf16be += std::string{'\0', c};
  }
  struct Row {
    std::string text;
    std::string expected;
  };
  // Little-endian UTF-16 is recognised with or without a byte-order mark. The UTF-16 messages
  // carry no line number. The Windows-1252 byte in a comment is named, together with its line.
  const Row rows[] = {
      {"\xFF\xFE" + utf16le, "q.toml: the file is UTF-16: save it as UTF-8"},
      {utf16le, "q.toml: the file is UTF-16: save it as UTF-8"},
      {"\xFE\xFF" + utf16be, "q.toml: the file is UTF-16: save it as UTF-8"},
      {"title = \"T\"\n# Cr\xE9\x61teur\n", "q.toml:2: the file is not UTF-8 (byte 0xE9 here"},
  };
  for (const Row& row : rows) {
    const Parsed p = parse(row.text);
    EXPECT_FALSE(p.ok);
    // A wrong encoding is reported alone, as one problem.
    ASSERT_EQ(p.report.problems.size(), 1u);
    EXPECT_EQ(p.error.substr(0, row.expected.size()), row.expected) << p.error;
  }
}

// Each of the 60 questions has an unknown key, giving more errors than the cap. The report must
// stop at kMaxSourceProblems and set cut to show it was cut short.
TEST(QuizSource, StopsAfterFiftyProblems) {
  std::string text = "title = \"T\"\n";
  for (int i = 0; i < 60; ++i) text += "[[question]]\nanswer = \"a\"\nwrong = 1\n";
  const Parsed p = parse(text);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.report.problems.size(), kMaxSourceProblems);
  EXPECT_TRUE(p.report.cut);
}

// Each row must parse and give the title shown, in Windows-1252. The rows cover basic, literal and
// multi-line strings, escaped quotes, comments that hold quotes, a list with a comment inside, and
// a byte-order mark.
TEST(QuizSource, AccentsAreFineInEveryKindOfTextAndInComments) {
  const std::string q = "[[question]]\nanswer = \"a\"\n";
  struct Row {
    std::string text;
    std::string title;
  };
  // In a multi-line basic string, a backslash at the end of a line drops the line break and the
  // whitespace after it, so "a\\\n  é" gives "a" directly followed by the accented letter. In
  // literal strings a backslash stays as written.
  const Row rows[] = {
      {"title = \"\xC3\xA9t\xC3\xA9\"\n", "\xE9t\xE9"},
      {"title = \"a\\\"\xC3\xA9\"\n", "a\"\xE9"},
      {"title = '\xC3\xA9\\'\n", "\xE9\\"},
      {"title = \"\"\"\xC3\xA9\n\"\xC3\xA9\"\"\xC3\xA9\"\"\"\"\"\n", "\xE9\n\"\xE9\"\"\xE9\"\""},
      {"title = \"\"\"a\\\n  \xC3\xA9\"\"\"\n", "a\xE9"},  // a line-ending backslash
      {"title = \"\"\"a \\  \r\n\n \xC3\xA0 \\\n\xC3\xA9t\xC3\xA9\"\"\"\n", "a \xE0 \xE9t\xE9"},
      {"title = '''\xC3\xA9\n'\xC3\xA9'''\n", "\xE9\n'\xE9"},
      {"# R\xC3\xA9sum\xC3\xA9 \"\ntitle = \"T\" # \xC3\xA9t\xC3\xA9 '\n", "T"},
      {"\xEF\xBB\xBFtitle = \"T\"\n", "T"},  // byte-order mark
      {"title = 'T'\ncolumns = [ # \xC3\xA9\n  '\xC3\xA9',\n  \"b\" ]\n", "T"},
  };
  for (const Row& row : rows) {
    // The question is appended after each row, so every row must end where a [[question]] table
    // may begin.
    const Parsed p = parse(row.text + q);
    ASSERT_TRUE(p.ok) << p.error << "\n" << row.text;
    EXPECT_EQ(p.source.content.title, row.title) << row.text;
  }
}

// The limit is checked after conversion. This source holds twice the limit in bytes, yet a title
// of exactly 259 converted bytes is accepted, one under the 260 rejected in the errors test.
TEST(QuizSource, TextLimitCountsWindows1252Bytes) {
  std::string e259;
  for (int i = 0; i < 259; ++i) e259 += "\xC3\xA9";  // 518 UTF-8 bytes, 259 once converted
  const Parsed p = parse("title = \"" + e259 + "\"\n[[question]]\nanswer = \"a\"\n");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.source.content.title, std::string(259, '\xE9'));
}

// Sources of each layout, with the texts that need escaping in TOML.
std::vector<std::string> layoutSources() {
  // The sources cover each layout, the fit window and answer options. Later tests rely on back()
  // being the options source and on every media name existing in kData. The escaped quotes,
  // backslash, tab and line break exercise the writer's escaping on the way back.
  return {
      "title = \"Texte \\\"cit\xC3\xA9\\\" \\\\ fin\"\ncreator = \"\"\nlayout = \"text\"\nanswers = 1\n"
      "reveal = \"explanation\"\nbackground = \"#5A5F96\"\ncodes = [\"\", \"C\xE2\x80\x99" "2\"]\n"
      "[[question]]\ntext = \"tab\\there\"\nanswer = \"a\"\nexplanation = \"ligne\\nsuivante\"\n"
      "[[question]]\nanswer = \"b\"\n",
      "title = \"Images\"\ncreator = \"c\"\nlayout = \"picture\"\nanswers = 2\nreveal = \"both\"\n"
      "background = \"#FFFFFF\"\ncolumns = [\"Un\", \"Deux\"]\n"
      "[[question]]\nanswer = \"a\"\nanswer2 = \"b\"\nmedia = \"red.jpg\"\nalt = \"Un carr\xC3\xA9 rouge\"\n"
      "answer_picture = \"green.gif\"\nanswer_alt = \"Vert\"\n"
      "[[question]]\nanswer = \"c\"\nanswer2 = \"d\"\nexplanation = \"e\"\nmedia = \"green.gif\"\n",
      "title = \"Sons\"\ncreator = \"c\"\nlayout = \"audio\"\nanswers = 1\nreveal = \"picture\"\n"
      "background = \"#000000\"\ncolumns = [\"Seule\"]\ncodes = [\"X\"]\n"
      "[[question]]\nanswer = \"a\"\nmedia = \"beep.mp3\"\nanswer_picture = \"red.jpg\"\n",
      "title = \"Films\"\ncreator = \"c\"\nlayout = \"video\"\nanswers = 1\nreveal = \"none\"\n"
      "background = \"#123456\"\n[[question]]\nanswer = \"a\"\nmedia = \"blank.avi\"\n",
      // A window that fits its content, and no other option.
      "title = \"Fen\xC3\xAAtre\"\ncreator = \"c\"\nwindow = \"fit\"\n[[question]]\ntext = \"t\"\nanswer = \"a\"\n",
      // Answer options: accents, and accepted answers for some answers only.
      "title = \"Options\"\ncreator = \"c\"\nanswers = 2\naccents = \"ignore\"\n"
      "[[question]]\nanswer = \"Paris\"\nanswer2 = \"Marseille\"\naccept = [\"Lut\xC3\xA8" "ce\", \"Ville \\\"lumi\xC3\xA8re\\\"\"]\n"
      "[[question]]\nanswer = \"Rome\"\nanswer2 = \"G\xC3\xAAnes\"\naccept2 = [\"Genova\"]\n"
      "[[question]]\nanswer = \"Oslo\"\nanswer2 = \"Bergen\"\n",
  };
}

// The options source has three questions. accept lists alternatives for the first question's
// answer, and accept2 lists them for the second question's answer2. The third question has
// neither, yet it still gets an empty slot, so slots line up with questions by index.
TEST(QuizSource, AnswerOptionsAreReadIntoOneSlotPerQuestion) {
  const Parsed p = parse(layoutSources().back());
  ASSERT_TRUE(p.ok) << p.error;
  const AnswerOptions want = {AccentRule::Ignore,
                              {{{"Lut\xE8" "ce", "Ville \"lumi\xE8re\""}, {}}, {{}, {"Genova"}}, {}}};
  EXPECT_EQ(p.source.content.answerOptions, want);
  // Without the keys: nothing, and no slot.
  EXPECT_EQ(parse("title = \"T\"\n[[question]]\nanswer = \"a\"\naccept = []\n").source.content.answerOptions,
            AnswerOptions{});
}

// What inspect does with options it cannot use: left out with a note, the
// quiz otherwise read, as the player plays it without them.
TEST(QuizResources, DamagedAnswerOptionsAreLeftOutWithANote) {
  // Builds real resources from the options source. Each row then swaps only the options resource's
  // bytes for a damaged payload and reads everything back.
  const Parsed p = parse(layoutSources().back());
  ASSERT_TRUE(p.ok) << p.error;
  std::vector<Resource> resources;
  Message error;
  ASSERT_TRUE(quizResources(p.source, resources, error)) << error;
  // Three resources are expected, with the options at index 2 after the description and the codes.
  ASSERT_EQ(resources.size(), 3u);
  EXPECT_EQ(resources[2].name, ResourceId::of(106));
  // Both payloads are packed with the same LZW codec, so they unpack cleanly and only their
  // contents are at fault.
  std::vector<std::uint8_t> packedLater;  // a later layout: version 3
  ASSERT_EQ(lzw::pack(std::vector<std::uint8_t>{3, 1, 3, 0, 0, 0, 0, 0, 0}, packedLater), lzw::kOk);
  std::vector<std::uint8_t> packedNoChange;  // accents exact, nothing accepted
  ASSERT_EQ(lzw::pack(std::vector<std::uint8_t>{1, 0, 3, 0, 0, 0, 0, 0, 0}, packedNoChange), lzw::kOk);
  const struct {
    const char* name;
    std::vector<std::uint8_t> packed;
    std::string note;
  } rows[] = {
      {"not a packed stream", {0xFF, 0xFF, 0xFF}, "\"PATCH\" 106 does not unpack"},
      {"empty", {}, "\"PATCH\" 106 does not unpack"},
      {"a version this program does not know", packedLater, "the answer options (\"PATCH\" 106) are damaged"},
      {"options that change nothing", packedNoChange, "\"PATCH\" 106 changes no verdict"},
  };
  // Each row works on a copy of resources, so the next row starts from the intact set. The quiz
  // must still read with its three questions, while the options are dropped and exactly one note
  // explains why.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Resource> changed = resources;
    changed[2].data = row.packed;
    InspectedQuiz found;
    ASSERT_TRUE(readQuizResources(changed, found, error)) << error;
    EXPECT_EQ(found.content.questions.size(), 3u);
    // inUse() being false shows the damaged options are dropped whole, not partly applied.
    EXPECT_FALSE(found.content.answerOptions.inUse());
    ASSERT_EQ(found.notes.size(), 1u);
    EXPECT_TRUE(english(found.notes[0]).starts_with(row.note)) << found.notes[0];
  }
}

// Round trip: parse, write, parse again. The note passed to the writer becomes the first line "# a
// note". The reparse uses output written with an empty note.
TEST(QuizSource, WrittenSourceReadsBackToTheSameQuiz) {
  for (const std::string& text : layoutSources()) {
    const Parsed p = parse(text);
    ASSERT_TRUE(p.ok) << p.error;
    const std::string written = writeQuizSource(p.source.content, p.source.media, "a note");
    EXPECT_TRUE(written.starts_with("# a note\n"));
    QuizSource again;
    SourceReport report;
    // The media keep the names they were read under, relative to kData.
    ASSERT_TRUE(parseQuizSource(writeQuizSource(p.source.content, p.source.media, ""), cli::folderMediaReader(kData),
                                again, report))
        << (report.problems.empty() ? "" : renderMessage(report.problems[0].message, Language::English)) << "\n" << written;
    // Content is compared whole. Media are compared by bytes, in order.
    EXPECT_EQ(again.content, p.source.content) << written;
    ASSERT_EQ(again.media.size(), p.source.media.size());
    for (std::size_t i = 0; i < again.media.size(); ++i) EXPECT_EQ(again.media[i].bytes, p.source.media[i].bytes);
  }
}

// Source -> resources -> a copy of tiny.exe -> resources read back -> quiz.
TEST(QuizResources, BuiltExecutableGivesBackTheQuizOfEachLayout) {
  // Builds a real executable: the quiz resources are added to a copy of tiny.exe, then the PE
  // image and its resources are read back and the quiz is rebuilt from them.
  const std::vector<std::uint8_t> player = readFixture("tiny.exe");
  for (const std::string& text : layoutSources()) {
    const Parsed p = parse(text);
    ASSERT_TRUE(p.ok) << p.error;
    ResourceChanges changes;
    Message error;
    ASSERT_TRUE(quizResources(p.source, changes.add, error)) << error;
    std::vector<std::uint8_t> built;
    // writeResources reports success through ok(). player is const and stays as read, and built
    // receives the new image.
    ASSERT_TRUE(writeResources(player, changes, built).ok());
    PeImage image;
    std::vector<Resource> resources;
    ASSERT_EQ(readPeImage(built, image), PeStatus::Ok);
    ASSERT_EQ(readResources(built, image, resources), PeStatus::Ok);
    InspectedQuiz found;
    ASSERT_TRUE(readQuizResources(resources, found, error)) << error;
    // A description resource is present, so the quiz is not the demonstration one.
    EXPECT_FALSE(found.demonstration);
    QuizContent expected = p.source.content;
    // The codes resource holds one line per question, so reading back gives one code per question.
    // A quiz with fewer codes gets empty ones appended. Sources that already have one code per
    // question are left unchanged by the resize.
    expected.rewardCodes.resize(expected.questions.size());  // one line per question
    EXPECT_EQ(found.content, expected) << p.source.content.title;
    ASSERT_EQ(found.media.size(), p.source.media.size());
    for (std::size_t i = 0; i < found.media.size(); ++i) {
      EXPECT_EQ(found.media[i].bytes, p.source.media[i].bytes);
      EXPECT_EQ(found.media[i].question, p.source.media[i].question);
      EXPECT_EQ(found.media[i].role, p.source.media[i].role);
    }
  }
}

// The unpacked resources hold exactly the bytes the player parses.
TEST(QuizResources, PackedResourcesUnpackToTheQuizBytes) {
  // A text quiz with three questions. Only the first has an explanation, and the codes cover only
  // the first two questions, the first of them empty.
  const Parsed p = parse(
      "title = \"Capitales\"\ncreator = \"g\xC3\xA9o\"\nlayout = \"text\"\nanswers = 1\nreveal = \"both\"\n"
      "background = \"#5A5F96\"\ncodes = [\"\", \"K2\"]\n"
      "[[question]]\ntext = \"France\"\nanswer = \"Paris\"\nexplanation = \"508\"\n"
      "[[question]]\ntext = \"Italie\"\nanswer = \"Rome\"\n"
      "[[question]]\ntext = \"Espagne\"\nanswer = \"Madrid\"\n");
  ASSERT_TRUE(p.ok) << p.error;
  std::vector<Resource> resources;
  Message error;
  ASSERT_TRUE(quizResources(p.source, resources, error)) << error;
  // A text quiz with no media and default options needs only the description and the codes.
  ASSERT_EQ(resources.size(), 2u);
  std::vector<std::uint8_t> description, codes;
  ASSERT_EQ(lzw::unpack(resources[0].data, description), lzw::kOk);
  ASSERT_EQ(lzw::unpack(resources[1].data, codes), lzw::kOk);
  EXPECT_EQ(resources[0].name, ResourceId::of(104));
  EXPECT_EQ(resources[1].name, ResourceId::of(105));
  // Byte 0 is free; then type + 1, count, answers, five header fields, the
  // question groups, the reveal byte, the explanation pairs, the colour.
  const std::string expectedTail =
      std::string("\x01\x03\x01", 3) + "Capitales|g\xE9o||||" + "Paris|France|Rome|Italie|Madrid|Espagne|" + "\x03" +
      "508|||||" + "|" + "\x5A\x5F\x96";
  // ASSERT_GE keeps the substring inside description. Bytes after the colour are not checked.
  ASSERT_GE(description.size(), 1 + expectedTail.size());
  EXPECT_EQ(std::string(description.begin() + 1, description.begin() + 1 + expectedTail.size()), expectedTail);
  // Codes are CRLF-ended lines, one per question: the empty first code, "K2", and an empty line
  // for the third question, which had no code.
  EXPECT_EQ(std::string(codes.begin(), codes.end()), "\r\nK2\r\n\r\n");
}

// The resources a quiz executable carries for a source without errors.
std::vector<Resource> resourcesOf(const std::string& text) {
  // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
  // value. On failure the calling test goes on with whatever resources were built.
  const Parsed p = parse(text);
  EXPECT_TRUE(p.ok) << p.error;
  std::vector<Resource> resources;
  Message error;
  EXPECT_TRUE(quizResources(p.source, resources, error)) << error;
  return resources;
}

// The window's size travels in "PATCH" 106, version 2; a quiz that leaves it
// fixed, by default or by the key, builds the resources it always built.
TEST(QuizResources, AWindowThatFitsTravelsInTheOptionsAndOnlyThen) {
  // A left-out window and window = "fixed" must build byte-identical resources and no options
  // resource. Only "fit" adds resource 106, and it leaves the first two untouched.
  const std::string questions = "[[question]]\ntext = \"France\"\nanswer = \"Paris\"\n"
                                "[[question]]\ntext = \"Italie\"\nanswer = \"Rome\"\n";
  const std::vector<Resource> without = resourcesOf("title = \"T\"\n" + questions);
  ASSERT_EQ(without.size(), 2u);
  const std::vector<Resource> fixed = resourcesOf("title = \"T\"\nwindow = \"fixed\"\n" + questions);
  ASSERT_EQ(fixed.size(), 2u);
  for (std::size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(fixed[i].data, without[i].data) << i;

  const std::vector<Resource> fit = resourcesOf("title = \"T\"\nwindow = \"fit\"\n" + questions);
  ASSERT_EQ(fit.size(), 3u);
  EXPECT_EQ(fit[0].data, without[0].data);
  EXPECT_EQ(fit[1].data, without[1].data);
  EXPECT_EQ(fit[2].name, ResourceId::of(106));
  std::vector<std::uint8_t> options;
  ASSERT_EQ(lzw::unpack(fit[2].data, options), lzw::kOk);
  // The options payload starts with version 2. No other option is set in this quiz.
  EXPECT_EQ(options, (std::vector<std::uint8_t>{2, 0, 2, 0, 0, 0, 0, 1}));
  // With accents ignored as well: the same version, the accent byte set.
  const std::vector<Resource> both = resourcesOf("title = \"T\"\nwindow = \"fit\"\naccents = \"ignore\"\n" + questions);
  ASSERT_EQ(both.size(), 3u);
  ASSERT_EQ(lzw::unpack(both[2].data, options), lzw::kOk);
  // Only the second byte differs from the fit-only payload, so that byte carries the accent rule
  // while the version stays 2.
  EXPECT_EQ(options, (std::vector<std::uint8_t>{2, 1, 2, 0, 0, 0, 0, 1}));

  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources(fit, found, error)) << error;
  EXPECT_EQ(found.content.answerOptions.window, WindowSize::Fit);
  // The fit payload reads without notes, and inspect writes window = "fit" back into the source.
  EXPECT_TRUE(found.notes.empty());
  EXPECT_NE(writeQuizSource(found.content, {}, "").find("\nwindow = \"fit\"\n"), std::string::npos);
}

// Capitals, typos, order and the website travel in "PATCH" 106 as version
// 3, only for a quiz that uses one; inspect gives them back as written.
TEST(QuizResources, JudgingRulesAndTheWebsiteTravelAsOptionsVersion3) {
  // Writing the default rules out explicitly builds no options resource. Only rules that differ
  // from the defaults add one.
  const std::string questions = "[[question]]\ntext = \"Sel\"\nanswer = \"NaCl\"\n";
  const std::vector<Resource> plain = resourcesOf("title = \"T\"\ncase = \"ignore\"\ntypos = \"count\"\n"
                                                  "order = \"fixed\"\n" + questions);
  EXPECT_EQ(plain.size(), 2u) << "the defaults written out carry nothing";
  // The website holds "?" and "&" to check that it travels as given. In the payload it ends with a
  // "|".
  const std::string rules = "case = \"exact\"\ntypos = \"forgive\"\norder = \"shuffled\"\n"
                            "website = \"https://ecole.example/?a&b\"\n";
  const std::vector<Resource> resources = resourcesOf("title = \"T\"\n" + rules + questions);
  ASSERT_EQ(resources.size(), 3u);
  std::vector<std::uint8_t> options;
  ASSERT_EQ(lzw::unpack(resources[2].data, options), lzw::kOk);
  const std::string website = "https://ecole.example/?a&b|";
  // Version 3 leads the payload, and the website text follows the fixed bytes.
  std::vector<std::uint8_t> want = {3, 0, 1, 0, 0, 0, 1, 1, 1};
  want.insert(want.end(), website.begin(), website.end());
  EXPECT_EQ(options, want);

  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources(resources, found, error)) << error;
  const AnswerOptions& o = found.content.answerOptions;
  EXPECT_EQ(o.letterCase, CaseRule::Exact);
  EXPECT_EQ(o.typos, TypoRule::Forgive);
  EXPECT_EQ(o.order, QuestionOrder::Shuffled);
  EXPECT_EQ(o.website, "https://ecole.example/?a&b");
  // The four keys come back in the written source exactly as given, in the same order.
  EXPECT_NE(writeQuizSource(found.content, {}, "").find(rules), std::string::npos);
}

// A question's own case and accent rules travel as version 4, only for a
// quiz where a question has one; they judge that question alone, in the
// player's model as in inspect's source.
TEST(QuizResources, QuestionRulesTravelAsOptionsVersion4) {
  // case = "exact" applies quiz-wide. The second question then adds its own accepted answer and
  // its own accent and case rules.
  const std::string quiz = "title = \"T\"\ncase = \"exact\"\n"
                           "[[question]]\ntext = \"Sel\"\nanswer = \"NaCl\"\n"
                           "[[question]]\ntext = \"Ville\"\nanswer = \"\xC3\xA9vian\"\n";
  const std::vector<Resource> quizOnly = resourcesOf(quiz);
  const std::string own = "accept = [\"Evian-les-Bains\"]\naccents = \"ignore\"\ncase = \"ignore\"\n";
  const std::vector<Resource> resources = resourcesOf(quiz + own);
  ASSERT_EQ(resources.size(), 3u);
  // Question rules leave the description unchanged; they travel only in the options resource.
  EXPECT_EQ(resources[0].data, quizOnly[0].data);
  std::vector<std::uint8_t> options;
  ASSERT_EQ(lzw::unpack(resources[2].data, options), lzw::kOk);
  const std::string accepted = "Evian-les-Bains|";
  // Version 4 leads the payload. The accepted answer follows as a "|"-ended text.
  std::vector<std::uint8_t> want = {4, 0, 2, 0, 0, 1};
  want.insert(want.end(), accepted.begin(), accepted.end());
  // No accepted answer 2; the fixed window; case exact, typos counted, fixed
  // order; no website; question 1 by the quiz's rules (0 0), question 2
  // with accents ignored (1 + 1) and case ignored (1 + 0).
  for (int b : {0, 0, 1, 0, 0, int{'|'}, 0, 0, 2, 1}) want.push_back(static_cast<std::uint8_t>(b));
  EXPECT_EQ(options, want);

  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources(resources, found, error)) << error;
  EXPECT_TRUE(found.notes.empty());
  const AnswerOptions& o = found.content.answerOptions;
  // rulesFor takes a 0-based question index. Question 0 has no rules of its own and follows the
  // quiz's exact case, while question 1 overrides both case and accents.
  EXPECT_EQ(o.rulesFor(0).letterCase, CaseRule::Exact);
  EXPECT_EQ(o.rulesFor(1).letterCase, CaseRule::Ignore);
  EXPECT_EQ(o.rulesFor(1).accents, AccentRule::Ignore);
  const std::string source = writeQuizSource(found.content, {}, "");
  EXPECT_NE(source.find(own), std::string::npos) << source;
  // Writing the source and building again gives the same options bytes.
  EXPECT_EQ(resourcesOf(source)[2].data, resources[2].data);

  // Boxes are numbered from 1. "nacl" against NaCl under the quiz's exact case gets the capitals
  // verdict. "EVIAN" against the accented answer is right because that question ignores both case
  // and accents.
  PlayModel model(PlayQuiz::from(found.content));
  const std::pair<const char*, std::string_view> typed[] = {{"nacl", verdict::kCapitals}, {"EVIAN", verdict::kRight}};
  for (int box = 1; box <= 2; ++box) {
    model.setTyped(box, typed[box - 1].first);
    EXPECT_EQ(model.judge(box).verdict, typed[box - 1].second) << box;
  }

  // A version-4 layout with a rule byte out of range is damage.
  std::vector<std::uint8_t> damaged = options;
  // Following the byte layout above, the last byte is question 2's case rule. A 3 is outside its
  // range, so readAnswerOptions rejects it with BadRule.
  damaged.back() = 3;
  QuizContent read = found.content;
  EXPECT_EQ(readAnswerOptions(damaged, read), ReadStatus::BadRule);
}

// What the pictures show travels in "PATCH" 107, and only for a quiz that
// says it; a damaged one costs the page those texts, not the quiz.
TEST(QuizResources, PictureTextsTravelInTheirOwnResourceAndOnlyThen) {
  // Both pictures without any texts give four resources. Adding answer_alt inserts resource 107 at
  // index 2, while the description and codes stay byte-identical.
  const std::string question = "title = \"T\"\nlayout = \"picture\"\nreveal = \"picture\"\n[[question]]\n"
                               "answer = \"a\"\nmedia = \"red.jpg\"\nanswer_picture = \"green.gif\"\n";
  const std::vector<Resource> without = resourcesOf(question);
  ASSERT_EQ(without.size(), 4u);  // 104, 105 and the two pictures
  const std::vector<Resource> with = resourcesOf(question + "answer_alt = \"Vert \xC3\xA9t\xC3\xA9\"\n");
  ASSERT_EQ(with.size(), 5u);
  EXPECT_EQ(with[2].name, ResourceId::of(107));
  for (std::size_t i : {0u, 1u}) EXPECT_EQ(with[i].data, without[i].data) << i;
  std::vector<std::uint8_t> texts;
  ASSERT_EQ(lzw::unpack(with[2].data, texts), lzw::kOk);
  // The text arrives converted to Windows-1252 and ended by a "|".
  EXPECT_EQ(std::string(texts.begin(), texts.end()), "\x01\x01|Vert \xE9t\xE9|");

  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources(with, found, error)) << error;
  EXPECT_EQ(found.content.questions[0].answerPictureText, "Vert \xE9t\xE9");
  EXPECT_TRUE(found.notes.empty());
  // A payload that does not unpack costs only the picture text. readQuizResources still succeeds
  // and adds a single note.
  std::vector<Resource> damaged = with;
  damaged[2].data = {0xFF, 0xFF, 0xFF};
  ASSERT_TRUE(readQuizResources(damaged, found, error)) << error;
  EXPECT_EQ(found.content.questions[0].answerPictureText, "");
  ASSERT_EQ(found.notes.size(), 1u);
  EXPECT_TRUE(english(found.notes[0]).starts_with("\"PATCH\" 107 does not unpack")) << found.notes[0];
}

// Choices travel in "PATCH" 108, written only for a quiz that has a choice
// question; inspect gives the source back, and damaged kinds leave every
// question typed, against its first right choice, as the player plays it.
TEST(QuizResources, ChoicesTravelInTheirOwnResourceAndOnlyThen) {
  // A quiz of typed questions builds only the description and the codes. Adding a choice question
  // adds resource 108.
  const std::string typed = "title = \"T\"\n[[question]]\nanswer = \"Rome\"\n";
  const std::string withChoices = typed +
                                  "\n[[question]]\ntext = \"Lesquels ?\"\nchoices = [\"Le Rh\xC3\xB4ne\", \"La Seine\", "
                                  "\"L'Aude\"]\nanswer = [\"Le Rh\xC3\xB4ne\", \"L'Aude\"]\nshuffle = true\n";
  EXPECT_EQ(resourcesOf(typed).size(), 2u);  // 104 and 105 only
  const std::vector<Resource> with = resourcesOf(withChoices);
  ASSERT_EQ(with.size(), 3u);
  EXPECT_EQ(with[2].name, ResourceId::of(108));

  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources(with, found, error)) << error;
  EXPECT_TRUE(found.notes.empty());
  const QuestionContent& q = found.content.questions[1];
  EXPECT_EQ(q.kind, QuestionKind::Choice);
  EXPECT_EQ(q.answer1, "Le Rh\xF4ne");
  // The right choices are a bit mask, with bit i standing for choice i + 1: the first and third
  // choices give 0b101. An answer given as a list means Several, and shuffle = true gives
  // Shuffled. answer1 holds the first right choice.
  EXPECT_EQ(q.choices, (ChoiceParts{{"Le Rh\xF4ne", "La Seine", "L'Aude"}, 0b101, ChoiceMode::Several, ChoiceOrder::Shuffled}));
  const std::string written = writeQuizSource(found.content, found.media, "");
  EXPECT_NE(written.find("choices = [\"Le Rh\xC3\xB4ne\", \"La Seine\", \"L'Aude\"]\nanswer = [\"Le Rh\xC3\xB4ne\", "
                         "\"L'Aude\"]\nshuffle = true\n"),
            std::string::npos)
      << written;
  const std::vector<Resource> rebuilt = resourcesOf(written);
  ASSERT_EQ(rebuilt.size(), with.size());
  // Building again from the written source gives byte-identical resources.
  for (std::size_t i = 0; i < with.size(); ++i) EXPECT_EQ(rebuilt[i].data, with[i].data) << i;

  std::vector<Resource> damaged = with;
  std::vector<std::uint8_t> unpacked;
  ASSERT_EQ(lzw::unpack(with[2].data, unpacked), lzw::kOk);
  // 0x40 sets bit 6, which stands for a seventh choice when only three exist.
  unpacked.back() = 0x40;  // a right choice past the three
  ASSERT_EQ(lzw::pack(unpacked, damaged[2].data), lzw::kOk);
  ASSERT_TRUE(readQuizResources(damaged, found, error)) << error;
  // The damaged question is played as a typed one, keeping the first right choice as its answer.
  EXPECT_EQ(found.content.questions[1].kind, QuestionKind::Typed);
  EXPECT_EQ(found.content.questions[1].answer1, "Le Rh\xF4ne");
  ASSERT_EQ(found.notes.size(), 1u);
  EXPECT_TRUE(english(found.notes[0]).starts_with("the choices (\"PATCH\" 108) are damaged")) << found.notes[0];
}

// A question where the pupil picks one keeps its declared answer in the
// description and its accepted choices beside it: inspect writes them back
// as given, and the rebuilt quiz is the same bytes.
TEST(QuizResources, AcceptedChoicesComeBackAsWritten) {
  // A pick-one question: the answer is the third choice and accept adds the first, so the mask is
  // 0b101. The mode is One and the order is Written, since no shuffle key is given.
  const std::string source = "title = \"T\"\n\n[[question]]\nchoices = [\"La Seine\", \"La Loire\", \"Le Rh\xC3\xB4ne\"]\n"
                             "answer = \"Le Rh\xC3\xB4ne\"\naccept = [\"La Seine\"]\n";
  const std::vector<Resource> with = resourcesOf(source);
  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources(with, found, error)) << error;
  EXPECT_TRUE(found.notes.empty());
  const QuestionContent& q = found.content.questions[0];
  EXPECT_EQ(q.answer1, "Le Rh\xF4ne");
  EXPECT_EQ(q.choices, (ChoiceParts{{"La Seine", "La Loire", "Le Rh\xF4ne"}, 0b101, ChoiceMode::One, ChoiceOrder::Written}));
  const std::string written = writeQuizSource(found.content, found.media, "");
  // The source comes back as answer plus accept, not as a list, because answer1 remains the
  // declared answer even though it is not the first right choice.
  EXPECT_NE(written.find("answer = \"Le Rh\xC3\xB4ne\"\naccept = [\"La Seine\"]\n"), std::string::npos) << written;
  const std::vector<Resource> rebuilt = resourcesOf(written);
  ASSERT_EQ(rebuilt.size(), with.size());
  for (std::size_t i = 0; i < with.size(); ++i) EXPECT_EQ(rebuilt[i].data, with[i].data) << i;
}

// With no resources at all, reading succeeds and yields the built-in demonstration quiz: a picture
// quiz with seven questions.
TEST(QuizResources, AnExecutableWithoutADescriptionGivesTheDemonstrationQuiz) {
  InspectedQuiz found;
  Message error;
  ASSERT_TRUE(readQuizResources({}, found, error));
  EXPECT_TRUE(found.demonstration);
  EXPECT_EQ(found.content.title, "Nom du mirvo");
  EXPECT_EQ(found.content.columnLabel1, "Pr\xE9nom - Nom");
  EXPECT_EQ(found.content.questions.size(), 7u);
  EXPECT_EQ(found.content.type, QuizType::Picture);
  EXPECT_EQ(found.content.revealMode, RevealMode::TextAndPicture);
}

}  // namespace
}  // namespace mirvo::authoring

namespace mirvo::authoring {
namespace {

// A reader that lends its bytes (the studio's) reads every kind of media
// file as one that hands over its own copy: the same bytes kept (a picture
// as given, one prepared smaller, a clip), the same problems, and an empty
// file refused the same way.
TEST(QuizSource, LentMediaReadAsCopiedMedia) {
  // A second fixture folder provides a larger picture, which the overview comment calls one
  // prepared smaller.
  const std::filesystem::path pictures = std::filesystem::path(MIRVO_SOURCE_DIR) / "tests" / "data" / "pictures";
  const auto fileBytes = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  // Each case names a layout, the media name written in the source, and the bytes both readers
  // return. The readers ignore the name they are given.
  struct Case {
    std::string layout;
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  // The last case gives empty bytes, which both readers must see refused the same way.
  const Case cases[] = {
      {"picture", "m.jpg", fileBytes(kData / "red.jpg")},
      {"picture", "m.jpg", fileBytes(pictures / "q600x400.jpg")},
      {"audio", "m.mp3", fileBytes(kData / "beep.mp3")},
      {"picture", "m.jpg", {}},
  };
  for (const Case& c : cases) {
    const std::string text = "title = \"T\"\nlayout = \"" + c.layout + "\"\n[[question]]\nanswer = \"a\"\nmedia = \"" + c.name + "\"\n";
    // Unlike parse, this renders every problem, so the two readers' outcomes are compared message
    // by message.
    const auto read = [&](const MediaReader& reader) {
      Parsed p;
      p.ok = parseQuizSource(text, reader, p.source, p.report);
      for (const SourceProblem& problem : p.report.problems) p.error += describeProblem("q.toml", problem, Language::English) + "\n";
      return p;
    };
    // found hands over its own copy, while borrowed lends c.bytes. The cases array outlives both
    // parses and the comparisons below.
    const Parsed copied = read([&](std::string_view) { return MediaBytes::found(c.bytes); });
    const Parsed lent = read([&](std::string_view) { return MediaBytes::borrowed(c.bytes); });
    SCOPED_TRACE(c.layout + ", " + std::to_string(c.bytes.size()) + " bytes");
    // The parse succeeds exactly when the file is not empty, and the lent and copied readers must
    // agree.
    EXPECT_EQ(lent.ok, !c.bytes.empty()) << lent.error;
    EXPECT_EQ(lent.ok, copied.ok);
    EXPECT_EQ(lent.error, copied.error);
    ASSERT_EQ(lent.source.media.size(), copied.source.media.size());
    for (std::size_t i = 0; i < lent.source.media.size(); ++i) EXPECT_EQ(lent.source.media[i].bytes, copied.source.media[i].bytes);
  }
}

}  // namespace
}  // namespace mirvo::authoring
