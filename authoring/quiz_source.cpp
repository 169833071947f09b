#include "authoring/quiz_source.h"

// toml++ checks parts of its input with assertions only (a table header that
// starts with a character no key may start with, for one), so a debug or
// sanitizer build would stop at such a typo. Without them it reports the
// error as a parse error, as the release build does.
#define TOML_ASSERT(expr) static_cast<void>(0)
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <span>

#include "authoring/media_kind.h"
#include "authoring/nearest_word.h"
#include "authoring/pictures.h"
#include "authoring/quiz_text.h"
#include "authoring/source_words.h"
#include "authoring/text_encoding.h"
#include "authoring/toml_guard.h"
#include "evaluation/answer_matcher.h"
#include "quiz/description_format.h"
#include "quiz/web_address.h"
#include "media/picture_header.h"

namespace mirvo::authoring {

namespace {

// The key (and list item, from 1) a problem is about, where its line does not say it.
struct About {
  std::string_view key;
  int item = 0;
};

// Pictures beyond these still show, but no screen needs them and every one
// makes the quiz executable larger and its start slower.
constexpr int kLargestPictureSide = 4000;
constexpr std::size_t kBytesPerMegabyte = 1024 * 1024;
constexpr std::size_t kLargestPictureMegabytes = 5;

// The first bytes of the clips the player plays: an ID3 tag or an MPEG audio
// frame (11 sync bits), and a RIFF file of form "AVI ".
constexpr std::uint8_t kMpegSyncByte = 0xFF;
constexpr std::uint8_t kMpegSyncMask = 0xE0;
constexpr std::size_t kRiffFormOffset = 8;

bool looksLikeMp3(std::span<const std::uint8_t> b) {
  const bool id3 = b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3';
  const bool frame = b.size() >= 2 && b[0] == kMpegSyncByte && (b[1] & kMpegSyncMask) == kMpegSyncMask;
  return id3 || frame;
}

bool looksLikeAvi(std::span<const std::uint8_t> b) {
  const auto at = [&](std::size_t offset, std::string_view tag) {
    return b.size() >= offset + tag.size() && std::equal(tag.begin(), tag.end(), b.begin() + offset);
  };
  return at(0, "RIFF") && at(kRiffFormOffset, "AVI ");
}

// A TOML key in a message: the same in both languages.
Message key(std::string_view name) { return message(MessageId::AsWritten, name); }

// "accept 2", "code 3": a list's item by its key and number.
Message item(std::string_view listKey, std::size_t number) { return message(MessageId::NameNumbered, listKey, number); }

// "exact or ignore", "text, picture, audio or video": what a setting may be.
template <std::size_t N>
Message choices(const std::array<SettingWord, N>& words) {
  if constexpr (N == 2) {
    return message(MessageId::ChoiceOfTwo, words[0].word, words[1].word);
  } else {
    static_assert(N == 4);
    return message(MessageId::ChoiceOfFour, words[0].word, words[1].word, words[2].word, words[3].word);
  }
}

// What a word processor or a pasted text puts into an answer that pupils'
// keyboards do not type: the answer is then never judged right. Typographic
// apostrophes and quotation marks are fine: the matcher takes them for the
// typed ones.
bool holdsUntypedMark(std::string_view answer) {
  constexpr char kNoBreakSpaceByte = '\xA0';
  return answer.find(kNoBreakSpaceByte) != std::string_view::npos;
}

// As the verbs answer an unknown option: the key probably meant, or when
// none is near, every key that goes there.
template <std::size_t N>
std::string meantKey(std::string_view key, const std::array<std::string_view, N>& keys) {
  const std::vector<std::string> candidates(keys.begin(), keys.end());
  return nearestWord(key, candidates);
}

// What a reader is given: the whole source, or the lines before its syntax
// error.
enum class SourceExtent { Whole, BeforeSyntaxError };

class SourceReader {
 public:
  // Of the part of a source before a syntax error, what is missing there
  // may well come after it.
  SourceReader(const MediaReader& media, SourceExtent extent, SourceReport& report, const SourceOptions& options)
      : media_(media), complete_(extent == SourceExtent::Whole), report_(report), options_(options) {}

