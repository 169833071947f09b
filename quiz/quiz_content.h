#pragma once
// The quiz as the resources describe it, without any drawing object: what the
// description reader produces, the writer consumes, and the authoring tool and
// the player's model are filled from.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

// A text slot holds at most 259 bytes and its terminating zero.
inline constexpr std::size_t kTextSlotSize = 260;
inline constexpr std::size_t kMaxTextLength = kTextSlotSize - 1;
// Bounded by the reward-code slots, the clip clean-up and the button ranges.
inline constexpr int kMaxQuestions = 96;

enum class QuizType : std::int32_t { Text = 0, Picture = 1, Audio = 2, Video = 3 };
enum class RevealMode : std::int32_t { None = 0, AnswerPicture = 1, ExplanationText = 2, TextAndPicture = 3 };

constexpr bool isMediaType(QuizType t) { return t == QuizType::Audio || t == QuizType::Video; }
constexpr bool isGridType(QuizType t) { return t == QuizType::Picture || isMediaType(t); }
// A text card: in the picture layout, a question that has a text and no
// picture shows its text in the picture's place, in a frame sized to it. A
// question with a picture, or with neither, keeps its (possibly empty) frame.
constexpr bool showsTextCard(QuizType type, bool hasPicture, bool hasText) {
  return type == QuizType::Picture && !hasPicture && hasText;
}
// Whether a question's own text is seen at all: as the question in the text
// layout, as a card in the picture layout where the question has no
// picture; the audio and video grids never show it.
constexpr bool showsQuestionText(QuizType type, bool hasPicture) {
  return type == QuizType::Text || showsTextCard(type, hasPicture, true);
}
// The answer boxes a question shows: one in the text layout whatever the
// answers per question, one per answer in the grid layouts.
constexpr int boxesShownPerQuestion(QuizType type, int answersPerQuestion) {
  return type == QuizType::Text ? 1 : answersPerQuestion;
}
// Whether a judged question shows its explanation (the grid layouts only).
constexpr bool showsExplanation(RevealMode mode) {
  return mode == RevealMode::ExplanationText || mode == RevealMode::TextAndPicture;
}

// What a question asks of the pupil. Typed is how every question asked
// before kinds existed: a text typed into a box. Every other kind travels in
// a resource of its own ("PATCH" 108), written only when a quiz has one, so a
// quiz of typed questions builds and plays as it always did. Each kind still
// fills one answer box per question (box numbers, the sheet's lines and the
// results keep their meaning).
enum class QuestionKind : std::uint8_t { Typed = 0, Choice = 1 };

// A choice question shows 2 to 10 choices; a set of them fits 16 bits.
inline constexpr std::size_t kMinChoices = 2;
inline constexpr std::size_t kMaxChoices = 10;
using ChoiceSet = std::uint16_t;  // bit i: choice i (from 0, in the written order)
// One right choice (radio buttons) or a set of them to tick exactly
// (check boxes), as the source gives its answer: a text or a list.
enum class ChoiceMode : std::uint8_t { One = 0, Several = 1 };
// Written: the choices show as the source lists them; Shuffled: in an order
// drawn at each start (the sheet and the results keep the written order).
enum class ChoiceOrder : std::uint8_t { Written = 0, Shuffled = 1 };

struct ChoiceParts {
  std::vector<std::string> texts;  // Windows-1252, none empty, no "|", at most kMaxTextLength bytes
  ChoiceSet right = 0;
  ChoiceMode mode = ChoiceMode::One;
  ChoiceOrder order = ChoiceOrder::Written;

  // Every choice of the written order.
  ChoiceSet all() const { return static_cast<ChoiceSet>((1u << std::min(texts.size(), kMaxChoices)) - 1); }
  // What the player can show and judge: 2 to 10 choices, no two the same
  // (a box's line names its choices by their texts), at least one right,
  // none past them. Where one is right (ChoiceMode::One) the pupil picks a
  // single choice and any of the right ones is right: the declared answer
  // and the choices accepted beside it.
  bool wellFormed() const {
    if (texts.size() < kMinChoices || texts.size() > kMaxChoices) return false;
    for (std::size_t i = 1; i < texts.size(); ++i) {
      if (std::find(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(i), texts[i]) != texts.begin() + static_cast<std::ptrdiff_t>(i)) return false;
    }
    return right != 0 && (right & ~all()) == 0;
  }
  friend bool operator==(const ChoiceParts&, const ChoiceParts&) = default;
};

// Texts are Windows-1252 bytes, never UTF-8.
struct QuestionContent {
  std::string answer1;
  std::string answer2;       // empty when the quiz has one answer per question
  std::string questionText;
  std::string explanation;   // read in reveal modes 2 and 3 only
  std::string revealExtra;   // second field of a reveal-mode-3 pair; the player ignores it
  // What the page says a picture shows to who cannot see it ("PATCH" 107);
  // empty: the page's own words. The player ignores them.
  std::string pictureText;
  std::string answerPictureText;
  // What the question asks; a choice question's answer1 is its declared
  // answer (with several right: the first of them in the written order),
  // which a player that cannot read the choices judges as typed.
  QuestionKind kind = QuestionKind::Typed;
  ChoiceParts choices;  // a choice question's only
  friend bool operator==(const QuestionContent&, const QuestionContent&) = default;
};

// Whether any question is of another kind than typed: only then does a quiz
// carry its questions' kinds.
inline bool hasQuestionKinds(std::span<const QuestionContent> questions) {
  for (const QuestionContent& q : questions) {
    if (q.kind != QuestionKind::Typed) return true;
  }
  return false;
}

// How letters with diacritics are judged. Exact is how every quiz played
// before the option existed: only a-z fold to A-Z.
enum class AccentRule : std::uint8_t { Exact = 0, Ignore = 1 };

