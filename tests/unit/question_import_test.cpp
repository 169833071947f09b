// Importing questions: every reader's rules, the skipped types named by
// line, the encodings, the texts the player cannot hold, the question limit
// and --split; and what is written always passes check.
#include "authoring/question_import.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/base64.h"
#include "authoring/text_encoding.h"

#include "tests/unit/test_pictures.h"

namespace mirvo::authoring {
namespace {

struct Q {
  std::string text, answer;
  std::vector<std::string> accept;
  std::string explanation;
  friend bool operator==(const Q&, const Q&) = default;
};

std::ostream& operator<<(std::ostream& os, const Q& q) {
  os << "{" << q.text << " | " << q.answer << " |";
  for (const auto& a : q.accept) os << " " << a;
  return os << " | " << q.explanation << "}";
}

// What an import gives, read back through check as `mirvo check` reads it.
struct Imported {
  std::vector<std::vector<Q>> quizzes;
  std::vector<QuizType> types;
  std::vector<std::string> fileNames;
  std::vector<std::string> notes;  // "line:warning? message"
  std::string refusal;
  std::size_t media = 0;
};

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

Imported import(std::string_view file, ImportFormat format, char separator = 0, bool split = false,
                MediaReader media = {}) {
  ImportOptions o;
  o.format = format;
  o.separator = separator;
  o.split = split;
  o.name = "bank";
  o.fromFile = "bank.txt";
  o.media = std::move(media);
  const ImportResult r = importQuestions(bytesOf(file), o);
  Imported out;
  out.refusal = r.refusal ? renderMessage(*r.refusal, Language::English) : std::string();
  for (const SourceProblem& p : r.notes) {
    if (p.line == 0 && renderMessage(p.message, Language::English).starts_with("the explanations are kept")) continue;  // ExplanationsOfATextQuiz
    out.notes.push_back(std::to_string(p.line) + (p.warning ? ":w " : ": ") + renderMessage(p.message, Language::English));
  }
  for (const ImportedQuiz& quiz : r.quizzes) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const MediaFile& m : quiz.media) files[m.name] = m.bytes;
    out.media += quiz.media.size();
    const CheckedSource checked = checkSource(quiz.source, [&](std::string_view name) {
      const auto it = files.find(std::string(name));
      return it == files.end() ? MediaBytes::missing(message(MessageId::NoSuchFile)) : MediaBytes::found(it->second);
    });
    EXPECT_TRUE(checked.ok()) << quiz.source;
    // The one warning an import may leave: a text quiz's explanations, kept
    // though its layout reveals none (the import says so itself).
    for (const SourceProblem& p : checked.report.problems) {
      EXPECT_TRUE(p.warning && renderMessage(p.message, Language::English).starts_with("reveal = \"explanation\" in the text layout"))
          << describeProblem(quiz.fileName, p, Language::English);
    }
    std::vector<Q> qs;
    const QuizContent& c = checked.source.content;
    for (std::size_t i = 0; i < c.questions.size(); ++i) {
      Q q{cp1252ToUtf8(c.questions[i].questionText), cp1252ToUtf8(c.questions[i].answer1), {},
          cp1252ToUtf8(c.questions[i].explanation)};
      for (const std::string& a : c.answerOptions.acceptedFor(static_cast<int>(i), 1)) q.accept.push_back(cp1252ToUtf8(a));
      qs.push_back(q);
    }
    out.quizzes.push_back(qs);
    out.types.push_back(c.type);
    out.fileNames.push_back(quiz.fileName);
  }
  return out;
}

struct Case {
  const char* name;
  std::string file;
  std::vector<Q> questions;
  std::vector<std::string> notes;
};

void expectCase(const Case& c, const Imported& got) {
  SCOPED_TRACE(c.name);
  if (c.questions.empty()) {
    EXPECT_TRUE(got.quizzes.empty());
  } else {
    ASSERT_EQ(got.quizzes.size(), 1u);
    EXPECT_EQ(got.quizzes[0], c.questions);
  }
  EXPECT_EQ(got.notes, c.notes);
}

const std::string kOnlyShort = " (only short-answer questions are imported)";