  void read(const toml::table& root, QuizSource& out) {
    QuizContent& q = out.content;
    for (auto&& [key, node] : root) {
      if (std::find(kQuizKeys.begin(), kQuizKeys.end(), key.str()) != kQuizKeys.end()) continue;
      if (std::find(kQuestionKeys.begin(), kQuestionKeys.end(), key.str()) != kQuestionKeys.end()) {
        error(key, message(MessageId::UnknownKeyBeforeQuestion, key.str()));
      } else if (const std::string meant = meantKey(key.str(), kQuizKeys); !meant.empty()) {
        error(key, message(MessageId::UnknownQuizKeyDidYouMean, key.str(), meant));
      } else {
        error(key, message(MessageId::UnknownQuizKey, key.str(),
                           "title, creator, explanation, layout, answers, reveal, background, columns, codes, "
                           "accents, case, typos, order, window, website, [[question]]"));
      }
    }
    if (!root.contains("title") && complete_) error(1, message(MessageId::NoTitle));
    text(root, "title", q.title);
    text(root, "creator", q.creator);
    text(root, "explanation", q.quizExplanation);
    std::int32_t value = 0;
    layoutKnown_ = word(root, "layout", kLayouts, value);
    q.type = static_cast<QuizType>(value);
    revealKnown_ = word(root, "reveal", kReveals, value);
    q.revealMode = static_cast<RevealMode>(value);
    // The text layout has no place for an explanation or an answer picture.
    if (layoutKnown_ && revealKnown_ && q.type == QuizType::Text && q.revealMode != RevealMode::None) {
      warning(*root.get("reveal"), message(MessageId::RevealInTextLayout, wordOf(kReveals, value)));
    }
    answersKnown_ = answers(root, q.answersPerQuestion);
    answersPerQuestion_ = q.answersPerQuestion;
    // The text layout gives every question one box but numbers the boxes as
    // if each had two: box 2 is then judged as question 1's second answer.
    if (layoutKnown_ && answersKnown_ && q.type == QuizType::Text && q.answersPerQuestion == 2) {
      warning(*root.get("answers"), message(MessageId::TwoAnswersInTextLayout));
    }
    word(root, "accents", kAccents, value);
    accents_ = q.answerOptions.accents = static_cast<AccentRule>(value);
    word(root, "case", kCaseRules, value);
    letterCase_ = q.answerOptions.letterCase = static_cast<CaseRule>(value);
    word(root, "typos", kTypoRules, value);
    q.answerOptions.typos = static_cast<TypoRule>(value);
    word(root, "order", kOrders, value);
    q.answerOptions.order = static_cast<QuestionOrder>(value);
    word(root, "window", kWindowSizes, value);
    q.answerOptions.window = static_cast<WindowSize>(value);
    website(root, q.answerOptions.website);
    background(root, q);
    columns(root, q);
    questions(root, out);
    codes(root, q);
    // One slot per question when any option is used, none otherwise: what
    // the options' reader gives back.
    AnswerOptions& options = q.answerOptions;
    if (options.inUse()) {
      options.accepted.resize(q.questions.size());
    } else {
      options.accepted.clear();
    }
  }

 private:
  static std::uint32_t lineOf(const toml::node& n) { return n.source().begin.line; }
  static std::uint32_t lineOf(const toml::key& k) { return k.source().begin.line; }

  // Warnings and errors are capped apart, so that a warning on every
  // question cannot crowd out the one error; parseQuizSource trims the rest.
  void note(std::uint32_t line, Severity severity, Message what, About about = {}) {
    const std::size_t kind = severity == Severity::Warning ? report_.warnings() : report_.errors();
    if (kind >= kMaxSourceProblems) {
      report_.cut = true;
      return;
    }
    report_.problems.push_back({line == 0 ? 1 : line, severity, std::move(what), std::string(about.key), about.item});
  }
  void error(std::uint32_t line, Message what) { note(line, Severity::Error, std::move(what)); }
  template <class At>
    requires(!std::is_integral_v<At>)
  void error(const At& at, Message what, About about = {}) {
    note(lineOf(at), Severity::Error, std::move(what), about);
  }
  template <class At>
  void warning(const At& at, Message what, About about = {}) {
    note(lineOf(at), Severity::Warning, std::move(what), about);
  }


  // One text of the quiz, converted to Windows-1252 and checked against
  // what the description can carry.
  bool convert(const toml::node& node, const Message& name, std::string& out, TextUse use = TextUse::Shown,
               About about = {}) {
    const auto* s = node.as_string();
    if (!s) {
      error(node, message(MessageId::MustBeText, name), about);
      return false;
    }
    std::vector<Message> problems = quizTextProblems(s->get(), name, out, use);
    for (Message& p : problems) error(node, std::move(p), about);
    const bool ok = problems.empty();
    return ok;
  }

