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

#include "authoring/nearest_word.h"
#include "authoring/pictures.h"
#include "authoring/text_encoding.h"
#include "evaluation/answer_matcher.h"
#include "quiz/description_format.h"
#include "quiz/web_address.h"
#include "media/picture_header.h"

namespace mirvo::authoring {

namespace {

struct Word {
  std::string_view word;
  std::int32_t value;
};

// The key (and list item, from 1) a problem is about, where its line does not say it.
struct About {
  std::string_view key;
  int item = 0;
};
constexpr std::array<Word, 4> kLayouts = {{{"text", 0}, {"picture", 1}, {"audio", 2}, {"video", 3}}};
constexpr std::array<Word, 4> kReveals = {{{"none", 0}, {"picture", 1}, {"explanation", 2}, {"both", 3}}};
constexpr std::array<Word, 2> kAccents = {{{"exact", 0}, {"ignore", 1}}};
constexpr std::array<Word, 2> kWindowSizes = {{{"fixed", 0}, {"fit", 1}}};
constexpr std::array<Word, 2> kCaseRules = {{{"ignore", 0}, {"exact", 1}}};
constexpr std::array<Word, 2> kTypoRules = {{{"count", 0}, {"forgive", 1}}};
constexpr std::array<Word, 2> kOrders = {{{"fixed", 0}, {"shuffled", 1}}};
std::string_view wordOf(std::span<const Word> words, std::int32_t value);

// A file name's extension as paths have it: from the last dot of the last
// component, none for a name that only starts with one (".mp3").
std::string_view extensionOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (file == "." || file == "..") return {};
  const std::size_t dot = file.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view{} : file.substr(dot);
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The length of the valid UTF-8 sequence at the start of `s` and its code
// point, or 0.
std::size_t utf8Sequence(std::string_view s, char32_t& cp) {
  const auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned lead = b(0);
  const std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (n == 0) return 0;
  cp = lead & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  const bool shortest = (n == 3 && cp >= 0x800) || (n == 4 && cp >= 0x10000) || n == 2;
  return shortest && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) ? n : 0;
}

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

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string plural(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

bool isControlFor(char ch, TextUse use) {
  const auto c = static_cast<unsigned char>(ch);
  if ((c >= 0x20 && c != 0x7F) || c == 0) return false;  // a zero has its own message
  return use == TextUse::Typed || (c != '\t' && c != '\n' && c != '\r');
}

std::string controlName(char ch) {
  switch (ch) {
    case '\n': return "a line break (\\n)";
    case '\r': return "a line break (\\r)";
    case '\t': return "a tab (\\t)";
    case '\b': return "a backspace (\\b)";
    case '\f': return "a form feed (\\f)";
    default: {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(ch)));
      return "a control character (" + std::string(number) + ")";
    }
  }
}

// What a word processor or a pasted text puts into an answer that pupils'
// keyboards do not type: the answer is then never judged right. Typographic
// apostrophes and quotation marks are fine: the matcher takes them for the
// typed ones.
std::string_view untypedMark(std::string_view answer) {
  constexpr std::string_view kNoBreakSpace =
      "a non-breaking space, which pupils' keyboards do not type: write a plain space";
  constexpr char kNoBreakSpaceByte = '\xA0';
  return answer.find(kNoBreakSpaceByte) != std::string_view::npos ? kNoBreakSpace : std::string_view();
}


// As the verbs answer an unknown option: the key probably meant, or when
// none is near, every key that goes there.
template <std::size_t N>
std::string unknownKey(std::string_view key, std::string_view where, const std::array<std::string_view, N>& keys,
                       std::string_view list) {
  const std::vector<std::string> candidates(keys.begin(), keys.end());
  const std::string meant = nearestWord(key, candidates);
  const std::string start = "unknown key " + inQuotes(key) + std::string(where);
  return meant.empty() ? start + " (" + std::string(list) + ")" : start + "; did you mean `" + meant + "`?";
}

class SourceReader {
 public:
  // `complete` is false for the part of a source before a syntax error: what
  // is missing there may well come after it.
  SourceReader(const MediaReader& media, bool complete, SourceReport& report, const SourceOptions& options)
      : media_(media), complete_(complete), report_(report), options_(options) {}

