#include "authoring/question_import.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "authoring/html_text.h"
#include "authoring/media_kind.h"
#include "authoring/pictures.h"
#include "authoring/quiz_text.h"
#include "authoring/source_writer.h"
#include "authoring/text_encoding.h"
#include "evaluation/answer_matcher.h"
#include "quiz/description_format.h"

namespace mirvo::authoring {
namespace {

QuizType mediaKind(const BankQuestion& q) {
  if (pictureFormatOf(q.media) != PictureFormat::Unknown) return QuizType::Picture;
  return clipKindOf(q.mediaName);  // Text: nothing the player shows or plays
}

// A key of the quiz source in a message, as written.
Message key(std::string_view name) { return message(MessageId::AsWritten, name); }

// One bank question in the player's texts, or why it cannot be one.
struct QuizQuestion {
  std::uint32_t line = 0;
  QuestionContent content;
  std::vector<std::string> accept;
  const BankQuestion* bank = nullptr;
  bool hasMedia = false;
};

// A required text that cannot be held costs its question; an optional one
// only itself.
enum class TextNeed { Required, Optional };

class QuizAssembler {
 public:
  QuizAssembler(std::vector<SourceProblem>& notes, Language language) : notes_(notes), language_(language) {}

  std::optional<QuizQuestion> question(const BankQuestion& b) {
    if (b.kind != BankKind::Typed) return choiceQuestion(b);
    QuizQuestion q;
    q.line = b.line;
    q.bank = &b;
    const std::string answer = collapseBlanks(b.answer);
    if (answer.empty()) return skip(b.line, message(MessageId::ImportSkippedNoAnswer));
    if (!held(b.line, collapseBlanks(b.text), key("text"), q.content.questionText, TextNeed::Required)) return std::nullopt;
    if (!held(b.line, answer, key("answer"), q.content.answer1, TextNeed::Required, TextUse::Typed)) return std::nullopt;
    for (std::size_t i = 0; i < b.accept.size(); ++i) {
      const std::string text = collapseBlanks(b.accept[i]);
      std::string cp1252;
      if (text.empty() ||
          !held(b.line, text, message(MessageId::NameNumbered, "accept", i + 1), cp1252, TextNeed::Optional, TextUse::Typed)) {
        continue;
      }
      const auto same = [&](const std::string& other) { return sameAnswer(cp1252, other, MatchRules{}); };
      if (same(q.content.answer1) || std::any_of(q.accept.begin(), q.accept.end(), same)) {
        change(b.line, message(MessageId::ImportAcceptedSame, text));
        continue;
      }
      if (q.accept.size() == kMaxAcceptedAnswers) {
        change(b.line, message(MessageId::ImportAcceptedTooMany, text, kMaxAcceptedAnswers));
        continue;
      }
      q.accept.push_back(std::move(cp1252));
    }
    return withExplanationAndMedia(b, std::move(q));
  }

  void change(std::uint32_t line, Message what) { notes_.push_back({line, Severity::Warning, std::move(what)}); }