  bool text(const toml::table& t, std::string_view key, std::string& out) {
    const toml::node* n = t.get(key);
    return !n || convert(*n, mirvo::authoring::key(key), out);
  }

  // The player trims blanks off the typed answer only: an expected answer
  // with its own, or none at all, is never matched.
  void expectedAnswer(const toml::node& node, const Message& name, const std::string& answer, About about = {}) {
    if (holdsUntypedMark(answer)) {
      warning(node, message(MessageId::AnswerHoldsNoBreakSpace, name, cp1252ToUtf8(answer)), about);
    }
    if (answer.empty()) {
      warning(node, message(MessageId::AnswerEmpty, name), about);
    } else if (answer.front() == ' ' || answer.back() == ' ') {
      warning(node, message(MessageId::AnswerBlankAtEnd, name, cp1252ToUtf8(answer)), about);
    }
  }

  // The other answers accepted for `answer`: texts as an answer is, none
  // empty. One that the player could never tell from the answer or from an
  // accepted answer before it is only a warning: it changes no verdict.
  void acceptedAnswers(const toml::table& t, std::string_view key, const std::string& answer,
                       std::vector<std::string>& out) {
    const toml::node* n = t.get(key);
    if (!n) return;
    const auto* a = n->as_array();
    if (!a) return error(*n, message(MessageId::AcceptMustBeList, key));
    if (a->size() > kMaxAcceptedAnswers) {
      return error(*n, message(MessageId::AcceptTooMany, key, a->size(), kMaxAcceptedAnswers));
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
      const toml::node& item = *a->get(i);
      const Message itemName = mirvo::authoring::item(key, i + 1);
      const About about{key, static_cast<int>(i + 1)};
      std::string text;
      if (!convert(item, itemName, text, TextUse::Typed, about)) continue;
      if (text.empty()) {
        error(item, message(MessageId::AcceptedEmpty, itemName), about);
        continue;
      }
      expectedAnswer(item, itemName, text, about);
      const auto same = [&](const std::string& other) { return sameAnswer(text, other, rules_); };
      if (same(answer)) {
        warning(item, message(MessageId::AcceptedIsTheAnswer, itemName, cp1252ToUtf8(text)), about);
      } else if (std::any_of(out.begin(), out.end(), same)) {
        warning(item, message(MessageId::AcceptedAlready, itemName, cp1252ToUtf8(text)), about);
      }
      out.push_back(std::move(text));
    }
  }

  // The header link: shown and opened as written, so only an address a
  // browser opens as a page.
  void website(const toml::table& t, std::string& out) {
    const toml::node* n = t.get("website");
    if (!n || !convert(*n, key("website"), out)) return;
    if (!isWebAddress(out)) {
      error(*n, message(MessageId::WebsiteNotAddress, cp1252ToUtf8(out)));
      out.clear();
    }
  }

  template <std::size_t N>
  bool word(const toml::table& t, std::string_view key, const std::array<SettingWord, N>& words,
            std::int32_t& out) {
    out = 0;
    const toml::node* n = t.get(key);
    if (!n) return true;
    const auto* s = n->as_string();
    auto it = s ? std::find_if(words.begin(), words.end(), [&](const SettingWord& w) { return w.word == s->get(); })
                : words.end();
    if (it == words.end()) {
      error(*n, s ? message(MessageId::UnknownWord, key, s->get(), choices(words))
                  : message(MessageId::UnknownWordNotText, key, choices(words)));
      return false;
    }
    out = it->value;
    return true;
  }

  bool answers(const toml::table& t, std::int32_t& out) {
    const toml::node* n = t.get("answers");
    if (!n) return true;
    if (const auto* s = n->as_string()) {
      error(*n, message(MessageId::AnswersIsText, s->get()));
      return false;
    }
    const auto* i = n->as_integer();
    if (!i || (i->get() != 1 && i->get() != 2)) {
      error(*n, message(MessageId::AnswersOneOrTwo));
      return false;
    }
    out = static_cast<std::int32_t>(i->get());
    return true;
  }

