// Writing a quiz for a question bank: what export writes, import reads back
// to the same quiz, in both formats; and what a format cannot carry is named.
#include "authoring/question_export.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <utility>

#include "authoring/authoring.h"
#include "authoring/question_import.h"

#include "tests/unit/test_pictures.h"

namespace mirvo::authoring {
namespace {

// Read once when the test program starts; the round trip compares media only by these bytes, so a
// picture must come back byte for byte.
const std::vector<std::uint8_t> kJpeg = testPicture("q180x349.jpg");
const std::vector<std::uint8_t> kGif = testPicture("q180x135.gif");

// Only the first answer, the text and the explanation are set; every other field keeps its
// default, so the round trip also checks that defaults survive.
QuestionContent question(std::string answer, std::string text, std::string explanation = {}) {
  QuestionContent q;
  q.answer1 = std::move(answer);
  q.questionText = std::move(text);
  q.explanation = std::move(explanation);
  return q;
}

// Texts in Windows-1252, with every character either format escapes.
QuizContent textQuiz() {
  QuizContent q;
  q.title = "Capitales";
  q.revealMode = RevealMode::ExplanationText;
  q.questions = {question("Paris", "Capitale de la France\xA0: {1} = ~2 # \\ :: <b>&amp;</b>", "Depuis 508."),
                 question("Caf\xE9 \"cr\xE8me\"", "[html] n'est pas un format ici"),
                 question("a=b", "Le _____ dort.", "x < y & z")};
  // The first question's text is replaced here, so its colon follows a plain space instead of the
  // one given two lines up.
  q.questions[0].questionText = "Capitale de la France : {1} = ~2 # \\ :: <b>&amp;</b>";
  // One entry per question, each holding one list per box: question 0 accepts two more first
  // answers, question 1 none, and question 2 accepts "a = b" and "#{}", whose signs either format
  // has to escape.
  q.answerOptions.accepted = {{{"Lut\xE8" "ce", "Ville lumi\xE8re"}, {}}, {}, {{"a = b", "#{}"}, {}}};
  return q;
}

// The first answer is the text of the lowest right choice: for right 0b010 over {"La Loire", "La
// Seine", ...}, bit 1 is set first, so answer1 is "La Seine". With no bit set, answer1 stays
// empty.
QuestionContent choiceQuestion(std::string text, std::vector<std::string> choices, ChoiceSet right,
                               ChoiceMode mode = ChoiceMode::One, ChoiceOrder order = ChoiceOrder::Written) {
  QuestionContent q;
  q.questionText = std::move(text);
  q.kind = QuestionKind::Choice;
  q.choices = {std::move(choices), right, mode, order};
  for (std::size_t i = 0; i < q.choices.texts.size(); ++i) {
    // Bit i of the set stands for choice i; the break keeps the first right choice and ignores any
    // later one.
    if (((right >> i) & 1u) != 0) {
      q.answer1 = q.choices.texts[i];
      break;
    }
  }
  return q;
}

// Every way a choice question is written: one right, several, true or
// false (and "Faux" then "Vrai", which is no true/false question), one to
// pick with another accepted (true and false both accepted: no true/false
// question), beside a typed one; texts with what either format escapes.
QuizContent choiceQuiz(ChoiceOrder order) {
  QuizContent q;
  q.title = "Choix";
  // Written order only applies to the first question; the rest use the default Written order, so a
  // Shuffled quiz differs from a Written one in this question alone.
  q.questions = {choiceQuestion("Fleuve de Paris : {=~#}", {"La Loire", "La Seine", "Le Rh\xF4ne <b>&amp;"}, 0b010,
                                ChoiceMode::One, order),
                 choiceQuestion("Pairs", {"2", "3", "4", "6", "7", "8"}, 0b101101, ChoiceMode::Several),
                 choiceQuestion("Un seul \xE0 cocher", {"a", "b"}, 0b01, ChoiceMode::Several),
                 choiceQuestion("La Terre est plate.", {"Vrai", "Faux"}, 0b10),
                 choiceQuestion("Dans l'autre ordre", {"Faux", "Vrai"}, 0b10),
                 choiceQuestion("Un \xE0 choisir, deux justes", {"La Loire", "La Seine", "Le Rh\xF4ne"}, 0b101),
                 choiceQuestion("Vrai et faux accept\xE9s", {"Vrai", "Faux"}, 0b11),
                 question("Paris", "Capitale")};
  return q;
}

QuizContent pictureQuiz() {
  QuizContent q;
  q.title = "Couleurs";
  q.type = QuizType::Picture;
  q.questions = {question("Rouge", "Quelle couleur ?"), question("Vert", "Et celle-ci ?")};
  return q;
}

// A bank's usecase is a question's: one question wants its capitals, the
// others not.
QuizContent oneCaseExactQuestion() {
  QuizContent q = textQuiz();
  // Index 1 is the "Café crème" question; the quiz-wide rules stay as they were.
  q.answerOptions.accepted[1].rules.letterCase = CaseRule::Exact;
  return q;
}

// The quiz import gives back for `bank`, named as the original.
std::pair<QuizContent, std::vector<MediaFile>> reimported(const std::string& bank, ImportFormat format,
                                                          const std::string& title) {
  // The title is passed back in as the import's name, so a title that matches on return says
  // nothing about whether the bank carries one.
  ImportOptions o;
  o.format = format;
  o.name = title;
  // The written bank is passed as raw bytes, exactly as a file read from disk would be.
  const ImportResult r = importQuestions(std::span(reinterpret_cast<const std::uint8_t*>(bank.data()), bank.size()), o);
  // The feedback note is the only one allowed; any other note fails the test and is printed with
  // its description.
  for (const SourceProblem& p : r.notes) {
    EXPECT_TRUE(renderMessage(p.message, Language::English).starts_with("the bank's feedback")) << describeProblem("bank", p, Language::English);
  }
  // With no quiz or several quizzes, an empty quiz is returned and the caller's comparison fails
  // instead of indexing here.
  if (r.quizzes.size() != 1) return {};
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const MediaFile& m : r.quizzes[0].media) files[m.name] = m.bytes;
  // Media are resolved from the files the import returned; std::map::at throws if the source names
  // a file the import did not give back.
  CheckedSource checked = checkSource(r.quizzes[0].source, [&](std::string_view name) {
    return MediaBytes::found(files.at(std::string(name)));
  });
  EXPECT_TRUE(checked.parsed);
  return {checked.source.content, checked.source.media};
}

TEST(QuestionExport, ImportGivesTheSameQuizBack) {
  struct Case {
    const char* name;
    QuizContent quiz;
    std::vector<MediaFile> media;
    BankFormat format;
    ImportFormat reader;
  };
  const std::vector<MediaFile> pictures = {{1, MediaRole::Question, "img/rouge vif.jpg", kJpeg},
                                           {2, MediaRole::Question, "img/vert%.gif", kGif}};
  const std::vector<Case> cases = {
      {"text quiz, GIFT", textQuiz(), {}, BankFormat::Gift, ImportFormat::Gift},
      {"text quiz, XML", textQuiz(), {}, BankFormat::MoodleXml, ImportFormat::MoodleXml},
      {"picture quiz, XML", pictureQuiz(), pictures, BankFormat::MoodleXml, ImportFormat::MoodleXml},
      {"choices, GIFT", choiceQuiz(ChoiceOrder::Written), {}, BankFormat::Gift, ImportFormat::Gift},
      {"choices, XML", choiceQuiz(ChoiceOrder::Written), {}, BankFormat::MoodleXml, ImportFormat::MoodleXml},
      {"choices shuffled, XML", choiceQuiz(ChoiceOrder::Shuffled), {}, BankFormat::MoodleXml, ImportFormat::MoodleXml},
      {"one question whose capitals count, XML", oneCaseExactQuestion(), {}, BankFormat::MoodleXml,
       ImportFormat::MoodleXml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing these quizzes hold is beyond either format, so any note here means something was
    // dropped.
    const WrittenBank bank = writeQuestionBank(c.quiz, c.media, c.format);
    EXPECT_TRUE(bank.notes.empty());
    const auto [content, media] = reimported(bank.text, c.reader, c.quiz.title);
    // A text quiz's explanations come back shown: in the picture layout,
    // each question's text on a card (the text layout shows none).
    QuizContent expected = c.quiz;
    // textQuiz has explanations in questions 0 and 2, so it is expected back as a picture quiz;
    // choiceQuiz has none and keeps its type.
    const bool explained = std::any_of(expected.questions.begin(), expected.questions.end(),
                                       [](const QuestionContent& q) { return !q.explanation.empty(); });
    if (explained && expected.type == QuizType::Text) expected.type = QuizType::Picture;
    EXPECT_EQ(content, expected);
    ASSERT_EQ(media.size(), c.media.size());
    // Media are matched by position and by bytes only; their names and roles are not compared.
    for (std::size_t i = 0; i < media.size(); ++i) EXPECT_EQ(media[i].bytes, c.media[i].bytes);
  }
  // One to pick with another accepted: each right choice full marks.
  const std::string gift = writeQuestionBank(choiceQuiz(ChoiceOrder::Written), {}, BankFormat::Gift).text;
  // The Windows-1252 "ô" (0xF4) must come out as UTF-8 (0xC3 0xB4); the two right choices of the
  // 0b101 question are both written as "=".
  EXPECT_NE(gift.find("{=La Loire ~La Seine =Le Rh\xC3\xB4ne}"), std::string::npos) << gift;
  // With Vrai and Faux both right, the first is written as "=" and the second as a choice worth
  // 100 per cent.
  EXPECT_NE(gift.find("{=Vrai ~%100%Faux}"), std::string::npos) << gift;
  const std::string xml = writeQuestionBank(choiceQuiz(ChoiceOrder::Written), {}, BankFormat::MoodleXml).text;
  EXPECT_NE(xml.find("<single>true</single>"), std::string::npos);
  // Searched in UTF-8, because export converts the text from Windows-1252.
  const std::size_t accepted = xml.find("Un \xC3\xA0 choisir");
  ASSERT_NE(accepted, std::string::npos);
  // The search stops at the end of this question, so fractions from later questions are not
  // counted.
  const std::string part = xml.substr(accepted, xml.find("</question>", accepted) - accepted);
  std::size_t full = 0;
  // Starting the next search one past the match counts each occurrence once; the two expected are
  // La Loire and Le Rhône.
  for (std::size_t at = part.find("fraction=\"100\""); at != std::string::npos; at = part.find("fraction=\"100\"", at + 1)) ++full;
  EXPECT_EQ(full, 2u) << part;
}

// A bank as a platform writes it, imported, written out and imported
// again: the same questions.
TEST(QuestionExport, ABankInOutAndInAgainIsTheSame) {
  struct Case {
    const char* name;
    std::string bank;
    ImportFormat reader;
    BankFormat writer;
  };
  const std::vector<Case> cases = {
      {"GIFT",
       "::Fleuve::Quel fleuve traverse Paris ? {~La Loire =La Seine ~Le Rh\xC3\xB4ne}\n\n"
       "Nombres pairs {~%50%2 ~%-50%3 ~%50%4}\n\nLa Terre est plate. {F}\n\nRonde ? {TRUE}\n\n"
       "Capitale {=Paris =Lut\xC3\xA8" "ce}\n",
       ImportFormat::Gift, BankFormat::Gift},
      {"XML",
       "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>&lt;p&gt;Fleuve&lt;/p&gt;</text>"
       "</questiontext><single>true</single><shuffleanswers>true</shuffleanswers>"
       "<answer fraction=\"0\"><text>La Loire</text></answer><answer fraction=\"100\"><text>La Seine</text></answer>"
       "</question><question type=\"multichoice\"><questiontext><text>Pairs</text></questiontext><single>false</single>"
       "<shuffleanswers>0</shuffleanswers><answer fraction=\"33.33333\"><text>2</text></answer>"
       "<answer fraction=\"-100\"><text>3</text></answer><answer fraction=\"33.33333\"><text>4</text></answer>"
       "<answer fraction=\"33.33333\"><text>6</text></answer></question>"
       "<question type=\"truefalse\"><questiontext><text>Plate</text></questiontext>"
       "<answer fraction=\"0\"><text>true</text></answer><answer fraction=\"100\"><text>false</text></answer></question>"
       "<question type=\"shortanswer\"><questiontext><text>Capitale</text></questiontext>"
       "<answer fraction=\"100\"><text>Paris</text></answer></question></quiz>\n",
       ImportFormat::MoodleXml, BankFormat::MoodleXml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [first, firstMedia] = reimported(c.bank, c.reader, "Banque");
    // The GIFT bank holds five questions, while the XML one has no counterpart for "Ronde ?
    // {TRUE}" and holds four.
    ASSERT_EQ(first.questions.size(), 5u - (c.reader == ImportFormat::MoodleXml ? 1u : 0u));
    EXPECT_TRUE(hasQuestionKinds(first.questions));
    const WrittenBank out = writeQuestionBank(first, firstMedia, c.writer);
    EXPECT_TRUE(out.notes.empty());
    const auto [again, againMedia] = reimported(out.text, c.reader, "Banque");
    // The second import is compared with the first import, not with the platform's text, because
    // fractions such as 33.33333 or "%-50%" need not be written back the same way.
    EXPECT_EQ(again, first) << out.text;
  }
}

TEST(QuestionExport, NamesWhatTheFormatCannotCarry) {
  QuizContent q = pictureQuiz();
  // Two answers per question, an answer picture, reward codes and ignored accents are each beyond
  // GIFT, giving one note apiece in the order checked below.
  q.answersPerQuestion = 2;
  q.columnLabel1 = "Couleur";
  q.questions[0].answer2 = "Red";
  q.questions[1].answer2 = "Green";
  // A single non-empty code is enough to produce the note about reward codes.
  q.rewardCodes = {"", "BRAVO"};
  q.answerOptions.accents = AccentRule::Ignore;
  const std::vector<MediaFile> media = {{1, MediaRole::AnswerPicture, "a.jpg", kJpeg}};
  const WrittenBank gift = writeQuestionBank(q, media, BankFormat::Gift);
  std::vector<std::string> notes;
  for (const Message& n : gift.notes) notes.push_back(renderMessage(n, Language::English));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "a question's two answers together: each is written as a question of its own (answers = 2)",
                       "the pictures shown for a right answer (answer_picture)", "the reward codes (codes)",
                       "that accents do not count (accents = \"ignore\")", "the pictures (GIFT holds text only)"}));
  // Each box its own question, its column label saying which.
  EXPECT_NE(gift.text.find("::Q1::Quelle couleur ? (Couleur) {=Rouge}"), std::string::npos) << gift.text;
  // The second box becomes its own question right after the first box's; no second column label is
  // set, so the generic label is used instead.
  EXPECT_NE(gift.text.find("::Q2::Quelle couleur ? (answer 2) {=Red}"), std::string::npos) << gift.text;
  // GIFT has no shuffled order; the XML does.
  const QuizContent shuffled = choiceQuiz(ChoiceOrder::Shuffled);
  const WrittenBank giftChoices = writeQuestionBank(shuffled, {}, BankFormat::Gift);
  ASSERT_EQ(giftChoices.notes.size(), 1u);
  // Rendered in French, the note still reads as the setting itself, with no words around it.
  EXPECT_EQ(renderMessage(giftChoices.notes[0], Language::French), "shuffle = true");
  EXPECT_TRUE(writeQuestionBank(shuffled, {}, BankFormat::MoodleXml).notes.empty());
  // A question's own rule is named as the quiz's is.
  const WrittenBank mixed = writeQuestionBank(oneCaseExactQuestion(), {}, BankFormat::Gift);
  ASSERT_EQ(mixed.notes.size(), 1u);
  // A rule set on one question yields a single note worded like the quiz-wide one, not one note
  // per question.
  EXPECT_EQ(renderMessage(mixed.notes[0], Language::English), "that capitals count (case = \"exact\")");
}

}  // namespace
}  // namespace mirvo::authoring
