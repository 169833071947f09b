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

// One expected or imported question, compared field by field through the defaulted equality. A
// short-answer question leaves choices empty, right 0, mode One and order Written. `import` fills
// the choice fields only for choice questions, so those defaults are exactly what it gives for the
// others.
struct Q {
  // accept and explanation default to empty, so the brace lists in the cases, such as {"France",
  // "Paris", {}, ""}, build plain short-answer questions.
  Q(std::string text_, std::string answer_, std::vector<std::string> accept_ = {}, std::string explanation_ = {})
      : text(std::move(text_)), answer(std::move(answer_)), accept(std::move(accept_)), explanation(std::move(explanation_)) {}
  std::string text, answer;
  std::vector<std::string> accept;
  std::string explanation;
  // A choice question's (UTF-8); answer is then its first right choice.
  std::vector<std::string> choices;
  // Bit i set means choices[i] is right. For example, 0b010 over three choices marks only the
  // second.
  ChoiceSet right = 0;
  ChoiceMode mode = ChoiceMode::One;
  ChoiceOrder order = ChoiceOrder::Written;
  // EXPECT_EQ on whole vectors of Q needs this. Every member takes part, so a wrong mode or order
  // fails a case even when the texts match.
  friend bool operator==(const Q&, const Q&) = default;
};

// A choice question as import should give it.
Q choiceQ(std::string text, std::string explanation, std::vector<std::string> choices, ChoiceSet right,
          ChoiceMode mode = ChoiceMode::One, ChoiceOrder order = ChoiceOrder::Written) {
  // The answer is the text of the lowest set bit of right. For {"La Loire", "La Seine", "Le
  // Rhône"} with right 0b110: bit 0 is clear; at i=1 first becomes "La Seine"; at i=2 the bit is
  // set but first is no longer empty, so it stays "La Seine".
  std::string first;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (((right >> i) & 1u) != 0 && first.empty()) first = choices[i];
  }
  // accept stays empty: the choice cases expect no accepted answers beside the right choices.
  Q q(std::move(text), first, {}, std::move(explanation));
  q.choices = std::move(choices);
  q.right = right;
  q.mode = mode;
  q.order = order;
  return q;
}

// Lets gtest print a Q when a comparison fails. The choice part is printed only for choice
// questions, so a short-answer one reads {text | answer | accepts | explanation}.
std::ostream& operator<<(std::ostream& os, const Q& q) {
  os << "{" << q.text << " | " << q.answer << " |";
  for (const auto& a : q.accept) os << " " << a;
  os << " | " << q.explanation;
  if (!q.choices.empty()) {
    os << " | choices";
    for (const auto& c : q.choices) os << " [" << c << "]";
    os << " right " << q.right << (q.mode == ChoiceMode::Several ? " several" : " one")
       << (q.order == ChoiceOrder::Shuffled ? " shuffled" : "");
  }
  return os << "}";
}

// What an import gives, read back through check as `mirvo check` reads it.
struct Imported {
  // One inner vector per quiz file the import wrote, in the order importQuestions returns them.
  // types and fileNames hold the same quizzes at the same index.
  std::vector<std::vector<Q>> quizzes;
  std::vector<QuizType> types;
  std::vector<std::string> fileNames;
  std::vector<std::string> notes;  // "line:warning? message"
  // The refusal rendered in English, or empty when the import did not refuse.
  std::string refusal;
  // Media files summed over every written quiz.
  std::size_t media = 0;
};