  void read(const toml::table& root, QuizSource& out) {
    QuizContent& q = out.content;
    for (auto&& [key, node] : root) {
      if (std::find(kQuizKeys.begin(), kQuizKeys.end(), key.str()) != kQuizKeys.end()) continue;
      if (std::find(kQuestionKeys.begin(), kQuestionKeys.end(), key.str()) != kQuestionKeys.end()) {
        error(key, "unknown key " + inQuotes(key.str()) +
                       " before the first [[question]]: a question's keys go after its [[question]] line");
      } else {
        error(key, unknownKey(key.str(), "", kQuizKeys,
                              "title, creator, explanation, layout, answers, reveal, background, columns, codes, "
                              "accents, case, typos, order, window, website, [[question]]"));
      }
    }
    if (!root.contains("title") && complete_) error(1, "the quiz has no title (title = \"...\")");
    text(root, "title", q.title);
    text(root, "creator", q.creator);
    text(root, "explanation", q.quizExplanation);
    std::int32_t value = 0;
    layoutKnown_ = word(root, "layout", kLayouts, "text, picture, audio or video", value);
    q.type = static_cast<QuizType>(value);
    revealKnown_ = word(root, "reveal", kReveals, "none, picture, explanation or both", value);
    q.revealMode = static_cast<RevealMode>(value);
    // The text layout has no place for an explanation or an answer picture.
    if (layoutKnown_ && revealKnown_ && q.type == QuizType::Text && q.revealMode != RevealMode::None) {
      warning(*root.get("reveal"), "reveal = " + inQuotes(wordOf(kReveals, value)) +
                                       " in the text layout: the player reveals nothing there (it shows no "
                                       "explanation or answer picture); use a picture layout, or leave reveal out");
    }
    answersKnown_ = answers(root, q.answersPerQuestion);
    // The text layout gives every question one box but numbers the boxes as
    // if each had two: box 2 is then judged as question 1's second answer.
    if (layoutKnown_ && answersKnown_ && q.type == QuizType::Text && q.answersPerQuestion == 2) {
      warning(*root.get("answers"), "answers = 2 in the text layout: the player shows one box a question but "
                                    "judges box n as answer n of the whole list (question 2's box against question "
                                    "1's second answer); use answers = 1, or a picture layout for two answers");
    }
    word(root, "accents", kAccents, "exact or ignore", value);
    accents_ = q.answerOptions.accents = static_cast<AccentRule>(value);
    word(root, "case", kCaseRules, "ignore or exact", value);
    letterCase_ = q.answerOptions.letterCase = static_cast<CaseRule>(value);
    word(root, "typos", kTypoRules, "count or forgive", value);
    q.answerOptions.typos = static_cast<TypoRule>(value);
    word(root, "order", kOrders, "fixed or shuffled", value);
    q.answerOptions.order = static_cast<QuestionOrder>(value);
    word(root, "window", kWindowSizes, "fixed or fit", value);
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
  void note(std::uint32_t line, bool warning, const std::string& what, About about = {}) {
    const std::size_t kind = warning ? report_.warnings() : report_.errors();
    if (kind >= kMaxSourceProblems) {
      report_.cut = true;
      return;
    }
    report_.problems.push_back({line == 0 ? 1 : line, warning, what, std::string(about.key), about.item});
  }
  void error(std::uint32_t line, const std::string& what) { note(line, false, what); }
  template <class At>
    requires(!std::is_integral_v<At>)
  void error(const At& at, const std::string& what, About about = {}) {
    note(lineOf(at), false, what, about);
  }
  template <class At>
  void warning(const At& at, const std::string& what, About about = {}) {
    note(lineOf(at), true, what, about);
  }

  // One text of the quiz, converted to Windows-1252 and checked against
  // what the description can carry.
  bool convert(const toml::node& node, const std::string& name, std::string& out, TextUse use = TextUse::Shown,
               About about = {}) {
    const auto* s = node.as_string();
    if (!s) {
      error(node, name + " must be a text in quotes", about);
      return false;
    }
    const std::vector<std::string> problems = quizTextProblems(s->get(), name, out, use);
    for (const std::string& p : problems) error(node, p, about);
    const bool ok = problems.empty();
    return ok;
  }

  bool text(const toml::table& t, std::string_view key, std::string& out) {
    const toml::node* n = t.get(key);
    return !n || convert(*n, std::string(key), out);
  }

  // The player trims blanks off the typed answer only: an expected answer
  // with its own, or none at all, is never matched.
  void expectedAnswer(const toml::node& node, const std::string& name, const std::string& answer, About about = {}) {
    if (const std::string_view mark = untypedMark(answer); !mark.empty()) {
      warning(node, name + " " + inQuotes(cp1252ToUtf8(answer)) + " holds " + std::string(mark), about);
    }
    if (answer.empty()) {
      warning(node, name + " is empty: nobody can ever be judged right", about);
    } else if (answer.front() == ' ' || answer.back() == ' ') {
      warning(node, name + " " + inQuotes(cp1252ToUtf8(answer)) +
                        " starts or ends with a blank: the player trims only the typed answer, so nobody can "
                        "ever be judged right",
              about);
    }
  }

  // The other answers accepted for `answer`: texts as an answer is, none
  // empty. One that the player could never tell from the answer or from an
  // accepted answer before it is only a warning: it changes no verdict.
  void acceptedAnswers(const toml::table& t, std::string_view key, const std::string& answer,
                       std::vector<std::string>& out) {
    const toml::node* n = t.get(key);
    if (!n) return;
    const std::string name(key);
    const auto* a = n->as_array();
    if (!a) return error(*n, name + " must be a list of texts: " + name + " = [\"...\", \"...\"]");
    if (a->size() > kMaxAcceptedAnswers) {
      return error(*n, name + " holds " + std::to_string(a->size()) + " answers; at most " +
                           std::to_string(kMaxAcceptedAnswers) + " fit");
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
      const toml::node& item = *a->get(i);
      const std::string itemName = name + " " + std::to_string(i + 1);
      const About about{key, static_cast<int>(i + 1)};
      std::string text;
      if (!convert(item, itemName, text, TextUse::Typed, about)) continue;
      if (text.empty()) {
        error(item, itemName + " is empty: an accepted answer needs at least one character", about);
        continue;
      }
      expectedAnswer(item, itemName, text, about);
      const auto same = [&](const std::string& other) { return sameAnswer(text, other, MatchRules{accents_, letterCase_}); };
      if (same(answer)) {
        warning(item, itemName + " " + inQuotes(cp1252ToUtf8(text)) + " is the answer itself, as the player judges it",
                about);
      } else if (std::any_of(out.begin(), out.end(), same)) {
        warning(item, itemName + " " + inQuotes(cp1252ToUtf8(text)) + " is accepted already", about);
      }
      out.push_back(std::move(text));
    }
  }

  // The header link: shown and opened as written, so only an address a
  // browser opens as a page.
  void website(const toml::table& t, std::string& out) {
    const toml::node* n = t.get("website");
    if (!n || !convert(*n, "website", out)) return;
    if (!isWebAddress(out)) {
      error(*n, "website " + inQuotes(cp1252ToUtf8(out)) +
                    " is not a web address: write it whole, starting with https:// or http:// (no blank in it)");
      out.clear();
    }
  }

  template <std::size_t N>
  bool word(const toml::table& t, std::string_view key, const std::array<Word, N>& words, const char* choices,
            std::int32_t& out) {
    out = 0;
    const toml::node* n = t.get(key);
    if (!n) return true;
    const auto* s = n->as_string();
    auto it = s ? std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.word == s->get(); })
                : words.end();
    if (it == words.end()) {
      std::string given = s ? inQuotes(s->get()) : "that value";
      error(*n, "unknown " + std::string(key) + " " + given + " (" + choices + ")");
      return false;
    }
    out = it->value;
    return true;
  }

  bool answers(const toml::table& t, std::int32_t& out) {
    const toml::node* n = t.get("answers");
    if (!n) return true;
    if (const auto* s = n->as_string()) {
      error(*n, "answers = " + inQuotes(s->get()) +
                    " is a text: answers is a number, written without quotes (answers = 2)");
      return false;
    }
    const auto* i = n->as_integer();
    if (!i || (i->get() != 1 && i->get() != 2)) {
      error(*n, "answers must be 1 or 2");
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
      error(*n, "background must be \"#RRGGBB\" (red, green, blue in hexadecimal)");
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
    if (!a) return error(*n, "columns must be a list of texts: [\"answer 1\", \"answer 2\"]");
    if (a->size() > 2) return error(*n, "columns holds at most two labels (answer 1, answer 2)");
    if (answersKnown_ && q.answersPerQuestion == 1) {
      warning(*n, "columns: the player shows column labels only with answers = 2");
    }
    std::string* slots[] = {&q.columnLabel1, &q.columnLabel2};
    for (std::size_t i = 0; i < a->size(); ++i) {
      convert(*a->get(i), "column label " + std::to_string(i + 1), *slots[i]);
    }
  }

  void codes(const toml::table& t, QuizContent& q) {
    const toml::node* n = t.get("codes");
    if (!n) return;
    const auto* a = n->as_array();
    if (!a) return error(*n, "codes must be a list of texts");
    if (a->size() > q.questions.size() && complete_ && questionsKnown_) {
      error(*n, plural(a->size(), "code", "codes") + " for " + plural(q.questions.size(), "question", "questions") +
                    ": at most one code per question");
    }
    q.rewardCodes.resize(a->size());
    for (std::size_t i = 0; i < a->size(); ++i) {
      convert(*a->get(i), "code " + std::to_string(i + 1), q.rewardCodes[i], TextUse::Code);
    }
  }

  void questions(const toml::table& t, QuizSource& out) {
    const toml::node* n = t.get("question");
    if (!n) {
      if (complete_) error(1, "the quiz has no [[question]]");
      return;
    }
    if (n->is_table()) {
      return error(*n, "[question] is a single table: write [[question]], with two brackets, before each question");
    }
    const auto* a = n->as_array();
    if (!a || !a->is_array_of_tables()) return error(*n, "question must be a list of [[question]] tables");
    if (a->empty()) return error(*n, "the quiz has no [[question]]");
    questionsKnown_ = true;
    for (std::size_t i = 0; i < a->size(); ++i) {
      const toml::table& qt = *a->get(i)->as_table();
      if (i == static_cast<std::size_t>(kMaxQuestions)) {
        return error(qt, "more than " + std::to_string(kMaxQuestions) + " questions");
      }
      // The last question before a syntax error may go on after it.
      question(qt, static_cast<int>(i) + 1, complete_ || i + 1 < a->size(), out);
    }
  }

  void question(const toml::table& t, int number, bool whole, QuizSource& out) {
    const QuizContent& q = out.content;
    const std::string which = "question " + std::to_string(number);
    for (auto&& [key, node] : t) {
      if (std::find(kQuestionKeys.begin(), kQuestionKeys.end(), key.str()) == kQuestionKeys.end()) {
        error(key, unknownKey(key.str(), " in " + which, kQuestionKeys,
                              "text, answer, answer2, accept, accept2, explanation, media, alt, answer_picture, "
                              "answer_alt"));
      }
    }
    QuestionContent qc;
    if (text(t, "text", qc.questionText) && whole && layoutKnown_ && q.type == QuizType::Text &&
        qc.questionText.empty()) {
      warning(t, which + " has no text: in the text layout the player shows nothing to answer", About{"text", 0});
    }
    if (const toml::node* a = t.get("answer")) {
      if (convert(*a, "answer", qc.answer1, TextUse::Typed)) expectedAnswer(*a, "answer", qc.answer1);
    } else if (whole) {
      error(t, which + " has no answer", About{"answer", 0});
    }
    if (const toml::node* a2 = t.get("answer2")) {
      if (answersKnown_ && q.answersPerQuestion != 2) {
        error(*a2, "answer2 needs answers = 2");
      } else if (convert(*a2, "answer2", qc.answer2, TextUse::Typed)) {
        expectedAnswer(*a2, "answer2", qc.answer2);
      }
    } else if (answersKnown_ && q.answersPerQuestion == 2 && whole) {
      error(t, which + " has no answer2 (the quiz has answers = 2)", About{"answer2", 0});
    }
    AcceptedAnswers accepted;
    acceptedAnswers(t, "accept", qc.answer1, accepted.answer1);
    if (const toml::node* a2 = t.get("accept2")) {
      if (answersKnown_ && q.answersPerQuestion != 2) {
        error(*a2, "accept2 needs answers = 2");
      } else {
        acceptedAnswers(t, "accept2", qc.answer2, accepted.answer2);
      }
    }
    if (!accepted.answer1.empty() || !accepted.answer2.empty()) {
      out.content.answerOptions.accepted.resize(out.content.questions.size() + 1);
      out.content.answerOptions.accepted.back() = std::move(accepted);
    }
    if (const toml::node* e = t.get("explanation")) {
      if (revealKnown_ && q.revealMode != RevealMode::ExplanationText && q.revealMode != RevealMode::TextAndPicture) {
        error(*e, "a question's explanation is only kept with reveal = \"explanation\" or \"both\"");
      } else {
        convert(*e, "explanation", qc.explanation);
      }
    }
    if (const toml::node* m = t.get("media")) {
      if (!layoutKnown_) {
        // Which kind of file it should be is not known.
      } else if (!isGridType(q.type)) {
        error(*m, "media needs layout = \"picture\", \"audio\" or \"video\"");
      } else {
        mediaFile(*m, number, MediaRole::Question, q.type, out);
      }
    } else if (whole && layoutKnown_ && isGridType(q.type) && !showsTextCard(q.type, false, !qc.questionText.empty())) {
      // A picture question with a text shows that text in the picture's place.
      const char* what = q.type == QuizType::Picture ? "has no picture (media = \"...\"): its place stays empty"
                                                     : "has no clip (media = \"...\"): the player has nothing to play";
      warning(t, which + " " + what, About{"media", 0});
    }
    if (const toml::node* p = t.get("answer_picture")) {
      if (layoutKnown_) mediaFile(*p, number, MediaRole::AnswerPicture, q.type, out);
    }
    pictureTexts(t, q.type, qc);
    out.content.questions.push_back(std::move(qc));
  }

  // What the page says each picture shows: only where there is a picture.
  void pictureTexts(const toml::table& t, QuizType type, QuestionContent& qc) {
    if (const toml::node* a = t.get("alt")) {
      if (layoutKnown_ && type != QuizType::Picture) {
        error(*a, "alt is the text of the question's picture: it needs layout = \"picture\"");
      } else if (!t.get("media")) {
        error(*a, "alt is the text of the question's picture: give the picture too (media = \"...\")");
      } else {
        convert(*a, "alt", qc.pictureText);
      }
    }
    if (const toml::node* a = t.get("answer_alt")) {
      if (!t.get("answer_picture")) {
        error(*a, "answer_alt is the text of the answer picture: give the picture too (answer_picture = \"...\")");
      } else {
        convert(*a, "answer_alt", qc.answerPictureText);
      }
    }
  }

  void mediaFile(const toml::node& node, int number, MediaRole role, QuizType type, QuizSource& out) {
    const auto* s = node.as_string();
    const char* key = role == MediaRole::Question ? "media" : "answer_picture";
    if (!s || s->get().empty()) return error(node, std::string(key) + " must be a file name in quotes");
    const std::string& name = s->get();
    // "\" separates folders on Windows only, and in a "..." text it starts
    // an escape: "img\new.jpg" holds a line break.
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (control || name.find('\\') != std::string::npos) {
      return error(node, std::string(key) + ": a Windows path with \\: write the folders with / (\"img/photo.jpg\"), "
                                            "which works on every system");
    }
    MediaFile f;
    f.question = number;
    f.role = role;
    f.name = name;
    MediaBytes found = media_ ? media_(name) : MediaBytes{std::nullopt, "no media files were given", {}};
    if (!found.bytes && !found.lent) {
      const std::string meant = found.sameButCase.empty() ? "" : "; did you mean " + found.sameButCase + "?";
      return error(node, "cannot read the media file " + inQuotes(name) + ": " + found.why + meant);
    }
    const std::span<const std::uint8_t> given = found.bytes ? std::span<const std::uint8_t>(*found.bytes) : *found.lent;
    if (given.empty()) return error(node, "the media file " + inQuotes(name) + " is empty");
    const bool picture = role == MediaRole::AnswerPicture || type == QuizType::Picture;
    const std::string ext = lower(std::string(extensionOf(name)));
    if (picture) {
      const Rgb background{out.content.backgroundRed, out.content.backgroundGreen, out.content.backgroundBlue};
      PreparedPicture prepared = options_.preparePicture
                                     ? options_.preparePicture(name, given, background, options_.keepPictures)
                                     : preparePicture(given, background, options_.keepPictures);
      if (!prepared.ok) return error(node, inQuotes(name) + " " + prepared.why);
      if (prepared.converted) {
        out.pictureNotes.push_back(
            {lineOf(node), false,
             inQuotes(name) + " (" + std::string(pictureFormatName(prepared.format)) + ", " +
                 std::to_string(prepared.width) + " x " + std::to_string(prepared.height) + " pixels, " +
                 std::to_string(given.size()) + " bytes) is stored as a JPEG of " +
                 std::to_string(prepared.storedWidth) + " x " + std::to_string(prepared.storedHeight) +
                 " pixels (quality " + std::to_string(kStoredJpegQuality) + ", " +
                 std::to_string(prepared.bytes.size()) + " bytes); --keep-pictures stores JPEG and GIF as given"});
        f.bytes = std::move(prepared.bytes);
      }
    }
    // What is stored as given: the reader's own vector, or a copy of what it lent.
    if (f.bytes.empty()) f.bytes = found.bytes ? std::move(*found.bytes) : std::vector<std::uint8_t>(given.begin(), given.end());
    if (!picture && type == QuizType::Audio && ext != ".mp3") {
      return error(node, inQuotes(name) + ": an audio quiz plays .mp3 clips");
    }
    if (!picture && type == QuizType::Video && ext != ".avi") {
      return error(node, inQuotes(name) + ": a video quiz plays .avi clips");
    }
    if (picture) {
      const std::optional<PictureSize> size = readPictureSize(f.bytes);
      if (size && (size->width > kLargestPictureSide || size->height > kLargestPictureSide)) {
        warning(node, inQuotes(name) + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                          " pixels: more than " + std::to_string(kLargestPictureSide) +
                          " a side is slow to show; make it smaller");
      }
      if (f.bytes.size() > kLargestPictureMegabytes * kBytesPerMegabyte) {
        warning(node, inQuotes(name) + " takes " + std::to_string(f.bytes.size()) + " bytes: more than " +
                          std::to_string(kLargestPictureMegabytes) +
                          " MB makes the quiz slow to start; save it smaller");
      }
    } else if (type == QuizType::Audio && !looksLikeMp3(f.bytes)) {
      warning(node, inQuotes(name) + " does not start like an MP3 file (an ID3 tag or an MPEG frame): the player "
                                   "may not play it");
    } else if (type == QuizType::Video && !looksLikeAvi(f.bytes)) {
      warning(node, inQuotes(name) + " does not start like an AVI file (RIFF ... AVI): the player may not play it");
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
  bool revealKnown_ = true;
  bool answersKnown_ = true;
  bool questionsKnown_ = false;
};

}  // namespace

std::string tomlStringUtf8(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  return out + "\"";
}

namespace {

std::string tomlString(std::string_view cp1252) { return tomlStringUtf8(cp1252ToUtf8(cp1252)); }

struct TomlHazard {
  std::uint32_t line = 0;  // 0: none
  std::string what;
};

// Whether the line around `at` gives a media file, where a "\" is a
// Windows folder separator rather than a mistyped escape.
bool onMediaLine(std::string_view text, std::size_t at) {
  const std::size_t start = text.rfind('\n', at);
  std::string_view line = text.substr(start == std::string_view::npos ? 0 : start + 1);
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  return line.starts_with("media") || line.starts_with("answer_picture");
}

// What a "\" before `next` in a "..." text means to an author who did not
// mean an escape.
std::string badEscape(std::string_view text, std::size_t at, char next) {
  if (onMediaLine(text, at)) {
    return "a Windows path with \\: write the folders with / (\"img/photo.jpg\"), which works on every system";
  }
  const bool printable = next != ' ' && std::isprint(static_cast<unsigned char>(next));
  return (printable ? "\"\\" + std::string(1, next) + "\"" : std::string("a \"\\\"")) +
         " is not an escape: write \\\\ for a backslash in a \"...\" text, or use '...' quotes";
}

bool hexDigitsFollow(std::string_view rest, std::size_t count) {
  return rest.size() >= count && std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(count),
                                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "C:\Users" in a "..." text: \U would start a character number, which
// toml++ reports as a broken value; the author meant a backslash.
std::string badNumberEscape(std::string_view text, std::size_t at) {
  if (onMediaLine(text, at)) return badEscape(text, at, text[at + 1]);
  constexpr std::size_t kLongestShown = 12;
  std::size_t end = at + 2;
  while (end < text.size() && end - at < kLongestShown && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
  const bool four = text[at + 1] == 'u';
  return inQuotes(text.substr(at, end - at)) + " is not an escape (\\" + text[at + 1] + " takes " +
         (four ? "4" : "8") + " hexadecimal digits): in a \"...\" text \\ starts an escape; write \\\\ for a "
         "backslash, or use '...' quotes";
}

// toml++ 3.3.0 asks whether a character is whitespace in places where TOML
// only allows ASCII, and for most of U+00A1 to U+0499 (the accented letters
// among them) that test reaches code the library marks unreachable. So it
// never sees such a character there:
// - outside strings and comments, where keys, numbers and words are ASCII
//   anyway, a byte above 0x7F is refused;
// - in a """ text, a "\" right before one (no escape) is refused, and the
//   first character after a line-ending "\" is handed over as \uXXXX, which
//   is the same text.
// `safe` receives what toml++ may parse; lines stay where they were.
// A quote opens a string only where a key or value starts (line start, after
// = [ { or ,); a quote or bracket anywhere else is refused. Quoted dotted
// keys go with it: a quiz source has no use for them.
// A text left open at its line end (or a """ text at the file's end), and an
// escape TOML does not have, are the author's typing mistakes: said here in
// their words.
TomlHazard prepareForToml(std::string_view text, std::string& safe) {
  enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral };
  In in = In::Code;
  std::uint32_t line = 1;
  bool continued = false;  // in a """ text after a line-ending "\", only whitespace so far
  char last = '\n';        // the last character that counts outside strings and comments
  bool keyHere = true;     // a key may start: at a line start, in an inline table after { or ,
  std::string nesting;     // arrays and inline tables open in the current value
  std::uint32_t opened = 0;  // where the current """ or ''' text began
  std::size_t i = 0;
  safe.clear();
  safe.reserve(text.size());
  const auto emit = [&](std::size_t n) {
    safe.append(text.substr(i, n));
    i += n;
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") emit(3);  // a UTF-8 byte-order mark, as Notepad writes
  const auto runOf = [&](char quote) {
    std::size_t n = 0;
    while (i + n < text.size() && text[i + n] == quote) ++n;
    return n;
  };
  while (i < text.size()) {
    const char c = text[i];
    const bool ascii = static_cast<unsigned char>(c) <= 0x7F;
    // TOML allows no control character but tab anywhere, and toml++ checks
    // some of them only with assertions.
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
      return {line, "a control character (TOML allows none but tab)"};
    }
    if (c == '\n') {
      if (in == In::Basic || in == In::Literal) {
        return {line, in == In::Basic ? "a text in \"...\" is not closed on its line (the closing \" is missing)"
                                      : "a text in '...' is not closed on its line (the closing ' is missing)"};
      }
      ++line;
      if (in != In::MultiBasic && in != In::MultiLiteral) in = In::Code;
      if (in == In::Code) {
        last = '\n';
        if (nesting.empty()) keyHere = true;
      }
      emit(1);
      continue;
    }
    if (continued && c != ' ' && c != '\t' && c != '\r') {
      continued = false;
      char32_t cp = 0;
      if (const std::size_t n = ascii ? 0 : utf8Sequence(text.substr(i), cp)) {
        char escape[16];
        std::snprintf(escape, sizeof escape, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(cp));
        safe += escape;
        i += n;
        continue;
      }
    }
    switch (in) {
      case In::Code:
        if (!ascii) return {line, "a character other than plain ASCII outside quotes (keys are ASCII; a text goes in \"...\")"};
        if (c == '#') in = In::Comment;
        // Only where a key or value starts can a quote open a text, or a
        // bracket a table, array or inline table. Anywhere else either would
        // be glued to a bare word, which is never valid, and the parser would
        // read the rest differently from this scan: refused.
        if ((c == '"' || c == '\'' || c == '[' || c == '{') &&
            std::string_view("\n=[{,").find(last) == std::string_view::npos) {
          return {line,
                  "a quote or bracket right after a word or value: a text or list starts after \"=\", \"[\" or \",\""};
        }
        // Which "=" starts a value: in the middle of a bare value one would
        // make the scan take what follows for a new value and its texts.
        if (c == '=') {
          if (!keyHere) return {line, "an \"=\" where a value goes"};
          keyHere = false;
        } else if (c == '{' || (c == '[' && !keyHere)) {
          if (keyHere) return {line, "a \"{\" where a key goes"};
          nesting += c;
          keyHere = c == '{';
        } else if (c == ',' && !nesting.empty() && nesting.back() == '{') {
          keyHere = true;
        } else if ((c == ']' || c == '}') && !nesting.empty() && nesting.back() == (c == ']' ? '[' : '{')) {
          nesting.pop_back();
          keyHere = false;
        }
        if (c == '"' || c == '\'') {
          last = c;
          const bool multi = runOf(c) >= 3;
          in = c == '"' ? (multi ? In::MultiBasic : In::Basic) : (multi ? In::MultiLiteral : In::Literal);
          opened = line;
          emit(multi ? 3 : 1);
          continue;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '#') last = c;
        break;
      case In::Comment: break;
      case In::Basic:
      case In::MultiBasic:
        if (c == '\\') {
          std::size_t j = i + 1;
          while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
          if (in == In::MultiBasic && j < text.size() && static_cast<unsigned char>(text[j]) > 0x7F) {
            return {line, "a \"\\\" before a character other than plain ASCII (no escape; a line-ending \"\\\" ends its line)"};
          }
          if (in == In::MultiBasic && (j < text.size() && (text[j] == '\n' || text[j] == '\r'))) {
            continued = true;
            emit(j - i);
            continue;
          }
          const char next = i + 1 < text.size() ? text[i + 1] : '\n';
          if (next != '\n' && next != '\r' && std::string_view("btnfr\"\\uU").find(next) == std::string_view::npos) {
            return {line, badEscape(text, i, next)};
          }
          if ((next == 'u' || next == 'U') && !hexDigitsFollow(text.substr(i + 2), next == 'u' ? 4 : 8)) {
            return {line, badNumberEscape(text, i)};
          }
          // An escape takes the next byte with it, so \" does not end the
          // text; a line end after it is left to the line count.
          emit(i + 1 < text.size() && text[i + 1] != '\n' ? 2 : 1);
          continue;
        }
        [[fallthrough]];
      case In::Literal:
      case In::MultiLiteral: {
        const char quote = in == In::Basic || in == In::MultiBasic ? '"' : '\'';
        if (c != quote) break;
        if (in == In::Basic || in == In::Literal) {
          in = In::Code;
          break;
        }
        // Up to two quotes may end the text right before its closing three.
        const std::size_t run = runOf(quote);
        if (run >= 3) in = In::Code;
        emit(run);
        continue;
      }
    }
    emit(1);
  }
  if (in == In::Basic || in == In::Literal) {
    return {line, "a text in quotes is not closed (the closing quote is missing)"};
  }
  if (in == In::MultiBasic || in == In::MultiLiteral) {
    return {opened, "a text in triple quotes is never closed (the closing three quotes are missing)"};
  }
  return {};
}

std::string_view wordOf(std::span<const Word> words, std::int32_t value) {
  for (const Word& w : words) {
    if (w.value == value) return w.word;
  }
  return words.front().word;
}

// A file saved in another encoding than UTF-8, said before anything else:
// every other message would be about its symptoms.
std::optional<SourceProblem> encodingProblem(std::string_view text) {
  constexpr std::string_view kSaveAs = ": save it as UTF-8 (in Notepad: Save as, Encoding UTF-8)";
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return SourceProblem{0, false, "the file is UTF-16" + std::string(kSaveAs)};
  }
  // UTF-16 without a byte-order mark: ASCII text with a zero byte after (or
  // before) each character.
  if (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0')) {
    return SourceProblem{0, false, "the file is UTF-16" + std::string(kSaveAs)};
  }
  std::uint32_t line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      line += c == '\n';
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = utf8Sequence(text.substr(i), cp);
    if (n == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", c);
      return SourceProblem{line, false,
                           "the file is not UTF-8 (byte " + std::string(byte) +
                               " here; an accent saved as Latin-1 or Windows-1252?)" + std::string(kSaveAs)};
    }
    i += n;
  }
  return std::nullopt;
}

// toml++'s description of a syntax error, in the words of someone writing a
// quiz; what it cannot place gets the general rule.
std::string syntaxInAuthorWords(std::string_view description) {
  const auto has = [&](std::string_view part) { return description.find(part) != std::string_view::npos; };
  if (has("redefine existing") && has("'question'")) {
    return has("array") ? "[question] and [[question]] both: write every question as [[question]], with two brackets"
                        : "[question] a second time: write every question as [[question]], with two brackets";
  }
  if (has("redefine existing")) {
    const std::size_t open = description.find('\'');
    const std::size_t close = open == std::string_view::npos ? open : description.find('\'', open + 1);
    const std::string name =
        close == std::string_view::npos ? "this key" : inQuotes(description.substr(open + 1, close - open - 1));
    return name + " is given a second time: each key once (each question in its own [[question]])";
  }
  if (has("end-of-file")) return "the file ends inside a list or table that is never closed";
  if (has("expected '='")) return "a key without \"= value\" after it (key = \"text\")";
  if (has("inline table")) return "a { } table is not closed, or its items lack a \",\" between them";
  if (has("closing ']'")) return "a list is not closed, or its items lack a \",\" between them: [\"a\", \"b\"]";
  if (has("expected ']'")) return "a table header is not closed: [[question]]";
  if (has("expected a comment or whitespace") || has("value-terminator")) {
    return "something follows the value on its line: one key = value a line (a comment starts with #)";
  }
  // A bare word is taken for true, false, inf or nan, a bare number for an
  // integer, float, date or time.
  if (has("expected value") || has("value type") || has("digit") || has("leading zero") || has("boolean") ||
      has("integer") || has("floating") || has("date") || has("time") || has("infinity") || has("nan")) {
    return "a value that is neither a text nor a number: a text goes in quotes (layout = \"picture\"), a number "
           "goes without (answers = 2)";
  }
  return "not a line of a quiz source: each line is key = value, a [[question]] header or a # comment";
}

// The source up to the start of line `line`.
std::string_view linesBefore(std::string_view text, std::uint32_t line) {
  std::size_t end = 0;
  for (std::uint32_t l = 1; l < line; ++l) {
    const std::size_t nl = text.find('\n', end);
    if (nl == std::string_view::npos) return text;
    end = nl + 1;
  }
  return text.substr(0, end);
}

}  // namespace