 private:
  // A choice or true/false question: its choices as the source checks them
  // (2 to 10, none empty or given twice, at least one right), else skipped
  // with the reason.
  std::optional<QuizQuestion> choiceQuestion(const BankQuestion& b) {
    QuizQuestion q;
    q.line = b.line;
    q.bank = &b;
    q.content.kind = QuestionKind::Choice;
    std::vector<BankChoice> choices = b.choices;
    if (b.kind == BankKind::TrueFalse && choices.size() == 2) {
      choices[0].text = renderMessage(message(MessageId::ImportTrueWord), language_);
      choices[1].text = renderMessage(message(MessageId::ImportFalseWord), language_);
    }
    if (choices.size() > kMaxChoices) return skip(b.line, message(MessageId::ImportChoicesTooMany, choices.size(), kMaxChoices));
    if (choices.size() < kMinChoices) return skip(b.line, message(MessageId::ImportChoicesTooFew, choices.size(), kMinChoices));
    if (std::none_of(choices.begin(), choices.end(), [](const BankChoice& c) { return c.right; })) {
      return skip(b.line, message(MessageId::ImportChoiceNoneRight));
    }
    if (!held(b.line, collapseBlanks(b.text), key("text"), q.content.questionText, TextNeed::Required)) return std::nullopt;
    ChoiceParts& parts = q.content.choices;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const Message name = message(MessageId::NameNumbered, "choices", i + 1);
      const std::string text = collapseBlanks(choices[i].text);
      const std::uint32_t line = choices[i].line != 0 ? choices[i].line : b.line;
      std::string cp1252;
      if (text.empty()) return skip(line, message(MessageId::ImportChoiceTextSkipped, message(MessageId::ChoiceEmpty, name)));
      if (!held(line, text, name, cp1252, TextNeed::Required, TextUse::Typed)) return std::nullopt;
      if (std::find(parts.texts.begin(), parts.texts.end(), cp1252) != parts.texts.end()) {
        return skip(line, message(MessageId::ImportChoiceTwice, text));
      }
      parts.texts.push_back(std::move(cp1252));
      if (choices[i].right) parts.right = static_cast<ChoiceSet>(parts.right | (1u << i));
    }
    parts.order = b.order;
    // Several right where the pupil picks one means, as in the bank, that
    // each of them picked is right: the first the answer, the others
    // accepted beside it.
    parts.mode = b.mode;
    // A player that cannot read the choices judges the first right one as typed.
    for (std::size_t i = 0; i < parts.texts.size(); ++i) {
      if (((parts.right >> i) & 1u) != 0) {
        q.content.answer1 = parts.texts[i];
        break;
      }
    }
    return withExplanationAndMedia(b, std::move(q));
  }

  std::optional<QuizQuestion> withExplanationAndMedia(const BankQuestion& b, QuizQuestion q) {
    held(b.line, collapseBlanks(b.explanation), key("explanation"), q.content.explanation, TextNeed::Optional);
    if (!b.mediaName.empty()) {
      if (mediaKind(b) == QuizType::Text) {
        change(b.line, message(MessageId::ImportMediaNotPlayable, b.mediaName));
      } else {
        q.hasMedia = true;
      }
    }
    return q;
  }

  std::nullopt_t skip(std::uint32_t line, Message what) {
    notes_.push_back({line, Severity::Error, std::move(what)});
    return std::nullopt;
  }

  // A text converted for the player; when it cannot be held, the question
  // is skipped (or, for an optional text, the text dropped), said in check's
  // words.
  bool held(std::uint32_t line, const std::string& utf8, const Message& name, std::string& out, TextNeed need,
            TextUse use = TextUse::Shown) {
    const std::vector<Message> problems = quizTextProblems(utf8, name, out, use);
    if (problems.empty()) return true;
    out.clear();
    for (const Message& p : problems) {
      if (need == TextNeed::Optional) {
        notes_.push_back({line, Severity::Warning, message(MessageId::ImportTextDropped, p)});
      } else {
        notes_.push_back({line, Severity::Error, message(MessageId::ImportQuestionSkipped, p)});
      }
    }
    return false;
  }