// Copies the view byte by byte. Test strings built with an explicit length keep their zero bytes,
// which the encoding and binary-file cases rely on.
std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Runs the import, then reads each written source back through checkSource, as the command-line
// check would. The questions compared are the ones check parses, so a case passes only if what was
// written survives that round trip. A separator of 0 leaves the choice to the reader: the comma
// and semicolon cases show it picking one.
Imported import(std::string_view file, ImportFormat format, char separator = 0, bool split = false,
                MediaReader media = {}) {
  ImportOptions o;
  o.format = format;
  o.separator = separator;
  o.split = split;
  // With the name "bank", files are named bank.toml, or bank-1.toml, bank-2.toml and so on under
  // split.
  o.name = "bank";
  o.fromFile = "bank.txt";
  o.media = std::move(media);
  const ImportResult r = importQuestions(bytesOf(file), o);
  Imported out;
  out.refusal = r.refusal ? renderMessage(*r.refusal, Language::English) : std::string();
  for (const SourceProblem& p : r.notes) {
    if (p.line == 0 && renderMessage(p.message, Language::English).starts_with("the bank's feedback")) continue;  // ExplanationsOfATextQuiz
    if (renderMessage(p.message, Language::English).starts_with("the bank's category")) continue;  // CategoriesAreNamed
    out.notes.push_back(std::to_string(p.line) + (p.warning ? ":w " : ": ") + renderMessage(p.message, Language::English));
  }
  for (const ImportedQuiz& quiz : r.quizzes) {
    // The lookup handed to check resolves only the files this quiz itself carries. Any other name
    // comes back missing, which makes the ok() expectation below fail.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const MediaFile& m : quiz.media) files[m.name] = m.bytes;
    out.media += quiz.media.size();
    const CheckedSource checked = checkSource(quiz.source, [&](std::string_view name) {
      const auto it = files.find(std::string(name));
      return it == files.end() ? MediaBytes::missing(message(MessageId::NoSuchFile)) : MediaBytes::found(it->second);
    });
    // Printing the source shows the written text whenever check rejects it.
    EXPECT_TRUE(checked.ok()) << quiz.source;
    // An import writes nothing its own check warns about.
    for (const SourceProblem& p : checked.report.problems) ADD_FAILURE() << describeProblem(quiz.fileName, p, Language::English);
    std::vector<Q> qs;
    const QuizContent& c = checked.source.content;
    // Check keeps texts in Windows-1252. They are turned back into UTF-8 so they compare with the
    // UTF-8 literals of the cases.
    for (std::size_t i = 0; i < c.questions.size(); ++i) {
      Q q(cp1252ToUtf8(c.questions[i].questionText), cp1252ToUtf8(c.questions[i].answer1), {},
          cp1252ToUtf8(c.questions[i].explanation));
      // Only the accepted answers of answer 1 are gathered; the cases expect none for any other
      // answer.
      for (const std::string& a : c.answerOptions.acceptedFor(static_cast<int>(i), 1)) q.accept.push_back(cp1252ToUtf8(a));
      // Choice parts are copied only for choice questions. Other questions keep the struct's
      // defaults, matching the Q values the cases build.
      if (c.questions[i].kind == QuestionKind::Choice) {
        const ChoiceParts& parts = c.questions[i].choices;
        for (const std::string& t : parts.texts) q.choices.push_back(cp1252ToUtf8(t));
        q.right = parts.right;
        q.mode = parts.mode;
        q.order = parts.order;
      }
      qs.push_back(q);
    }
    out.quizzes.push_back(qs);
    out.types.push_back(c.type);
    out.fileNames.push_back(quiz.fileName);
  }
  return out;
}

// One import scenario. name goes to SCOPED_TRACE; questions are the expected content of the single
// quiz; notes are the expected notes, in order.
struct Case {
  const char* name;
  std::string file;
  std::vector<Q> questions;
  std::vector<std::string> notes;
};

// An empty question list means the import must write no quiz at all, because every question was
// skipped. Otherwise it must write exactly one. The ASSERT leaves the function when the count is
// wrong, so the notes are not compared then.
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

// Appended to each note that names a question type the import passes over.
const std::string kOnlyShort = " (only short-answer, multiple-choice and true/false questions are imported)";
constexpr ChoiceMode kOne = ChoiceMode::One;
constexpr ChoiceMode kSeveral = ChoiceMode::Several;
constexpr ChoiceOrder kWritten = ChoiceOrder::Written;
constexpr ChoiceOrder kShuffled = ChoiceOrder::Shuffled;
// "Vrai" then "Faux", the right one as a set.
constexpr ChoiceSet kTrue = 0b01;
// Bit 1 marks the second choice, "Faux", as the right one.
constexpr ChoiceSet kFalse = 0b10;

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
       {"2:w partial-credit answer \"quatre\" (50%) dropped: a quiz judges an answer right or wrong, with no part of "
        "the marks"}},
      {"feedback of an answer dropped", "Q{=a#bien\n=b}", {{"Q", "a", {"b"}, ""}},
       {"1:w the feedback of answer \"a\" dropped: a question has one explanation, shown whatever the answer "
        "(explanation)"}},
      {"no answer worth full marks", "Q{=%50%a}",
       {},
       {"1:w partial-credit answer \"a\" (50%) dropped: a quiz judges an answer right or wrong, with no part of the "
        "marks",
        "1: skipped a short-answer question with no answer worth full marks"}},
      {"a title alone gives the text", "::Capitale::{=Paris}", {{"Capitale", "Paris", {}, ""}}, {}},
  };
  // Each case is a file of its own, imported in the GIFT format.
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Gift));
}