  void background(const toml::table& t, QuizContent& q) {
    const toml::node* n = t.get("background");
    if (!n) return;
    const auto* s = n->as_string();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const std::string v = s ? s->get() : std::string();
    bool ok = v.size() == 7 && v[0] == '#' && std::all_of(v.begin() + 1, v.end(), [&](char c) { return hex(c) >= 0; });
    if (!ok) {
      error(*n, message(MessageId::BackgroundNotColour));
      return;
    }
    auto byteAt = [&](int i) { return static_cast<std::uint8_t>(hex(v[i]) * 16 + hex(v[i + 1])); };
    q.backgroundRed = byteAt(1);
    q.backgroundGreen = byteAt(3);
    q.backgroundBlue = byteAt(5);
  }

  void columns(const toml::table& t, QuizContent& q) {
    const toml::node* n = t.get("columns");
    if (!n) return;
    const auto* a = n->as_array();
    if (!a) return error(*n, message(MessageId::ColumnsMustBeList));
    if (a->size() > 2) return error(*n, message(MessageId::ColumnsAtMostTwo));
    if (answersKnown_ && q.answersPerQuestion == 1) {
      warning(*n, message(MessageId::ColumnsNeedTwoAnswers));
    }
    std::string* slots[] = {&q.columnLabel1, &q.columnLabel2};
    for (std::size_t i = 0; i < a->size(); ++i) {
      convert(*a->get(i), message(MessageId::NameColumnLabel, i + 1), *slots[i]);
    }
  }

  void codes(const toml::table& t, QuizContent& q) {
    const toml::node* n = t.get("codes");
    if (!n) return;
    const auto* a = n->as_array();
    if (!a) return error(*n, message(MessageId::CodesMustBeList));
    if (a->size() > q.questions.size() && complete_ && questionsKnown_) {
      error(*n, message(MessageId::TooManyCodes, a->size(), q.questions.size()));
    }
    q.rewardCodes.resize(a->size());
    for (std::size_t i = 0; i < a->size(); ++i) {
      convert(*a->get(i), item("code", i + 1), q.rewardCodes[i], TextUse::Code);
    }
  }

  void questions(const toml::table& t, QuizSource& out) {
    const toml::node* n = t.get("question");
    if (!n) {
      if (complete_) error(1, message(MessageId::NoQuestion));
      return;
    }
    if (n->is_table()) {
      return error(*n, message(MessageId::QuestionSingleTable));
    }
    const auto* a = n->as_array();
    if (!a || !a->is_array_of_tables()) return error(*n, message(MessageId::QuestionMustBeTables));
    if (a->empty()) return error(*n, message(MessageId::NoQuestion));
    questionsKnown_ = true;
    for (std::size_t i = 0; i < a->size(); ++i) {
      const toml::table& qt = *a->get(i)->as_table();
      if (i == static_cast<std::size_t>(kMaxQuestions)) {
        return error(qt, message(MessageId::TooManyQuestions, kMaxQuestions));
      }
      // The last question before a syntax error may go on after it.
      question(qt, static_cast<int>(i) + 1, complete_ || i + 1 < a->size(), out);
    }
  }