  std::vector<SourceProblem>& notes_;
  Language language_;
};

// Up to kMaxQuestions a quiz, the quizzes as even as they can be.
std::vector<std::span<const QuizQuestion>> chunksOf(std::span<const QuizQuestion> all, bool split) {
  if (!split || all.size() <= static_cast<std::size_t>(kMaxQuestions)) return {all};
  const std::size_t count = (all.size() + kMaxQuestions - 1) / kMaxQuestions;
  const std::size_t each = (all.size() + count - 1) / count;
  std::vector<std::span<const QuizQuestion>> chunks;
  for (std::size_t at = 0; at < all.size(); at += each) chunks.push_back(all.subspan(at, std::min(each, all.size() - at)));
  return chunks;
}

ImportedQuiz writeQuiz(std::span<const QuizQuestion> questions, const std::string& stem, const ImportOptions& options,
                       std::vector<SourceProblem>& notes) {
  QuizContent quiz;
  quiz.title = utf8ToCp1252Replacing(stem, '_').substr(0, kMaxTextLength);
  // Media of one kind on every question: that layout. Otherwise a picture
  // on any question makes a picture quiz, in which a question without one
  // shows its text as a card in the picture's place, so that a bank's
  // pictures are never thrown away; a clip plays only where every question
  // has one of its kind.
  const QuizType kind = questions.front().hasMedia ? mediaKind(*questions.front().bank) : QuizType::Text;
  const bool everyOne = std::all_of(questions.begin(), questions.end(), [&](const QuizQuestion& q) {
    return q.hasMedia && mediaKind(*q.bank) == kind;
  });
  const auto pictured = [](const QuizQuestion& q) { return q.hasMedia && mediaKind(*q.bank) == QuizType::Picture; };
  const auto pictures = static_cast<std::size_t>(std::count_if(questions.begin(), questions.end(), pictured));
  quiz.type = everyOne ? kind : pictures > 0 ? QuizType::Picture : QuizType::Text;
  if (!everyOne && pictures > 0) {
    notes.push_back({0, Severity::Warning, message(MessageId::ImportPictureQuizWithCards, pictures, questions.size())});
  }
  const bool explained =
      std::any_of(questions.begin(), questions.end(), [](const QuizQuestion& q) { return !q.content.explanation.empty(); });
  quiz.revealMode = explained ? RevealMode::ExplanationText : RevealMode::None;
  // The text layout shows no explanation: a bank's feedback makes a picture
  // quiz, each question's text on a card, so that it is shown (and goes back
  // out with export --format) rather than written where check finds it
  // revealed nowhere.
  if (explained && quiz.type == QuizType::Text) {
    quiz.type = QuizType::Picture;
    notes.push_back({0, Severity::Warning, message(MessageId::ImportExplanationsInTextQuiz)});
  }
  // Capitals count where the bank says so: for the whole quiz when every
  // typed question wants them, else for those questions alone (a choice is
  // picked, never typed: it has no say).
  const auto caseMatters = [](const QuizQuestion& q) { return q.bank != nullptr && q.bank->caseMatters; };
  const auto typedWithCase = [&](const QuizQuestion& q) { return q.content.kind != QuestionKind::Typed || caseMatters(q); };
  if (std::any_of(questions.begin(), questions.end(), caseMatters) &&
      std::all_of(questions.begin(), questions.end(), typedWithCase)) {
    quiz.answerOptions.letterCase = CaseRule::Exact;
  }
  const bool mixedCase = quiz.answerOptions.letterCase != CaseRule::Exact &&
                         std::any_of(questions.begin(), questions.end(), caseMatters);
  ImportedQuiz out;
  out.fileName = stem + ".toml";
  for (const QuizQuestion& q : questions) {
    const int number = static_cast<int>(quiz.questions.size()) + 1;
    quiz.questions.push_back(q.content);
    QuestionRules own;
    if (mixedCase && caseMatters(q)) own.letterCase = CaseRule::Exact;
    quiz.answerOptions.accepted.push_back({q.accept, {}, own});
    if (!q.hasMedia) continue;
    if (mediaKind(*q.bank) != quiz.type) {
      notes.push_back({q.line, Severity::Warning, message(MessageId::ImportClipDropped, q.bank->mediaName)});
      continue;
    }
    std::string generated = mediaFileName(number, MediaRole::Question, quiz.type, q.bank->media);
    // Named by what it is: PNG and BMP pictures are made JPEG when built.
    if (const PictureFormat f = pictureFormatOf(q.bank->media); f == PictureFormat::Png || f == PictureFormat::Bmp) {
      generated = generated.substr(0, generated.rfind('.')) + (f == PictureFormat::Png ? ".png" : ".bmp");
    }
    out.media.push_back({number, MediaRole::Question, "media/" + stem + "-" + generated.substr(generated.find('/') + 1),
                         q.bank->media});
  }
  if (!quiz.answerOptions.inUse()) quiz.answerOptions.accepted.clear();
  out.questions = quiz.questions.size();
  out.source = writeQuizSource(quiz, out.media, "Imported from " + options.fromFile + " by mirvo import");
  return out;
}

bool looksLikeGift(std::string_view text) {
  // An answer block opening with = or ~ (after blanks), or a ::title::.
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    std::size_t k = at + 1;
    while (k < text.size() && isBlank(text[k])) ++k;
    if (k < text.size() && (text[k] == '=' || text[k] == '~' || text[k] == '#' || text[k] == 'T' || text[k] == 'F')) {
      return true;
    }
  }
  return text.starts_with("::") || text.find("\n::") != std::string_view::npos;
}

}  // namespace