TEST(ImportGift, EachRule) {
  const std::vector<Case> cases = {
      {"first answer is the answer, the others accepted",
       "France{=Paris =Lut\xC3\xA8" "ce =Ville lumi\xC3\xA8re}\n", {{"France", "Paris", {"Lut\xC3\xA8" "ce", "Ville lumi\xC3\xA8re"}, ""}}, {}},
      {"general feedback is the explanation", "France{=Paris####Depuis 508.}", {{"France", "Paris", {}, "Depuis 508."}}, {}},
      {"comments, category, title, html prefix",
       "// a comment\n$CATEGORY: $course$/G\xC3\xA9o\n\n::Q1::[html]La <b>France</b> &eacute;t&eacute;{=Paris}\n",
       {{"La France \xC3\xA9t\xC3\xA9", "Paris", {}, ""}}, {}},
      {"plain, moodle and markdown prefixes keep their text",
       "[plain]A<b>{=a}\n\n[moodle]B{=b}\n\n[markdown]*C*{=c}\n",
       {{"A<b>", "a", {}, ""}, {"B", "b", {}, ""}, {"*C*", "c", {}, ""}}, {}},
      {"escapes", "a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h\\ni{=x\\=y \\# \\~}",
       {{"a~b=c#d{e}f:g\\h i", "x=y # ~", {}, ""}}, {}},
      {"answers on lines of their own, a missing word",
       "Le {\n  =chat\n  =matou\n} dort.\n", {{"Le _____ dort.", "chat", {"matou"}, ""}}, {}},
      {"partial credit dropped, full credit kept",
       "Deux et deux{\n=%50%quatre\n=%100%4\n}", {{"Deux et deux", "4", {}, ""}},
       {"2:w partial-credit answer \"quatre\" (50%) dropped: the player judges an answer right or wrong"}},
      {"feedback of an answer dropped", "Q{=a#bien\n=b}", {{"Q", "a", {"b"}, ""}},
       {"1:w the feedback of answer \"a\" dropped: the player has one explanation a question"}},
      {"no answer worth full marks", "Q{=%50%a}",
       {},
       {"1:w partial-credit answer \"a\" (50%) dropped: the player judges an answer right or wrong",
        "1: skipped a short-answer question with no answer worth full marks"}},
      {"a title alone gives the text", "::Capitale::{=Paris}", {{"Capitale", "Paris", {}, ""}}, {}},
  };
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Gift));
}

TEST(ImportGift, SkipsEveryOtherTypeNamingItsLine) {
  const std::string file =
      "// types a quiz cannot ask\n"
      "Qui{~a =b ~c}\n\n"
      "Vrai{T}\n\n"
      "Faux{FALSE#non}\n\n"
      "Paires{=a -> 1 =b -> 2 =c -> 3}\n\n"
      "Combien{#3:0.5}\n\n"
      "Racontez{}\n\n"
      "Une simple description.\n\n"
      "Gardee{=oui}\n";
  const Imported got = import(file, ImportFormat::Gift);
  ASSERT_EQ(got.quizzes.size(), 1u);
  EXPECT_EQ(got.quizzes[0], (std::vector<Q>{{"Gardee", "oui", {}, ""}}));
  EXPECT_EQ(got.notes, (std::vector<std::string>{
                           "2: skipped a multiple-choice question" + kOnlyShort,
                           "4: skipped a true/false question" + kOnlyShort,
                           "6: skipped a true/false question" + kOnlyShort,
                           "8: skipped a matching question" + kOnlyShort,
                           "10: skipped a numerical question" + kOnlyShort,
                           "12: skipped an essay question" + kOnlyShort,
                           "14: skipped a description (no answer in braces)",
                       }));
}

std::string moodle(const std::string& questions) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "</quiz>\n";
}

std::string shortAnswer(const std::string& text, const std::string& answers, const std::string& extra = "") {
  return "<question type=\"shortanswer\">\n<name><text>n</text></name>\n<questiontext format=\"html\"><text><![CDATA[" +
         text + "]]></text>" + extra + "</questiontext>\n" + answers + "</question>\n";
}