TEST(ImportGift, Choices) {
  // Reused as the expected choice texts. The GIFT input holds the same UTF-8 bytes.
  const std::string seine = "La Seine", loire = "La Loire", rhone = "Le Rh\xC3\xB4ne";
  const std::vector<Case> cases = {
      {"one right: radio buttons, in the written order",
       "Fleuve de Paris{~La Loire =La Seine ~Le Rh\xC3\xB4ne}",
       {choiceQ("Fleuve de Paris", "", {loire, seine, rhone}, 0b010, kOne, kWritten)}, {}},
      {"no \"=\": each choice of a positive weight to tick, negative ones wrong",
       "Pairs{\n~%50%2\n~%-50%3\n~%50%4\n~5\n}",
       {choiceQ("Pairs", "", {"2", "3", "4", "5"}, 0b0101, kSeveral, kWritten)}, {}},
      {"a partial weight beside \"=\" is kept as right: the pupil still picks one, either is right",
       "Q{=a ~%50%b ~c#non}",
       {choiceQ("Q", "", {"a", "b", "c"}, 0b011, kOne, kWritten)},
       {"1:w choice \"b\" kept as a right one: the bank gives it part of the marks (50%), and a quiz judges a "
        "choice question right or wrong",
        "1:w the feedback of answer \"c\" dropped: a question has one explanation, shown whatever the answer (explanation)"}},
      {"two \"=\" beside a \"~\": one to pick, either right, as the bank means",
       "Fleuve{~La Loire =La Seine =Le Rh\xC3\xB4ne}",
       {choiceQ("Fleuve", "", {loire, seine, rhone}, 0b110, kOne, kWritten)}, {}},
      {"missing word, general feedback", "Le {=chat ~chien####Miaou} dort.",
       {choiceQ("Le _____ dort.", "Miaou", {"chat", "chien"}, 0b01, kOne, kWritten)}, {}},
      {"true or false, named in the maker's language",
       "Vrai{T}\n\nFaux{FALSE#non#oui}\n\nAussi{true}\n\nEt{f####Parce que.}",
       {choiceQ("Vrai", "", {"Vrai", "Faux"}, kTrue, kOne, kWritten),
        choiceQ("Faux", "", {"Vrai", "Faux"}, kFalse, kOne, kWritten),
        choiceQ("Aussi", "", {"Vrai", "Faux"}, kTrue, kOne, kWritten),
        choiceQ("Et", "Parce que.", {"Vrai", "Faux"}, kFalse, kOne, kWritten)},
       {"3:w the feedback of answer \"FALSE\" dropped: a question has one explanation, shown whatever the answer (explanation)"}},
      {"no right choice, a choice twice, more than 10: skipped by place, the others kept",
       "Aucun{~a ~b}\n\nDeux fois{=a ~b ~a}\n\nTrop{=c1 ~c2 ~c3 ~c4 ~c5 ~c6 ~c7 ~c8 ~c9 ~c10 ~c11}\n\nGarde{=x ~y}",
       {choiceQ("Garde", "", {"x", "y"}, 0b01, kOne, kWritten)},
       {"1: skipped a choice question with no right choice",
        "3: skipped a choice question that gives choice \"a\" twice",
        "5: skipped a choice question of 11 choices: at most 10 fit"}},
      {"a choice the player cannot hold", "Q{=a|b ~c}", {},
       {"1: skipped a question: choices 1: a \"|\" cannot be part of a text (it separates the quiz's fields)"}},
  };
  // Each case is imported on its own, so each one's line numbers start at 1.
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Gift));
}