ImportFormat guessImportFormat(std::string_view fileName, std::span<const std::uint8_t> bytes) {
  const std::string name = lowerAscii(fileName);
  if (name.ends_with(".gift")) return ImportFormat::Gift;
  if (name.ends_with(".xml")) return ImportFormat::MoodleXml;
  if (name.ends_with(".csv") || name.ends_with(".tsv") || name.ends_with(".tab")) return ImportFormat::Delimited;
  std::vector<SourceProblem> ignored;
  const std::string text = decodeTextFile(bytes, ignored);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text.compare(first, 1, "<") == 0) return ImportFormat::MoodleXml;
  return looksLikeGift(text) ? ImportFormat::Gift : ImportFormat::Delimited;
}

std::size_t ImportResult::skipped() const {
  return static_cast<std::size_t>(
      std::count_if(notes.begin(), notes.end(), [](const SourceProblem& p) { return !p.warning; }));
}

std::size_t ImportResult::changed() const { return notes.size() - skipped(); }

Message importCount(const ImportResult& result) {
  std::size_t imported = 0;
  for (const ImportedQuiz& q : result.quizzes) imported += q.questions;
  Message count = result.quizzes.size() > 1
                      ? message(MessageId::ImportCountIntoQuizzes, imported, result.quizzes.size())
                      : message(MessageId::ImportCount, imported);
  if (result.skipped() > 0) count = message(MessageId::ImportCountSkipped, std::move(count), result.skipped());
  if (result.changed() > 0) count = message(MessageId::ImportCountWarnings, std::move(count), result.changed());
  return count;
}

ImportResult importQuestions(std::span<const std::uint8_t> bytes, const ImportOptions& options) {
  ImportResult result;
  const std::string text = decodeTextFile(bytes, result.notes);
  // A picture, an executable or a spreadsheet's own binary file: read as
  // text it would give lines of noise, each reported as a question.
  if (text.find('\0') != std::string::npos) {
    result.notes = {{0, Severity::Error, message(MessageId::ImportZeroBytes)}};
    return result;
  }
  BankReading reading;
  switch (options.format) {
    case ImportFormat::Gift: reading = readGift(text); break;
    case ImportFormat::MoodleXml: reading = readMoodleXml(text); break;
    case ImportFormat::Delimited: reading = readDelimited(text, options.separator, options.media); break;
  }
  result.notes.insert(result.notes.end(), reading.notes.begin(), reading.notes.end());
  QuizAssembler assembler(result.notes, options.language);
  std::vector<QuizQuestion> questions;
  for (const BankQuestion& b : reading.questions) {
    if (std::optional<QuizQuestion> q = assembler.question(b)) questions.push_back(std::move(*q));
  }
  if (questions.size() > static_cast<std::size_t>(kMaxQuestions) && !options.split) {
    result.refusal = message(MessageId::ImportTooManyQuestions, questions.size(), kMaxQuestions);
  } else if (!questions.empty()) {
    const std::vector<std::span<const QuizQuestion>> chunks = chunksOf(questions, options.split);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const std::string stem = chunks.size() == 1 ? options.name : options.name + "-" + std::to_string(i + 1);
      result.quizzes.push_back(writeQuiz(chunks[i], stem, options, result.notes));
    }
  }
  std::stable_sort(result.notes.begin(), result.notes.end(),
                   [](const SourceProblem& a, const SourceProblem& b) { return a.line < b.line; });
  return result;
}

}  // namespace mirvo::authoring