TEST(ImportMoodleXml, EachRule) {
  const std::vector<Case> cases = {
      {"full marks are the answer and accepted, lower ones dropped",
       moodle(shortAnswer("France", "<answer fraction=\"100\"><text>Paris</text></answer>\n"
                                    "<answer fraction=\"50\"><text>Marseille</text></answer>\n"
                                    "<answer fraction=\"100.0000000\"><text>Lut&#232;ce</text></answer>\n")),
       {{"France", "Paris", {"Lut\xC3\xA8" "ce"}, ""}},
       {"7:w answer \"Marseille\" (fraction 50) dropped: the player judges an answer right or wrong"}},
      {"HTML becomes plain text, entities decoded",
       moodle(shortAnswer("<p dir=\"ltr\">La&nbsp;<b>capitale</b><br>de l&#x2019;&Eacute;tat &amp; co</p>",
                          "<answer fraction=\"100\"><text>Paris</text></answer>\n")),
       {{"La capitale de l\xE2\x80\x99\xC3\x89tat & co", "Paris", {}, ""}}, {}},
      {"general feedback is the explanation",
       moodle("<question type=\"shortanswer\"><questiontext format=\"html\"><text>Q</text></questiontext>"
              "<generalfeedback format=\"html\"><text>&lt;i&gt;Depuis&lt;/i&gt; 508</text></generalfeedback>"
              "<answer fraction=\"100\"><text>a</text><feedback><text></text></feedback></answer></question>\n"),
       {{"Q", "a", {}, "Depuis 508"}}, {}},
      {"usecase 1 is kept (as case = \"exact\")",
       moodle("<question type=\"shortanswer\"><questiontext><text>Q</text></questiontext>\n<usecase>1</usecase>\n"
              "<answer fraction=\"100\"><text>a</text></answer></question>\n"),
       {{"Q", "a", {}, ""}}, {}},
      {"usecase 0 beside usecase 1: each question keeps its own",
       moodle("<question type=\"shortanswer\"><questiontext><text>Q</text></questiontext>\n<usecase>1</usecase>\n"
              "<answer fraction=\"100\"><text>a</text></answer></question>\n"
              "<question type=\"shortanswer\"><questiontext><text>R</text></questiontext>\n<usecase>0</usecase>\n"
              "<answer fraction=\"100\"><text>b</text></answer></question>\n"),
       {{"Q", "a", {}, ""}, {"R", "b", {}, ""}}, {}},
      {"other types skipped and named, categories passed over",
       moodle("<question type=\"category\"><category><text>$course$/x</text></category></question>\n"
              "<question type=\"multichoice\"></question>\n<question type=\"truefalse\"></question>\n"
              "<question type=\"matching\"></question>\n<question type=\"numerical\"></question>\n"
              "<question type=\"essay\"></question>\n<question type=\"description\"></question>\n"
              "<question type=\"ordering\"></question>\n"),
       {},
       {"4: skipped a multiple-choice question" + kOnlyShort, "5: skipped a true/false question" + kOnlyShort,
        "6: skipped a matching question" + kOnlyShort, "7: skipped a numerical question" + kOnlyShort,
        "8: skipped an essay question" + kOnlyShort, "9: skipped a description" + kOnlyShort,
        "10: skipped a \"ordering\" question" + kOnlyShort}},
      {"not XML", "<quiz><question type=\"shortanswer\">\n</quiz>", {},
       {"2: skipped the whole file: it is not well-formed XML (unexpected end of data)"}},
  };
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::MoodleXml));
}

const std::vector<std::uint8_t> kJpeg = testPicture("q180x349.jpg");

// Capitals that count in the bank count in the quiz.
TEST(ImportMoodleXml, UsecaseOneMakesTheQuizCaseExact) {
  ImportOptions o;
  o.format = ImportFormat::MoodleXml;
  o.name = "bank";
  o.fromFile = "bank.xml";
  const auto bank = [&](const char* usecase) {
    return importQuestions(bytesOf(moodle(std::string("<question type=\"shortanswer\"><questiontext><text>Sel</text>"
                                                      "</questiontext><usecase>") + usecase + "</usecase><answer "
                                                      "fraction=\"100\"><text>NaCl</text></answer></question>\n")),
                           o);
  };
  const ImportResult exact = bank("1");
  ASSERT_EQ(exact.quizzes.size(), 1u);
  EXPECT_NE(exact.quizzes[0].source.find("\ncase = \"exact\"\n"), std::string::npos) << exact.quizzes[0].source;
  const ImportResult ignored = bank("0");
  ASSERT_EQ(ignored.quizzes.size(), 1u);
  EXPECT_EQ(ignored.quizzes[0].source.find("case ="), std::string::npos) << ignored.quizzes[0].source;
}

