// Writing a quiz for a question bank: what export writes, import reads back
// to the same quiz, in both formats; and what a format cannot carry is named.
#include "authoring/question_export.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "authoring/authoring.h"
#include "authoring/question_import.h"

#include "tests/unit/test_pictures.h"

namespace mirvo::authoring {
namespace {

const std::vector<std::uint8_t> kJpeg = testPicture("q180x349.jpg");
const std::vector<std::uint8_t> kGif = testPicture("q180x135.gif");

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
  q.questions[0].questionText = "Capitale de la France : {1} = ~2 # \\ :: <b>&amp;</b>";
  q.answerOptions.accepted = {{{"Lut\xE8" "ce", "Ville lumi\xE8re"}, {}}, {}, {{"a = b", "#{}"}, {}}};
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
  q.answerOptions.accepted[1].rules.letterCase = CaseRule::Exact;
  return q;
}

// The quiz import gives back for `bank`, named as the original.
std::pair<QuizContent, std::vector<MediaFile>> reimported(const std::string& bank, ImportFormat format,
                                                          const std::string& title) {
  ImportOptions o;
  o.format = format;
  o.name = title;
  const ImportResult r = importQuestions(std::span(reinterpret_cast<const std::uint8_t*>(bank.data()), bank.size()), o);
  for (const SourceProblem& p : r.notes) {
    EXPECT_TRUE(renderMessage(p.message, Language::English).starts_with("the explanations are kept")) << describeProblem("bank", p, Language::English);
  }
  if (r.quizzes.size() != 1) return {};
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const MediaFile& m : r.quizzes[0].media) files[m.name] = m.bytes;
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
      {"one question whose capitals count, XML", oneCaseExactQuestion(), {}, BankFormat::MoodleXml,
       ImportFormat::MoodleXml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WrittenBank bank = writeQuestionBank(c.quiz, c.media, c.format);
    EXPECT_TRUE(bank.notes.empty());
    const auto [content, media] = reimported(bank.text, c.reader, c.quiz.title);
    EXPECT_EQ(content, c.quiz);
    ASSERT_EQ(media.size(), c.media.size());
    for (std::size_t i = 0; i < media.size(); ++i) EXPECT_EQ(media[i].bytes, c.media[i].bytes);
  }
}

TEST(QuestionExport, NamesWhatTheFormatCannotCarry) {
  QuizContent q = pictureQuiz();
  q.answersPerQuestion = 2;
  q.columnLabel1 = "Couleur";
  q.questions[0].answer2 = "Red";
  q.questions[1].answer2 = "Green";
  q.rewardCodes = {"", "BRAVO"};
  q.answerOptions.accents = AccentRule::Ignore;
  const std::vector<MediaFile> media = {{1, MediaRole::AnswerPicture, "a.jpg", kJpeg}};
  const WrittenBank gift = writeQuestionBank(q, media, BankFormat::Gift);
  std::vector<std::string> notes;
  for (const Message& n : gift.notes) notes.push_back(renderMessage(n, Language::English));
  EXPECT_EQ(notes, (std::vector<std::string>{"each question's two answers are written as two questions",
                                                  "the pictures shown for a right answer", "the reward codes",
                                                  "accents = \"ignore\"", "the pictures (GIFT holds text only)"}));
  // Each box its own question, its column label saying which.
  EXPECT_NE(gift.text.find("::Q1::Quelle couleur ? (Couleur) {=Rouge}"), std::string::npos) << gift.text;
  EXPECT_NE(gift.text.find("::Q2::Quelle couleur ? (answer 2) {=Red}"), std::string::npos) << gift.text;
  // A question's own rule is named as the quiz's is.
  const WrittenBank mixed = writeQuestionBank(oneCaseExactQuestion(), {}, BankFormat::Gift);
  ASSERT_EQ(mixed.notes.size(), 1u);
  EXPECT_EQ(renderMessage(mixed.notes[0], Language::English), "case = \"exact\"");
}

}  // namespace
}  // namespace mirvo::authoring