// Whether capitals count. Ignore is how every quiz played before the
// option existed: a-z are A-Z (and, with accents ignored, every letter
// folds its case); Exact wants the answer's capitals as written.
enum class CaseRule : std::uint8_t { Ignore = 0, Exact = 1 };

// What the score makes of a slip of one letter (one wrong, missing or extra,
// or two neighbours swapped). Count: it is wrong, as it always was; Forgive:
// it scores as right while its verdict still shows the slip.
enum class TypoRule : std::uint8_t { Count = 0, Forgive = 1 };

// The order the questions are shown in. Shuffled: an order drawn at each
// start; the boxes, the sheet and the results keep the quiz's own order.
enum class QuestionOrder : std::uint8_t { Fixed = 0, Shuffled = 1 };

// How a typed answer is compared with an expected one.
struct MatchRules {
  AccentRule accents = AccentRule::Exact;
  CaseRule letterCase = CaseRule::Ignore;
};

// One question's own judging rules, over the quiz's: a question bank may
// want capitals in one question and not in the others. Unset: the quiz's.
struct QuestionRules {
  std::optional<AccentRule> accents;
  std::optional<CaseRule> letterCase;
  bool inUse() const { return accents.has_value() || letterCase.has_value(); }
  friend bool operator==(const QuestionRules&, const QuestionRules&) = default;
};

// Other answers accepted besides answer1 and answer2 of one question, and
// the question's own rules, which judge them as they judge its answers.
struct AcceptedAnswers {
  std::vector<std::string> answer1;
  std::vector<std::string> answer2;
  QuestionRules rules{};
  friend bool operator==(const AcceptedAnswers&, const AcceptedAnswers&) = default;
};

// How large the main window opens. Fixed is how every quiz opened before the
// option existed; Fit opens it as large as its content, within the screen.
enum class WindowSize : std::uint8_t { Fixed = 0, Fit = 1 };

// Options a quiz opts into ("PATCH" 106): judging options, and the window's
// size, which travels with them. The default value is what a quiz without
// them plays by, so an executable that never carried them keeps every verdict
// and every size it always had.
struct AnswerOptions {
  AccentRule accents = AccentRule::Exact;
  // Slot i belongs to question i; slots may stop before the last question.
  std::vector<AcceptedAnswers> accepted;
  WindowSize window = WindowSize::Fixed;
  CaseRule letterCase = CaseRule::Ignore;
  TypoRule typos = TypoRule::Count;
  QuestionOrder order = QuestionOrder::Fixed;
  // The header link's text and target (http or https); empty: no link.
  std::string website{};

  MatchRules rules() const { return {accents, letterCase}; }
  // The rules question `position` (from 0) is judged by: its own where it
  // has them, the quiz's otherwise.
  MatchRules rulesFor(int position) const {
    MatchRules r = rules();
    if (position < 0 || static_cast<std::size_t>(position) >= accepted.size()) return r;
    const QuestionRules& own = accepted[static_cast<std::size_t>(position)].rules;
    return {own.accents.value_or(r.accents), own.letterCase.value_or(r.letterCase)};
  }
  // Whether any question has rules of its own: only such quizzes carry them.
  bool usesQuestionRules() const {
    for (const AcceptedAnswers& a : accepted) {
      if (a.rules.inUse()) return true;
    }
    return false;
  }
  // Whether any option of the later layouts is used: only such quizzes carry it.
  bool usesLaterOptions() const {
    return letterCase != CaseRule::Ignore || typos != TypoRule::Count || order != QuestionOrder::Fixed ||
           !website.empty() || usesQuestionRules();
  }
  // Whether any option differs from the default; nothing is written otherwise.
  bool inUse() const {
    if (accents != AccentRule::Exact || window != WindowSize::Fixed || usesLaterOptions()) return true;
    for (const AcceptedAnswers& a : accepted) {
      if (!a.answer1.empty() || !a.answer2.empty()) return true;
    }
    return false;
  }
  // The accepted answers of answer `answerNumber` (1 or 2) of the question at
  // `position` (from 0); none past the slots.
  std::span<const std::string> acceptedFor(int position, int answerNumber) const {
    if (position < 0 || static_cast<std::size_t>(position) >= accepted.size()) return {};
    const AcceptedAnswers& a = accepted[static_cast<std::size_t>(position)];
    return answerNumber == 2 ? std::span<const std::string>(a.answer2) : std::span<const std::string>(a.answer1);
  }
  friend bool operator==(const AnswerOptions&, const AnswerOptions&) = default;
};

// Whether any question gives its pictures a text of its own: only then does
// a quiz carry them.
inline bool hasPictureTexts(std::span<const QuestionContent> questions) {
  for (const QuestionContent& q : questions) {
    if (!q.pictureText.empty() || !q.answerPictureText.empty()) return true;
  }
  return false;
}

struct QuizContent {
  std::uint8_t leadByte = 0;  // byte 0 of the description, not read by the player
  QuizType type = QuizType::Text;
  std::int32_t answersPerQuestion = 1;
  RevealMode revealMode = RevealMode::None;
  std::string title;
  std::string creator;
  std::string quizExplanation;
  std::string columnLabel1;
  std::string columnLabel2;
  std::vector<QuestionContent> questions;
  std::uint8_t backgroundRed = 90;
  std::uint8_t backgroundGreen = 95;
  std::uint8_t backgroundBlue = 150;
  // Slot i is the code shown for a score of i + 1; at most one per question.
  std::vector<std::string> rewardCodes;
  AnswerOptions answerOptions;  // from their own resource, as the codes
  friend bool operator==(const QuizContent&, const QuizContent&) = default;
};

}  // namespace mirvo