// A bank's pictures are never thrown away: a picture on any question makes
// a picture quiz, whose other questions show their text as a card.
TEST(ImportMoodleXml, EmbeddedPicturesMakeAPictureQuiz) {
  const std::string file = "<file name=\"la tour.jpg\" path=\"/\" encoding=\"base64\">" + base64Encode(kJpeg) + "</file>";
  const std::string img = "<p><img src=\"@@PLUGINFILE@@/la%20tour.jpg\" alt=\"\"></p>";
  const std::string answer = "<answer fraction=\"100\"><text>Paris</text></answer>\n";
  Imported every = import(moodle(shortAnswer("Ville" + img, answer, file) + shortAnswer(img, answer, file)),
                          ImportFormat::MoodleXml);
  ASSERT_EQ(every.types.size(), 1u);
  EXPECT_EQ(every.types[0], QuizType::Picture);
  EXPECT_EQ(every.media, 2u);
  EXPECT_TRUE(every.notes.empty());
  Imported some = import(moodle(shortAnswer("Ville" + img, answer, file) + shortAnswer("Sans", answer)),
                         ImportFormat::MoodleXml);
  ASSERT_EQ(some.types.size(), 1u);
  EXPECT_EQ(some.types[0], QuizType::Picture);
  EXPECT_EQ(some.media, 1u);
  EXPECT_EQ(some.notes, (std::vector<std::string>{"0:w a picture quiz: 1 of the 2 questions has a picture; the others "
                                                  "show their text in its place, as a card"}));
}

TEST(ImportDelimited, EachRule) {
  const std::vector<Case> cases = {
      {"tab", "France\tParis\tLut\xC3\xA8" "ce\n", {{"France", "Paris", {"Lut\xC3\xA8" "ce"}, ""}}, {}},
      {"comma", "France,Paris\nItalie,Rome\n", {{"France", "Paris", {}, ""}, {"Italie", "Rome", {}, ""}}, {}},
      {"semicolon beside commas", "Capitale, France;Paris\nCapitale, Italie;Rome\n",
       {{"Capitale, France", "Paris", {}, ""}, {"Capitale, Italie", "Rome", {}, ""}}, {}},
      {"quoted fields, doubled quotes, a line break inside",
       "\"Le \"\"grand\"\"\nlivre\",\"a,b\"\r\nsuite,c\r\n",
       {{"Le \"grand\" livre", "a,b", {}, ""}, {"suite", "c", {}, ""}}, {}},
      {"a header in English", "answer,question,explanation,accept,accept\nParis,France,Depuis 508,Lutece,\n",
       {{"France", "Paris", {"Lutece"}, "Depuis 508"}}, {}},
      {"a header in French", "Question;R\xC3\xA9ponse;Explication;Autres r\xC3\xA9ponses;Niveau\nFrance;Paris;Capitale;Lut\xC3\xA8" "ce;2\n",
       {{"France", "Paris", {"Lut\xC3\xA8" "ce"}, "Capitale"}},
       {"1:w column \"Niveau\" ignored (the columns are question, answer, accept, explanation, media)"}},
      {"a flashcard app's export", "#separator:tab\n#html:true\n#tags column:3\nLa <b>France</b>\tParis&nbsp;\tgeo\n",
       {{"La France", "Paris", {}, ""}}, {}},
      {"a line without an answer", "France\n\nItalie\tRome\n", {{"Italie", "Rome", {}, ""}},
       {"1: skipped a question without an answer"}},
  };
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Delimited));
}

TEST(ImportDelimited, SeparatorGiven) {
  const Imported got = import("a;b,c\n", ImportFormat::Delimited, ',');
  ASSERT_EQ(got.quizzes.size(), 1u);
  EXPECT_EQ(got.quizzes[0], (std::vector<Q>{{"a;b", "c", {}, ""}}));
}

TEST(ImportDelimited, MediaColumnReadsTheFilesNamed) {
  const MediaReader media = [](std::string_view name) {
    return name == "p.jpg" ? MediaBytes::found(kJpeg) : MediaBytes::missing(message(MessageId::NoSuchFile));
  };
  const Imported every = import("question,answer,media\nA,a,p.jpg\nB,b,p.jpg\n", ImportFormat::Delimited, 0, false, media);
  ASSERT_EQ(every.types.size(), 1u);
  EXPECT_EQ(every.types[0], QuizType::Picture);
  EXPECT_EQ(every.media, 2u);
  // PNG and BMP come in by what they are; the build makes them JPEG.
  const MediaReader bitmaps = [](std::string_view name) {
    return MediaBytes::found(testPicture(name == "p.bmp" ? "q100x50.bmp" : "q180x349.jpg"));
  };
  const Imported bmp = import("question,answer,media\nA,a,p.bmp\nB,b,p.jpg\n", ImportFormat::Delimited, 0, false, bitmaps);
  EXPECT_EQ(bmp.types, (std::vector<QuizType>{QuizType::Picture}));
  EXPECT_EQ(bmp.media, 2u);
  const Imported missing = import("question,answer,media\nA,a,p.jpg\nB,b,q.jpg\n", ImportFormat::Delimited, 0, false, media);
  EXPECT_EQ(missing.types[0], QuizType::Picture);
  EXPECT_EQ(missing.notes.back(), "3:w media \"q.jpg\" dropped: cannot read it: no such file or directory");
}