std::vector<std::string> quizTextProblems(std::string_view utf8, const std::string& name, std::string& out, TextUse use) {
  EncodingError e;
  if (!utf8ToCp1252(utf8, out, e)) {
    out.clear();
    if (e.codePoint == 0) return {name + " is not valid UTF-8"};
    // The character itself, as the author typed it, and its number for
    // the ones that do not show (a combining accent, a zero-width space).
    const std::size_t length = utf8Sequence(utf8.substr(e.offset), e.codePoint);
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(e.codePoint));
    return {name + ": " + inQuotes(utf8.substr(e.offset, length)) + " (" + number +
            ") cannot be shown by the player (it shows Windows-1252 characters only)"};
  }
  std::vector<std::string> problems;
  if (out.find('|') != std::string::npos) {
    problems.push_back(name + ": a \"|\" cannot be part of a text (it separates the quiz's fields)");
  }
  if (out.find('\0') != std::string::npos) {
    problems.push_back(name + ": a zero character cannot be part of a text");
  }
  if (use == TextUse::Code && out.find_first_of("\r\n") != std::string::npos) {
    problems.push_back(name + ": a reward code cannot hold a line break");
  } else if (const auto c = std::find_if(out.begin(), out.end(), [&](char ch) { return isControlFor(ch, use); });
             c != out.end()) {
    // Mostly a Windows path or a backslash meant as one: "C:\new" holds
    // a line break, which the author never sees in the source.
    problems.push_back(name + " holds " + controlName(*c) +
                       (use == TextUse::Typed ? ", which nobody can type in an answer box"
                                              : ", which the player cannot show") +
                       ": in a \"...\" text \\ starts an escape; write \\\\ for a backslash, or use '...' quotes");
  }
  if (out.size() > kMaxTextLength) {
    problems.push_back(name + " is " + std::to_string(out.size()) + " bytes in Windows-1252; at most " +
                       std::to_string(kMaxTextLength) + " fit");
  }
  return problems;
}