  void question(const toml::table& t, int number, bool whole, QuizSource& out) {
    const QuizContent& q = out.content;
    for (auto&& [key, node] : t) {
      if (std::find(kQuestionKeys.begin(), kQuestionKeys.end(), key.str()) != kQuestionKeys.end()) continue;
      if (const std::string meant = meantKey(key.str(), kQuestionKeys); !meant.empty()) {
        error(key, message(MessageId::UnknownQuestionKeyDidYouMean, key.str(), number, meant));
      } else {
        error(key, message(MessageId::UnknownQuestionKey, key.str(), number,
                           "text, choices, answer, shuffle, answer2, accept, accept2, accents, case, explanation, "
                           "media, alt, "
                           "answer_picture, answer_alt"));
      }
    }
    QuestionContent qc;
    if (text(t, "text", qc.questionText) && whole && layoutKnown_ && q.type == QuizType::Text &&
        qc.questionText.empty()) {
      warning(t, message(MessageId::QuestionNoTextInTextLayout, number), About{"text", 0});
    }
    if (const toml::node* c = t.get("choices")) {
      choiceQuestion(t, *c, number, whole, qc);
      pictureAndMedia(t, number, whole, out, qc);
      return;
    }
    if (const toml::node* s = t.get("shuffle")) error(*s, message(MessageId::ShuffleNeedsChoices));
    if (const toml::node* a = t.get("answer"); a && a->is_array()) {
      error(*a, message(MessageId::AnswerListNeedsChoices));
    } else if (a) {
      if (convert(*a, key("answer"), qc.answer1, TextUse::Typed)) expectedAnswer(*a, key("answer"), qc.answer1);
    } else if (whole) {
      error(t, message(MessageId::QuestionNoAnswer, number), About{"answer", 0});
    }
    if (const toml::node* a2 = t.get("answer2")) {
      if (answersKnown_ && q.answersPerQuestion != 2) {
        error(*a2, message(MessageId::Answer2NeedsTwoAnswers));
      } else if (convert(*a2, key("answer2"), qc.answer2, TextUse::Typed)) {
        expectedAnswer(*a2, key("answer2"), qc.answer2);
      }
    } else if (answersKnown_ && q.answersPerQuestion == 2 && whole) {
      error(t, message(MessageId::QuestionNoAnswer2, number), About{"answer2", 0});
    }
    // A question's own rules, over the quiz's; they judge its accepted answers too.
    QuestionRules own;
    std::int32_t value = 0;
    if (t.get("accents") && word(t, "accents", kAccents, value)) own.accents = static_cast<AccentRule>(value);
    if (t.get("case") && word(t, "case", kCaseRules, value)) own.letterCase = static_cast<CaseRule>(value);
    rules_ = MatchRules{own.accents.value_or(accents_), own.letterCase.value_or(letterCase_)};
    AcceptedAnswers accepted;
    acceptedAnswers(t, "accept", qc.answer1, accepted.answer1);
    if (const toml::node* a2 = t.get("accept2")) {
      if (answersKnown_ && q.answersPerQuestion != 2) {
        error(*a2, message(MessageId::Accept2NeedsTwoAnswers));
      } else {
        acceptedAnswers(t, "accept2", qc.answer2, accepted.answer2);
      }
    }
    accepted.rules = own;
    if (!accepted.answer1.empty() || !accepted.answer2.empty() || own.inUse()) {
      out.content.answerOptions.accepted.resize(out.content.questions.size() + 1);
      out.content.answerOptions.accepted.back() = std::move(accepted);
    }
    pictureAndMedia(t, number, whole, out, qc);
  }

  // What every kind of question may have besides its answers: an
  // explanation, its media, an answer picture and their texts.
  void pictureAndMedia(const toml::table& t, int number, bool whole, QuizSource& out, QuestionContent& qc) {
    const QuizContent& q = out.content;
    if (const toml::node* e = t.get("explanation")) {
      if (revealKnown_ && q.revealMode != RevealMode::ExplanationText && q.revealMode != RevealMode::TextAndPicture) {
        error(*e, message(MessageId::ExplanationNeedsReveal));
      } else {
        convert(*e, key("explanation"), qc.explanation);
      }
    }
    // Asked of a question without media: whether its text shows as a card.
    constexpr bool kNoPicture = false;
    if (const toml::node* m = t.get("media")) {
      if (!layoutKnown_) {
        // Which kind of file it should be is not known.
      } else if (!isGridType(q.type)) {
        error(*m, message(MessageId::MediaNeedsGridLayout));
      } else {
        mediaFile(*m, number, MediaRole::Question, q.type, out);
      }
    } else if (whole && layoutKnown_ && isGridType(q.type) && !showsTextCard(q.type, kNoPicture, !qc.questionText.empty())) {
      // A picture question with a text shows that text in the picture's place.
      warning(t, message(q.type == QuizType::Picture ? MessageId::QuestionNoPicture : MessageId::QuestionNoClip, number),
              About{"media", 0});
    }
    if (const toml::node* p = t.get("answer_picture")) {
      if (layoutKnown_) mediaFile(*p, number, MediaRole::AnswerPicture, q.type, out);
    }
    pictureTexts(t, q.type, qc);
    out.content.questions.push_back(std::move(qc));
  }