// Which layout a bank's media make: pictures anywhere make a picture quiz
// and are all written; clips only where every question has one of a kind.
TEST(ImportDelimited, LayoutFromTheMediaOfEveryQuestion) {
  const MediaReader media = [](std::string_view name) {
    if (name.ends_with(".jpg")) return MediaBytes::found(kJpeg);
    return MediaBytes::found(std::vector<std::uint8_t>{'I', 'D', '3', 3, 0});
  };
  const std::string picturesNote = "0:w a picture quiz: 2 of the 3 questions have a picture; the others show their "
                                   "text in its place, as a card";
  struct LayoutCase {
    const char* name;
    std::string rows;  // after the header
    QuizType type;
    std::size_t media;
    std::vector<std::string> notes;
  };
  const std::vector<LayoutCase> cases = {
      {"pictures on some", "A,a,p.jpg\nB,b,\nC,c,r.jpg\n", QuizType::Picture, 2, {picturesNote}},
      {"pictures and a clip", "A,a,p.jpg\nB,b,s.mp3\nC,c,r.jpg\n", QuizType::Picture, 2,
       {picturesNote, "3:w media \"s.mp3\" dropped: a clip plays only in a quiz in which every question has a clip of "
                      "its kind"}},
      {"a clip on every one", "A,a,s.mp3\nB,b,t.mp3\n", QuizType::Audio, 2, {}},
      {"a clip on some", "A,a,s.mp3\nB,b,\n", QuizType::Text, 0,
       {"2:w media \"s.mp3\" dropped: a clip plays only in a quiz in which every question has a clip of its kind"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Imported got = import("question,answer,media\n" + c.rows, ImportFormat::Delimited, 0, false, media);
    EXPECT_EQ(got.types, (std::vector<QuizType>{c.type}));
    EXPECT_EQ(got.media, c.media);
    EXPECT_EQ(got.notes, c.notes);
  }
}

TEST(ImportQuestions, Encodings) {
  struct Encoding {
    const char* name;
    std::string bytes;
    bool noted;
  };
  const std::vector<Encoding> encodings = {
      {"UTF-8", "\xC3\xA9t\xC3\xA9\t\xC3\xA9" "cole\n", false},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\t\xC3\xA9" "cole\n", false},
      {"UTF-16 little-endian", std::string("\xFF\xFE\xE9\0t\0\xE9\0\t\0\xE9\0" "c\0o\0l\0e\0\n\0", 22), false},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0\xE9\0t\0\xE9\0\t\0\xE9\0" "c\0o\0l\0e\0\n", 22), false},
      {"Windows-1252", "\xE9t\xE9\t\xE9" "cole\n", true},
  };
  for (const Encoding& e : encodings) {
    SCOPED_TRACE(e.name);
    const Imported got = import(e.bytes, ImportFormat::Delimited);
    ASSERT_EQ(got.quizzes.size(), 1u);
    EXPECT_EQ(got.quizzes[0], (std::vector<Q>{{"\xC3\xA9t\xC3\xA9", "\xC3\xA9" "cole", {}, ""}}));
    EXPECT_EQ(got.notes.size(), e.noted ? 1u : 0u);
    if (e.noted) {
      EXPECT_EQ(got.notes[0], "0:w the file is not UTF-8: read as Windows-1252 (save it as UTF-8 if its accents look wrong)");
    }
  }
}

TEST(ImportQuestions, TextsThePlayerCannotHoldAreReportedAsCheckDoes) {
  const std::string tooLong(260, 'x');
  const std::vector<Case> cases = {
      {"a character outside Windows-1252 in the answer skips the question", "Q\t\xF0\x9F\x98\x80\n", {},
       {"1: skipped a question: answer: \"\xF0\x9F\x98\x80\" (U+1F600) cannot be shown by the player (it shows "
        "Windows-1252 characters only)"}},
      {"a | in the text", "a|b\tc\n", {},
       {"1: skipped a question: text: a \"|\" cannot be part of a text (it separates the quiz's fields)"}},
      {"too long", "Q\t" + tooLong + "\n", {},
       {"1: skipped a question: answer is 260 bytes in Windows-1252; at most 259 fit"}},
      {"in an accepted answer or an explanation only that is dropped", "explanation,question,answer,accept\n" + tooLong +
       ",Q,a,\xE2\x84\x96\n",
       {{"Q", "a", {}, ""}},
       {"2:w accept 1: \"\xE2\x84\x96\" (U+2116) cannot be shown by the player (it shows Windows-1252 characters only); dropped",
        "2:w explanation is 260 bytes in Windows-1252; at most 259 fit; dropped"}},
      {"an accepted answer the same as the answer", "Q\tParis\tparis\n", {{"Q", "Paris", {}, ""}},
       {"1:w accepted answer \"paris\" dropped: the same as an answer before it"}},
      {"a binary file", std::string("PK\3\4\0\0Q\tA\n", 10), {},
       {"0: skipped the whole file: it holds zero bytes, so it is no text file (save a spreadsheet as CSV or as text "
        "with tabs)"}},
  };
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Delimited));
}