TEST(ImportGift, TrueOrFalseInEnglishForAnEnglishMaker) {
  // The options are set by hand so that language is English. The other GIFT tests import without
  // setting it and get "Vrai" and "Faux".
  ImportOptions o;
  o.format = ImportFormat::Gift;
  o.name = "bank";
  o.language = Language::English;
  const ImportResult r = importQuestions(bytesOf("Sky is blue{T}"), o);
  ASSERT_EQ(r.quizzes.size(), 1u);
  // Looks for the choices and answer lines in the written source itself rather than in what check
  // reads back.
  EXPECT_NE(r.quizzes[0].source.find("choices = [\"True\", \"False\"]\nanswer = \"True\"\n"), std::string::npos)
      << r.quizzes[0].source;
}

TEST(ImportGift, SkipsEveryOtherTypeNamingItsLine) {
  const std::string file =
      "// types a quiz cannot ask\n"
      "Paires{=a -> 1 =b -> 2 =c -> 3}\n\n"
      "Combien{#3:0.5}\n\n"
      "Racontez{}\n\n"
      "Une simple description.\n\n"
      "Gardee{=oui}\n";
  const Imported got = import(file, ImportFormat::Gift);
  ASSERT_EQ(got.quizzes.size(), 1u);
  // Only the last question survives, as a plain short-answer question.
  EXPECT_EQ(got.quizzes[0], (std::vector<Q>{{"Gardee", "oui", {}, ""}}));
  EXPECT_EQ(got.notes, (std::vector<std::string>{
                           "2: skipped a matching question" + kOnlyShort,
                           "4: skipped a numerical question" + kOnlyShort,
                           "6: skipped an essay question" + kOnlyShort,
                           "8: skipped a description (no answer in braces)",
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
       {"7:w answer \"Marseille\" dropped: the bank gives it part of the marks (fraction 50), and a quiz judges an "
        "answer right or wrong"}},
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
       {"4: skipped a choice question of 0 choices: it needs at least 2", "5: skipped a choice question with no right choice",
        "6: skipped a matching question" + kOnlyShort, "7: skipped a numerical question" + kOnlyShort,
        "8: skipped an essay question" + kOnlyShort, "9: skipped a description" + kOnlyShort,
        "10: skipped a \"ordering\" question" + kOnlyShort}},
      {"not XML", "<quiz><question type=\"shortanswer\">\n</quiz>", {},
       {"2: skipped the whole file: it is not well-formed XML (unexpected end of data)"}},
  };
  // Each case is imported on its own as Moodle XML.
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::MoodleXml));
}

// One <answer> on one line. The text is wrapped in <p> inside CDATA, so the reader has to strip
// HTML from choices too. The feedback element is always present, but an empty one brings no note.
std::string choice(const std::string& fraction, const std::string& text, const std::string& feedback = "") {
  return "<answer fraction=\"" + fraction + "\" format=\"html\"><text><![CDATA[<p>" + text +
         "</p>]]></text><feedback format=\"html\"><text>" + feedback + "</text></feedback></answer>\n";
}

// The flags string must end in its own newline or be empty. The line counts in the Choices notes
// rely on this layout: question, questiontext, flags, one line per answer, then </question>.
std::string multichoice(const std::string& text, const std::string& flags, const std::string& answers) {
  return "<question type=\"multichoice\">\n<questiontext format=\"html\"><text>" + text + "</text></questiontext>\n" +
         flags + answers + "</question>\n";
}