  // A choice question: its choices, the right one (a text) with the
  // others accepted beside it, or the right ones (a list), and whether
  // their order is drawn at each start. The typed answer's other keys have
  // no use here; the description's answer is the declared one (with several
  // right, the first of them).
  void choiceQuestion(const toml::table& t, const toml::node& node, int number, bool whole, QuestionContent& qc) {
    qc.kind = QuestionKind::Choice;
    if (answersKnown_ && answersPerQuestion_ != 1) error(node, message(MessageId::ChoicesNeedOneAnswer));
    for (const std::string_view typedKey : {"answer2", "accept2", "accents", "case"}) {
      if (const toml::node* n = t.get(typedKey)) error(*n, message(MessageId::ChoiceKeyOfTypedAnswer, typedKey));
    }
    ChoiceParts& c = qc.choices;
    if (const toml::node* s = t.get("shuffle")) {
      if (const auto* b = s->as_boolean()) {
        c.order = b->get() ? ChoiceOrder::Shuffled : ChoiceOrder::Written;
      } else {
        error(*s, message(MessageId::ShuffleMustBeTrueOrFalse));
      }
    }
    const auto* list = node.as_array();
    if (!list) return error(node, message(MessageId::ChoicesMustBeList));
    if (list->size() < kMinChoices) return error(node, message(MessageId::ChoicesTooFew, list->size()));
    if (list->size() > kMaxChoices) return error(node, message(MessageId::ChoicesTooMany, list->size(), kMaxChoices));
    bool wholeChoices = true;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::node& item = *list->get(i);
      const Message itemName = mirvo::authoring::item("choices", i + 1);
      const About about{"choices", static_cast<int>(i + 1)};
      std::string text;
      if (!convert(item, itemName, text, TextUse::Typed, about)) {
        wholeChoices = false;
      } else if (text.empty()) {
        error(item, message(MessageId::ChoiceEmpty, itemName), about);
        wholeChoices = false;
      } else if (const auto same = std::find(c.texts.begin(), c.texts.end(), text); same != c.texts.end()) {
        error(item, message(MessageId::ChoiceTwice, itemName, cp1252ToUtf8(text), (same - c.texts.begin()) + 1),
              about);
      }
      c.texts.push_back(std::move(text));
    }
    const toml::node* answer = t.get("answer");
    if (!answer) {
      if (whole) error(t, message(MessageId::QuestionNoAnswer, number), About{"answer", 0});
      return;
    }
    // Where choice `text` is written, or none, said at `n` as `name` (the
    // nearest choice as a hint). Unsaid when a choice is broken already:
    // the choice it names may be that one.
    const auto choiceAt = [&](const toml::node& n, const std::string& text, const std::string& given,
                              const std::optional<Message>& name) -> std::optional<std::size_t> {
      const auto at = std::find(c.texts.begin(), c.texts.end(), text);
      if (at != c.texts.end()) return static_cast<std::size_t>(at - c.texts.begin());
      if (!wholeChoices) return std::nullopt;
      std::vector<std::string> written;
      for (const std::string& choice : c.texts) written.push_back(cp1252ToUtf8(choice));
      const std::string meant = nearestWord(given, written);
      if (!name) {
        error(n, meant.empty() ? message(MessageId::ChoiceAnswerNotAChoice, given)
                               : message(MessageId::ChoiceAnswerNotAChoiceDidYouMean, given, meant));
      } else {
        error(n, meant.empty() ? message(MessageId::ChoiceAcceptedNotAChoice, *name, given)
                               : message(MessageId::ChoiceAcceptedNotAChoiceDidYouMean, *name, given, meant));
      }
      return std::nullopt;
    };
    // The right choices, named as the choices are written.
    std::optional<std::size_t> declared;
    const auto rightChoice = [&](const toml::node& n) {
      const auto* s = n.as_string();
      if (!s) return error(n, message(MessageId::ChoiceAnswerMustBeTextOrList));
      std::string text;
      if (!convert(n, key("answer"), text, TextUse::Typed)) return;
      const std::optional<std::size_t> at = choiceAt(n, text, s->get(), std::nullopt);
      if (!at) return;
      const ChoiceSet bit = static_cast<ChoiceSet>(1u << *at);
      if ((c.right & bit) != 0) return error(n, message(MessageId::ChoiceAnswerTwice, s->get()));
      c.right |= bit;
      if (!declared) declared = *at;
    };
    if (const auto* rights = answer->as_array()) {
      c.mode = ChoiceMode::Several;
      if (rights->empty()) return error(*answer, message(MessageId::ChoiceAnswerEmptyList));
      for (const toml::node& n : *rights) rightChoice(n);
      declared.reset();
      for (std::size_t i = 0; i < c.texts.size() && !declared; ++i) {
        if ((c.right >> i) & 1u) declared = i;
      }
    } else {
      rightChoice(*answer);
    }
    if (declared) qc.answer1 = c.texts[*declared];
    if (const toml::node* a = t.get("accept")) acceptedChoices(*a, declared, choiceAt, c);
  }