TEST(ImportQuestions, MoreThanAQuizHoldsIsRefusedOrSplit) {
  std::string file;
  for (int i = 1; i <= 97; ++i) file += "Q" + std::to_string(i) + "\tA" + std::to_string(i) + "\n";
  const Imported refused = import(file, ImportFormat::Delimited);
  EXPECT_TRUE(refused.quizzes.empty());
  EXPECT_EQ(refused.refusal, "97 questions to import: a quiz holds at most 96; --split writes them as several quizzes");
  const Imported split = import(file, ImportFormat::Delimited, 0, true);
  ASSERT_EQ(split.quizzes.size(), 2u);
  EXPECT_EQ(split.fileNames, (std::vector<std::string>{"bank-1.toml", "bank-2.toml"}));
  EXPECT_EQ(split.quizzes[0].size() + split.quizzes[1].size(), 97u);
  EXPECT_EQ(split.quizzes[1].back(), (Q{"Q97", "A97", {}, ""}));
  std::string ninetySix;
  for (int i = 1; i <= 96; ++i) ninetySix += "Q\tA" + std::to_string(i) + "\n";
  EXPECT_EQ(import(ninetySix, ImportFormat::Delimited, 0, true).fileNames, (std::vector<std::string>{"bank.toml"}));
}

TEST(ImportQuestions, ExplanationsOfATextQuizAreKeptAndSaidToShowNowhere) {
  ImportOptions o;
  o.name = "bank";
  const std::string gift = "Q{=a####Pourquoi.}";
  const ImportResult r = importQuestions(std::span(reinterpret_cast<const std::uint8_t*>(gift.data()), gift.size()), o);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(describeProblem("bank.gift", r.notes[0], Language::English),
            "bank.gift: warning: the explanations are kept, but a text quiz reveals none (check says so too); a picture "
            "layout shows them");
  ASSERT_EQ(r.quizzes.size(), 1u);
  EXPECT_NE(r.quizzes[0].source.find("explanation = \"Pourquoi.\""), std::string::npos);
}

TEST(ImportQuestions, FormatGuessedFromTheNameThenTheContent) {
  const auto guess = [](std::string_view name, std::string_view text) {
    return guessImportFormat(name, bytesOf(text));
  };
  EXPECT_EQ(guess("a.gift", "x"), ImportFormat::Gift);
  EXPECT_EQ(guess("a.XML", "x"), ImportFormat::MoodleXml);
  EXPECT_EQ(guess("a.csv", "{=a}"), ImportFormat::Delimited);
  EXPECT_EQ(guess("a.txt", "Q{=a}"), ImportFormat::Gift);
  EXPECT_EQ(guess("a.txt", "::t::Q{~a =b}"), ImportFormat::Gift);
  EXPECT_EQ(guess("a.txt", "\xEF\xBB\xBF<?xml version=\"1.0\"?><quiz/>"), ImportFormat::MoodleXml);
  EXPECT_EQ(guess("a.txt", "term\tdefinition"), ImportFormat::Delimited);
}

TEST(Base64, DecodesWhatItEncodesAndRefusesDamage) {
  for (std::size_t n = 0; n < 7; ++n) {
    const std::vector<std::uint8_t> bytes(kJpeg.begin(), kJpeg.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes) << n;
  }
  EXPECT_EQ(base64Decode("/9j/\n4A=="), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
  for (const char* bad : {"A", "AB=C", "A*==", "ABC=="}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace mirvo::authoring