TEST(ImportMoodleXml, Choices) {
  const std::string seine = "La Seine", loire = "La Loire", rhone = "Le Rh\xC3\xB4ne";
  // Picks one choice and keeps the written order, giving One and Written.
  const std::string written = "<single>true</single><shuffleanswers>false</shuffleanswers>\n";
  std::string fortyChoices;
  // Only the first of the forty is right. What matters is the count, which is over the limit of
  // 10.
  for (int i = 0; i < 40; ++i) fortyChoices += choice(i == 0 ? "100" : "0", "c" + std::to_string(i));
  const std::vector<Case> cases = {
      {"single: 100 right, 0 wrong, HTML made text",
       moodle(multichoice("Fleuve", written,
                          choice("0", loire) + choice("100", seine) + choice("0", "Le Rh&ocirc;ne"))),
       {choiceQ("Fleuve", "", {loire, seine, rhone}, 0b010, kOne, kWritten)}, {}},
      {"shuffleanswers 1 or missing draws the order, as the platform does",
       moodle(multichoice("A", "<single>1</single><shuffleanswers>1</shuffleanswers>\n", choice("100", "a") + choice("0", "b")) +
              multichoice("B", "", choice("100", "a") + choice("0", "b"))),
       {choiceQ("A", "", {"a", "b"}, 0b01, kOne, kShuffled), choiceQ("B", "", {"a", "b"}, 0b01, kOne, kShuffled)}, {}},
      {"several: positive fractions to tick, negative and 0 wrong",
       moodle(multichoice("Pairs", "<single>false</single><shuffleanswers>0</shuffleanswers>\n",
                          choice("50", "2") + choice("-100", "3") + choice("50.00000", "4") + choice("0", "5"))),
       {choiceQ("Pairs", "", {"2", "3", "4", "5"}, 0b0101, kSeveral, kWritten)}, {}},
      {"single with a partial fraction: kept as right, noted; one to pick, either right",
       moodle(multichoice("Q", written, choice("100", "a") + choice("33.33333", "b") + choice("-50", "c", "Non"))),
       {choiceQ("Q", "", {"a", "b", "c"}, 0b011, kOne, kWritten)},
       {"7:w choice \"b\" kept as a right one: the bank gives it part of the marks (fraction 33.33333), and a "
        "quiz judges a choice question right or wrong",
        "8:w the feedback of answer \"c\" dropped: a question has one explanation, shown whatever the answer (explanation)"}},
      {"true/false, named in the maker's language",
       moodle("<question type=\"truefalse\"><questiontext><text>Plate</text></questiontext>\n"
              "<generalfeedback><text>Ronde.</text></generalfeedback>\n"
              "<answer fraction=\"0\"><text>true</text></answer>\n<answer fraction=\"100\"><text>false</text></answer>\n"
              "</question>\n"),
       {choiceQ("Plate", "Ronde.", {"Vrai", "Faux"}, kFalse, kOne, kWritten)}, {}},
      {"no right choice, 40 choices: skipped by place, the others kept",
       moodle(multichoice("Aucun", written, choice("0", "a") + choice("-100", "b")) +
              multichoice("Quarante", written, fortyChoices) + multichoice("Garde", written, choice("100", "x") + choice("0", "y"))),
       {choiceQ("Garde", "", {"x", "y"}, 0b01, kOne, kWritten)},
       {"3: skipped a choice question with no right choice", "9: skipped a choice question of 40 choices: at most 10 fit"}},
  };
  // Each case is imported on its own as Moodle XML.
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::MoodleXml));
}

// A bank of one question of each common kind keeps its short-answer,
// multiple-choice and true/false questions and names the others.
TEST(ImportMoodleXml, OneQuestionOfEachCommonKind) {
  const Imported got = import(moodle(shortAnswer("Capitale", "<answer fraction=\"100\"><text>Paris</text></answer>\n") +
                                     multichoice("Fleuve", "", choice("100", "La Seine") + choice("0", "La Loire")) +
                                     "<question type=\"truefalse\"><questiontext><text>Ronde</text></questiontext>"
                                     "<answer fraction=\"100\"><text>true</text></answer>"
                                     "<answer fraction=\"0\"><text>false</text></answer></question>\n"
                                     "<question type=\"matching\"></question>\n<question type=\"numerical\"></question>\n"
                                     "<question type=\"cloze\"></question>\n"),
                              ImportFormat::MoodleXml);
  ASSERT_EQ(got.quizzes.size(), 1u);
  // The three kept questions are the short-answer, the multiple-choice and the true/false one.
  EXPECT_EQ(got.quizzes[0].size(), 3u);
  EXPECT_EQ(got.notes, (std::vector<std::string>{"14: skipped a matching question" + kOnlyShort,
                                                 "15: skipped a numerical question" + kOnlyShort,
                                                 "16: skipped an embedded-answers (cloze) question" + kOnlyShort}));
}