  // The choices also right where the pupil picks one: each a choice, not
  // the answer, once.
  template <typename ChoiceAt>
  void acceptedChoices(const toml::node& node, std::optional<std::size_t> declared, const ChoiceAt& choiceAt,
                       ChoiceParts& c) {
    if (c.mode != ChoiceMode::One) return error(node, message(MessageId::ChoiceAcceptNeedsOneRight));
    const auto* list = node.as_array();
    if (!list) return error(node, message(MessageId::AcceptMustBeList, "accept"));
    ChoiceSet accepted = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::node& item = *list->get(i);
      const Message itemName = mirvo::authoring::item("accept", i + 1);
      const About about{"accept", static_cast<int>(i + 1)};
      std::string text;
      if (!convert(item, itemName, text, TextUse::Typed, about)) continue;
      const std::string given = cp1252ToUtf8(text);
      const std::optional<std::size_t> at = choiceAt(item, text, given, itemName);
      if (!at) continue;
      const ChoiceSet bit = static_cast<ChoiceSet>(1u << *at);
      if (declared && *at == *declared) {
        error(item, message(MessageId::ChoiceAcceptedIsTheAnswer, itemName, given), about);
      } else if ((accepted & bit) != 0) {
        error(item, message(MessageId::ChoiceAcceptedTwice, itemName, given), about);
      }
      accepted |= bit;
    }
    c.right |= accepted;
  }

  // What the page says each picture shows: only where there is a picture.
  void pictureTexts(const toml::table& t, QuizType type, QuestionContent& qc) {
    if (const toml::node* a = t.get("alt")) {
      if (layoutKnown_ && type != QuizType::Picture) {
        error(*a, message(MessageId::AltNeedsPictureLayout));
      } else if (!t.get("media")) {
        error(*a, message(MessageId::AltNeedsPicture));
      } else {
        convert(*a, key("alt"), qc.pictureText);
      }
    }
    if (const toml::node* a = t.get("answer_alt")) {
      if (!t.get("answer_picture")) {
        error(*a, message(MessageId::AnswerAltNeedsPicture));
      } else {
        convert(*a, key("answer_alt"), qc.answerPictureText);
      }
    }
  }

  void mediaFile(const toml::node& node, int number, MediaRole role, QuizType type, QuizSource& out) {
    const auto* s = node.as_string();
    const char* key = role == MediaRole::Question ? "media" : "answer_picture";
    if (!s || s->get().empty()) return error(node, message(MessageId::MediaMustBeFileName, key));
    const std::string& name = s->get();
    // "\" separates folders on Windows only, and in a "..." text it starts
    // an escape: "img\new.jpg" holds a line break.
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (control || name.find('\\') != std::string::npos) {
      return error(node, message(MessageId::MediaWindowsPath, key));
    }
    MediaFile f;
    f.question = number;
    f.role = role;
    f.name = name;
    MediaBytes found = media_ ? media_(name) : MediaBytes::missing(message(MessageId::NoMediaGiven));
    if (!found.bytes && !found.lent) {
      return error(node, found.sameButCase.empty()
                             ? message(MessageId::MediaCannotRead, name, found.why)
                             : message(MessageId::MediaCannotReadDidYouMean, name, found.why, found.sameButCase));
    }
    const std::span<const std::uint8_t> given = found.bytes ? std::span<const std::uint8_t>(*found.bytes) : *found.lent;
    if (given.empty()) return error(node, message(MessageId::MediaEmpty, name));
    const bool picture = role == MediaRole::AnswerPicture || type == QuizType::Picture;
    const QuizType clip = clipKindOf(name);
    if (picture) {
      const Rgb background{out.content.backgroundRed, out.content.backgroundGreen, out.content.backgroundBlue};
      PreparedPicture prepared = options_.preparePicture
                                     ? options_.preparePicture(name, given, background, options_.keepPictures)
                                     : preparePicture(given, background, options_.keepPictures);
      if (!prepared.ok) return error(node, message(MessageId::MediaPictureRefused, name, prepared.why));
      if (prepared.converted) {
        out.pictureNotes.push_back(
            {lineOf(node), Severity::Note,
             message(MessageId::PictureStoredAsJpeg, name, pictureFormatName(prepared.format), prepared.width,
                     prepared.height, given.size(), prepared.storedWidth, prepared.storedHeight, kStoredJpegQuality,
                     prepared.bytes.size())});
        f.bytes = std::move(prepared.bytes);
      }
    }
    // What is stored as given: the reader's own vector, or a copy of what it lent.
    if (f.bytes.empty()) f.bytes = found.bytes ? std::move(*found.bytes) : std::vector<std::uint8_t>(given.begin(), given.end());
    if (!picture && type == QuizType::Audio && clip != QuizType::Audio) {
      return error(node, message(MessageId::AudioNeedsMp3, name));
    }
    if (!picture && type == QuizType::Video && clip != QuizType::Video) {
      return error(node, message(MessageId::VideoNeedsAvi, name));
    }
    if (picture) {
      const std::optional<PictureSize> size = readPictureSize(f.bytes);
      if (size && (size->width > kLargestPictureSide || size->height > kLargestPictureSide)) {
        warning(node, message(MessageId::PictureTooLarge, name, size->width, size->height, kLargestPictureSide));
      }
      if (f.bytes.size() > kLargestPictureMegabytes * kBytesPerMegabyte) {
        warning(node, message(MessageId::PictureTooHeavy, name, f.bytes.size(), kLargestPictureMegabytes));
      }
    } else if (type == QuizType::Audio && !looksLikeMp3(f.bytes)) {
      warning(node, message(MessageId::AudioNotMp3, name));
    } else if (type == QuizType::Video && !looksLikeAvi(f.bytes)) {
      warning(node, message(MessageId::VideoNotAvi, name));
    }
    out.media.push_back(std::move(f));
  }