std::size_t SourceReport::errors() const {
  const auto isError = [](const SourceProblem& p) { return !p.warning; };
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), isError));
}

std::size_t SourceReport::warnings() const { return problems.size() - errors(); }

std::string describeProblem(const std::string& fileName, const SourceProblem& problem) {
  std::string s = fileName;
  if (problem.line != 0) s += ":" + std::to_string(problem.line);
  return s + (problem.warning ? ": warning: " : ": ") + problem.message;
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
    syntax = SourceProblem{hazard.line, false, std::move(hazard.what)};
  } else {
    try {
      root = toml::parse(safe);
    } catch (const toml::parse_error& e) {
      syntax = SourceProblem{std::max<std::uint32_t>(e.source().begin.line, 1), false,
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
      SourceReader(media, false, report, options).read(root, out);
    } catch (const toml::parse_error&) {
    }
  } else {
    SourceReader(media, true, report, options).read(root, out);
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
  for (const Word& w : kLayouts) {
    if (w.word == word) return static_cast<QuizType>(w.value);
  }
  return std::nullopt;
}

std::string mediaFileName(int question, MediaRole role, QuizType type, std::span<const std::uint8_t> bytes) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "media/%c%02d", role == MediaRole::Question ? 'q' : 'a', question);
  const bool picture = role == MediaRole::AnswerPicture || type == QuizType::Picture;
  if (picture) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return std::string(stem) + ".jpg";
    if (bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') return std::string(stem) + ".gif";
    return std::string(stem) + ".bin";
  }
  return std::string(stem) + (type == QuizType::Video ? ".avi" : ".mp3");
}