// Loaded once and used both as the embedded picture and as the bytes the media readers return.
const std::vector<std::uint8_t> kJpeg = testPicture("q180x349.jpg");

// Capitals that count in the bank count in the quiz.
TEST(ImportMoodleXml, UsecaseOneMakesTheQuizCaseExact) {
  ImportOptions o;
  o.format = ImportFormat::MoodleXml;
  o.name = "bank";
  o.fromFile = "bank.xml";
  // Builds a one-question bank whose only difference is the usecase value given.
  const auto bank = [&](const char* usecase) {
    return importQuestions(bytesOf(moodle(std::string("<question type=\"shortanswer\"><questiontext><text>Sel</text>"
                                                      "</questiontext><usecase>") + usecase + "</usecase><answer "
                                                      "fraction=\"100\"><text>NaCl</text></answer></question>\n")),
                           o);
  };
  const ImportResult exact = bank("1");
  ASSERT_EQ(exact.quizzes.size(), 1u);
  // With usecase 1 the written source holds a line reading case = "exact".
  EXPECT_NE(exact.quizzes[0].source.find("\ncase = \"exact\"\n"), std::string::npos) << exact.quizzes[0].source;
  const ImportResult ignored = bank("0");
  ASSERT_EQ(ignored.quizzes.size(), 1u);
  // With usecase 0 no case line is written at all.
  EXPECT_EQ(ignored.quizzes[0].source.find("case ="), std::string::npos) << ignored.quizzes[0].source;
}

// A bank's pictures are never thrown away: a picture on any question makes
// a picture quiz, whose other questions show their text as a card.
TEST(ImportMoodleXml, EmbeddedPicturesMakeAPictureQuiz) {
  // The file name holds a space, while the <img> refers to it as la%20tour.jpg. The picture is
  // found only if the reader decodes the reference to match the name.
  const std::string file = "<file name=\"la tour.jpg\" path=\"/\" encoding=\"base64\">" + base64Encode(kJpeg) + "</file>";
  const std::string img = "<p><img src=\"@@PLUGINFILE@@/la%20tour.jpg\" alt=\"\"></p>";
  const std::string answer = "<answer fraction=\"100\"><text>Paris</text></answer>\n";
  // Both questions refer to the same file, yet two media files are counted. The second question
  // has the picture and no text.
  Imported every = import(moodle(shortAnswer("Ville" + img, answer, file) + shortAnswer(img, answer, file)),
                          ImportFormat::MoodleXml);
  ASSERT_EQ(every.types.size(), 1u);
  EXPECT_EQ(every.types[0], QuizType::Picture);
  EXPECT_EQ(every.media, 2u);
  EXPECT_TRUE(every.notes.empty());
  // Only the first question has a picture. The quiz is still a picture quiz, with one media file
  // and the line-0 note about the question shown as a card.
  Imported some = import(moodle(shortAnswer("Ville" + img, answer, file) + shortAnswer("Sans", answer)),
                         ImportFormat::MoodleXml);
  ASSERT_EQ(some.types.size(), 1u);
  EXPECT_EQ(some.types[0], QuizType::Picture);
  EXPECT_EQ(some.media, 1u);
  EXPECT_EQ(some.notes, (std::vector<std::string>{"0:w a picture quiz (layout = \"picture\"): 1 of the 2 questions has a "
                                                  "picture; the others show their text in its place, as a card"}));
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
  // Each case is imported on its own, with the reader picking the separator.
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Delimited));
}

TEST(ImportDelimited, SeparatorGiven) {
  // With ',' given, the ';' is plain text inside the first field.
  const Imported got = import("a;b,c\n", ImportFormat::Delimited, ',');
  ASSERT_EQ(got.quizzes.size(), 1u);
  EXPECT_EQ(got.quizzes[0], (std::vector<Q>{{"a;b", "c", {}, ""}}));
}