  const MediaReader& media_;
  bool complete_;
  SourceReport& report_;
  const SourceOptions& options_;
  bool layoutKnown_ = true;
  AccentRule accents_ = AccentRule::Exact;
  CaseRule letterCase_ = CaseRule::Ignore;
  MatchRules rules_{};  // the question's being read
  bool revealKnown_ = true;
  bool answersKnown_ = true;
  std::int32_t answersPerQuestion_ = 1;
  bool questionsKnown_ = false;
};

}  // namespace

std::size_t SourceReport::errors() const {
  const auto isError = [](const SourceProblem& p) { return !p.warning; };
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), isError));
}

std::size_t SourceReport::warnings() const { return problems.size() - errors(); }

std::string describeProblem(const std::string& fileName, const SourceProblem& problem, Language language) {
  std::string s = fileName;
  if (problem.line != 0) s += ":" + std::to_string(problem.line);
  const std::string what = renderMessage(problem.message, language);
  return s + ": " + (problem.warning ? renderMessage(message(MessageId::ProblemWarning, what), language) : what);
}

bool parseQuizSource(std::string_view text, const MediaReader& media, QuizSource& out, SourceReport& report,
                     const SourceOptions& options) {
  out = QuizSource{};
  report = SourceReport{};
  if (std::optional<SourceProblem> encoding = encodingProblem(text)) {
    report.problems.push_back(std::move(*encoding));
    return false;
  }
  std::string safe;
  toml::table root;
  std::optional<SourceProblem> syntax;
  if (TomlHazard hazard = prepareForToml(text, safe); hazard.line != 0) {
    syntax = SourceProblem{hazard.line, Severity::Error, std::move(hazard.what)};
  } else {
    try {
      root = toml::parse(safe);
    } catch (const toml::parse_error& e) {
      syntax = SourceProblem{std::max<std::uint32_t>(e.source().begin.line, 1), Severity::Error,
                             syntaxInAuthorWords(e.description())};
    }
  }
  if (syntax) {
    report.problems.push_back(*syntax);
    // The lines before the broken one are read all the same, so their
    // mistakes come out in this run too; they need not parse on their own
    // (a list may have opened before it).
    try {
      root = toml::parse(linesBefore(safe, syntax->line));
      SourceReader(media, SourceExtent::BeforeSyntaxError, report, options).read(root, out);
    } catch (const toml::parse_error&) {
    }
  } else {
    SourceReader(media, SourceExtent::Whole, report, options).read(root, out);
  }
  std::stable_sort(report.problems.begin(), report.problems.end(),
                   [](const SourceProblem& a, const SourceProblem& b) { return a.line < b.line; });
  // Errors first, then the earliest warnings that still fit.
  for (std::size_t i = report.problems.size(); i-- > 0 && report.problems.size() > kMaxSourceProblems;) {
    if (report.problems[i].warning) {
      report.problems.erase(report.problems.begin() + static_cast<std::ptrdiff_t>(i));
      report.cut = true;
    }
  }
  if (report.errors() == 0) return true;
  out = QuizSource{};
  return false;
}

std::optional<QuizType> layoutNamed(std::string_view word) {
  for (const SettingWord& w : kLayouts) {
    if (w.word == word) return static_cast<QuizType>(w.value);
  }
  return std::nullopt;
}

}  // namespace mirvo::authoring