std::string writeQuizSource(const QuizContent& quiz, const std::vector<MediaFile>& media, std::string_view note) {
  std::string s;
  if (!note.empty()) s += "# " + std::string(note) + "\n";
  s += "title = " + tomlString(quiz.title) + "\n";
  s += "creator = " + tomlString(quiz.creator) + "\n";
  if (!quiz.quizExplanation.empty()) s += "explanation = " + tomlString(quiz.quizExplanation) + "\n";
  s += "layout = \"" + std::string(wordOf(kLayouts, static_cast<std::int32_t>(quiz.type))) + "\"\n";
  s += "answers = " + std::to_string(quiz.answersPerQuestion) + "\n";
  s += "reveal = \"" + std::string(wordOf(kReveals, static_cast<std::int32_t>(quiz.revealMode))) + "\"\n";
  char colour[16];
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", quiz.backgroundRed, quiz.backgroundGreen, quiz.backgroundBlue);
  s += "background = \"" + std::string(colour) + "\"\n";
  // Written only when not the default, so old quizzes read back as before.
  if (quiz.answerOptions.accents != AccentRule::Exact) {
    s += "accents = \"" + std::string(wordOf(kAccents, static_cast<std::int32_t>(quiz.answerOptions.accents))) +
         "\"\n";
  }
  const AnswerOptions& options = quiz.answerOptions;
  if (options.letterCase != CaseRule::Ignore) {
    s += "case = \"" + std::string(wordOf(kCaseRules, static_cast<std::int32_t>(options.letterCase))) + "\"\n";
  }
  if (options.typos != TypoRule::Count) {
    s += "typos = \"" + std::string(wordOf(kTypoRules, static_cast<std::int32_t>(options.typos))) + "\"\n";
  }
  if (options.order != QuestionOrder::Fixed) {
    s += "order = \"" + std::string(wordOf(kOrders, static_cast<std::int32_t>(options.order))) + "\"\n";
  }
  if (options.window != WindowSize::Fixed) {
    s += "window = \"" + std::string(wordOf(kWindowSizes, static_cast<std::int32_t>(options.window))) + "\"\n";
  }
  if (!options.website.empty()) s += "website = " + tomlString(options.website) + "\n";
  if (!quiz.columnLabel2.empty()) {
    s += "columns = [" + tomlString(quiz.columnLabel1) + ", " + tomlString(quiz.columnLabel2) + "]\n";
  } else if (!quiz.columnLabel1.empty()) {
    s += "columns = [" + tomlString(quiz.columnLabel1) + "]\n";
  }
  std::size_t codeCount = quiz.rewardCodes.size();
  while (codeCount > 0 && quiz.rewardCodes[codeCount - 1].empty()) --codeCount;
  if (codeCount > 0) {
    s += "codes = [";
    for (std::size_t i = 0; i < codeCount; ++i) s += (i ? ", " : "") + tomlString(quiz.rewardCodes[i]);
    s += "]\n";
  }
  const bool keepsExplanations =
      quiz.revealMode == RevealMode::ExplanationText || quiz.revealMode == RevealMode::TextAndPicture;
  for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
    const QuestionContent& q = quiz.questions[i];
    s += "\n[[question]]\n";
    if (!q.questionText.empty()) s += "text = " + tomlString(q.questionText) + "\n";
    s += "answer = " + tomlString(q.answer1) + "\n";
    if (quiz.answersPerQuestion == 2) s += "answer2 = " + tomlString(q.answer2) + "\n";
    const auto acceptList = [&](std::string_view key, int answer) {
      const std::span<const std::string> accepted = quiz.answerOptions.acceptedFor(static_cast<int>(i), answer);
      if (accepted.empty()) return;
      s += std::string(key) + " = [";
      for (std::size_t k = 0; k < accepted.size(); ++k) s += (k ? ", " : "") + tomlString(accepted[k]);
      s += "]\n";
    };
    acceptList("accept", 1);
    if (quiz.answersPerQuestion == 2) acceptList("accept2", 2);
    if (keepsExplanations && !q.explanation.empty()) s += "explanation = " + tomlString(q.explanation) + "\n";
    for (const MediaFile& m : media) {
      if (m.question != static_cast<int>(i) + 1) continue;
      s += (m.role == MediaRole::Question ? "media = " : "answer_picture = ");
      s += tomlStringUtf8(m.name) + "\n";
      // A picture's text goes with its picture, as the reader wants it.
      const bool question = m.role == MediaRole::Question;
      const std::string& alt = question ? q.pictureText : q.answerPictureText;
      if (!alt.empty() && (!question || quiz.type == QuizType::Picture)) {
        s += (question ? "alt = " : "answer_alt = ") + tomlString(alt) + "\n";
      }
    }
  }
  return s;
}

}  // namespace mirvo::authoring