TEST(ImportDelimited, MediaColumnReadsTheFilesNamed) {
  // Only "p.jpg" is found; every other name is missing.
  const MediaReader media = [](std::string_view name) {
    return name == "p.jpg" ? MediaBytes::found(kJpeg) : MediaBytes::missing(message(MessageId::NoSuchFile));
  };
  // The header names a media column. Both rows name p.jpg, so two pictures are written and the
  // quiz is a picture quiz.
  const Imported every = import("question,answer,media\nA,a,p.jpg\nB,b,p.jpg\n", ImportFormat::Delimited, 0, false, media);
  ASSERT_EQ(every.types.size(), 1u);
  EXPECT_EQ(every.types[0], QuizType::Picture);
  EXPECT_EQ(every.media, 2u);
  // PNG and BMP come in by what they are; the build makes them JPEG.
  const MediaReader bitmaps = [](std::string_view name) {
    // Every name gets real bytes here: the BMP test picture for p.bmp, the JPEG for anything else.
    return MediaBytes::found(testPicture(name == "p.bmp" ? "q100x50.bmp" : "q180x349.jpg"));
  };
  const Imported bmp = import("question,answer,media\nA,a,p.bmp\nB,b,p.jpg\n", ImportFormat::Delimited, 0, false, bitmaps);
  EXPECT_EQ(bmp.types, (std::vector<QuizType>{QuizType::Picture}));
  EXPECT_EQ(bmp.media, 2u);
  const Imported missing = import("question,answer,media\nA,a,p.jpg\nB,b,q.jpg\n", ImportFormat::Delimited, 0, false, media);
  EXPECT_EQ(missing.types[0], QuizType::Picture);
  // Only the last note is compared; the line-0 picture-layout note comes along as well.
  EXPECT_EQ(missing.notes.back(), "3:w media \"q.jpg\" dropped: cannot read it: no such file or directory");
}

// Which layout a bank's media make: pictures anywhere make a picture quiz
// and are all written; clips only where every question has one of a kind.
TEST(ImportDelimited, LayoutFromTheMediaOfEveryQuestion) {
  const MediaReader media = [](std::string_view name) {
    // Each name not ending in .jpg gets a few bytes that the cases below expect to be taken as a
    // clip.
    if (name.ends_with(".jpg")) return MediaBytes::found(kJpeg);
    return MediaBytes::found(std::vector<std::uint8_t>{'I', 'D', '3', 3, 0});
  };
  // Shared by the first two cases, where two of the three rows have a picture.
  const std::string picturesNote = "0:w a picture quiz (layout = \"picture\"): 2 of the 3 questions have a "
                                   "picture; the others show their text in its place, as a card";
  struct LayoutCase {
    const char* name;
    std::string rows;  // after the header
    QuizType type;
    std::size_t media;
    std::vector<std::string> notes;
  };
  // Pictures win: beside pictures a clip is dropped and only the two pictures are written. Clips
  // make an Audio quiz only when every row has one. With a clip on only some rows, the clip is
  // dropped and the quiz stays Text with no media.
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
  // Each entry holds the same two fields in a different encoding. The UTF-16 strings are built
  // with an explicit length of 22: a 2-byte mark plus 10 characters of 2 bytes, including the zero
  // bytes. Only the Windows-1252 bytes bring a note.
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
    // Every encoding must come out as the same UTF-8 texts.
    EXPECT_EQ(got.quizzes[0], (std::vector<Q>{{"\xC3\xA9t\xC3\xA9", "\xC3\xA9" "cole", {}, ""}}));
    EXPECT_EQ(got.notes.size(), e.noted ? 1u : 0u);
    if (e.noted) {
      EXPECT_EQ(got.notes[0], "0:w the file is not UTF-8: read as Windows-1252 (save it as UTF-8 if its accents look wrong)");
    }
  }
}

TEST(ImportQuestions, TextsThePlayerCannotHoldAreReportedAsCheckDoes) {
  // 260 bytes is one more than the 259 a text may hold.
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
       {"0: skipped the whole file: it holds bytes of value zero, so it is no text file (save a spreadsheet as CSV "
        "or as text with tabs)"}},
  };
  // Each case is imported on its own as a delimited file.
  for (const Case& c : cases) expectCase(c, import(c.file, ImportFormat::Delimited));
}

TEST(ImportQuestions, MoreThanAQuizHoldsIsRefusedOrSplit) {
  std::string file;
  // 97 questions is one more than a quiz holds.
  for (int i = 1; i <= 97; ++i) file += "Q" + std::to_string(i) + "\tA" + std::to_string(i) + "\n";
  const Imported refused = import(file, ImportFormat::Delimited);
  // Without split nothing is written, and the only outcome is the refusal text.
  EXPECT_TRUE(refused.quizzes.empty());
  EXPECT_EQ(refused.refusal, "97 questions to import: a quiz holds at most 96; --split writes them as several quizzes");
  const Imported split = import(file, ImportFormat::Delimited, 0, true);
  ASSERT_EQ(split.quizzes.size(), 2u);
  EXPECT_EQ(split.fileNames, (std::vector<std::string>{"bank-1.toml", "bank-2.toml"}));
  EXPECT_EQ(split.quizzes[0].size() + split.quizzes[1].size(), 97u);
  // The last question of the file ends the second quiz, so split keeps the file's order.
  EXPECT_EQ(split.quizzes[1].back(), (Q{"Q97", "A97", {}, ""}));
  std::string ninetySix;
  // 96 questions all share the text "Q". Under split this still makes one file, with no number in
  // its name.
  for (int i = 1; i <= 96; ++i) ninetySix += "Q\tA" + std::to_string(i) + "\n";
  EXPECT_EQ(import(ninetySix, ImportFormat::Delimited, 0, true).fileNames, (std::vector<std::string>{"bank.toml"}));
}

// A bank's feedback is shown: the text layout shows no explanation, so the
// quiz takes the picture layout (each question's text on a card). The
// category a bank files its questions under is named as not kept.
TEST(ImportQuestions, FeedbackIsShownAndCategoriesAreNamed) {
  ImportOptions o;
  o.name = "bank";
  const std::string gift = "$CATEGORY: $course$/G\xC3\xA9o\n\nQ{=a####Pourquoi.}";
  // The bytes are passed straight from the string's storage rather than through bytesOf; the
  // content is the same.
  const ImportResult r = importQuestions(std::span(reinterpret_cast<const std::uint8_t*>(gift.data()), gift.size()), o);
  std::vector<std::string> said;
  for (const SourceProblem& p : r.notes) said.push_back(describeProblem("bank.gift", p, Language::English));
  EXPECT_EQ(said, (std::vector<std::string>{
                      "bank.gift: warning: the bank's feedback is each question's explanation, shown once it is "
                      "answered: the quiz takes the picture layout (layout = \"picture\"), each question's text on a "
                      "card, as the text layout shows no explanation",
                      "bank.gift:1: warning: the bank's category \"$course$/G\xC3\xA9o\" is not kept: a quiz has none (its "
                      "questions are imported all the same)"}));
  ASSERT_EQ(r.quizzes.size(), 1u);
  EXPECT_NE(r.quizzes[0].source.find("explanation = \"Pourquoi.\""), std::string::npos);
  EXPECT_NE(r.quizzes[0].source.find("layout = \"picture\""), std::string::npos);
  // This reader finds no file at all. Check passes because the written quiz names no media.
  const CheckedSource checked = checkSource(r.quizzes[0].source, [](std::string_view) { return MediaBytes::missing(message(MessageId::NoSuchFile)); });
  EXPECT_TRUE(checked.ok());
  EXPECT_TRUE(checked.report.problems.empty());
}

TEST(ImportQuestions, FormatGuessedFromTheNameThenTheContent) {
  // The extension decides first, in any case, as a.XML and the a.csv holding GIFT-like text show.
  // A .txt name falls back to the content, which is still recognised as XML after a byte-order
  // mark.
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
  // Lengths 0 to 6 take every remainder modulo 3, so both padded and unpadded endings go through
  // the round trip.
  for (std::size_t n = 0; n < 7; ++n) {
    // The first n bytes of the test picture serve as arbitrary data.
    const std::vector<std::uint8_t> bytes(kJpeg.begin(), kJpeg.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes) << n;
  }
  // The line break inside the encoded text is passed over.
  EXPECT_EQ(base64Decode("/9j/\n4A=="), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
  // Refused inputs: a length not a multiple of 4, "=" before the end, a character outside the
  // alphabet, and a length of 5.
  for (const char* bad : {"A", "AB=C", "A*==", "ABC=="}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace mirvo::authoring
