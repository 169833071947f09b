#include "evaluation/lms_report.h"

#include <optional>

#include "evaluation/verdict_words.h"

namespace mirvo {
namespace {

constexpr int kWholeScore = 100;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool sameWord(std::string_view text, std::string_view word) {
  text = trimmed(text);
  if (text.size() != word.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

// The place (0 or 1) of a true-false question's true choice, or none when
// the question is no true-false one (both accepted as right: a choice).
std::optional<int> trueChoice(const ChoiceParts& choices) {
  const bool oneRight = (choices.right & (choices.right - 1)) == 0;
  if (choices.texts.size() != 2 || choices.mode != ChoiceMode::One || !oneRight) return std::nullopt;
  for (const TrueFalseWords& words : kTrueFalseWords) {
    for (int t = 0; t < 2; ++t) {
      if (sameWord(choices.texts[static_cast<std::size_t>(t)], words.trueWord) &&
          sameWord(choices.texts[static_cast<std::size_t>(1 - t)], words.falseWord)) {
        return t;
      }
    }
  }
  return std::nullopt;
}

// A set of choices in `version`'s syntax: each choice by its letter, or a
// true-false question's single choice by its word.
std::string responseOf(const ChoiceParts& choices, ChoiceSet set, LmsVersion version) {
  const bool v12 = version == LmsVersion::Scorm12;
  if (const std::optional<int> t = trueChoice(choices)) {
    // One of the two, or nothing: neither version can say both.
    if (set == (1u << *t)) return v12 ? "t" : "true";
    if (set == (1u << (1 - *t))) return v12 ? "f" : "false";
    return {};
  }
  std::string out;
  for (std::size_t i = 0; i < choices.texts.size() && i < kMaxChoices; ++i) {
    if (((set >> i) & 1u) == 0) continue;
    if (!out.empty()) out += v12 ? "," : "[,]";
    out += static_cast<char>('a' + i);
  }
  return out;
}

}  // namespace

LmsProgress lmsProgress(const PlayModel& model, int shownBoxes, std::optional<int> masteryPercent) {
  LmsProgress p;
  const int questions = model.quiz().questionCount;
  if (questions > 0) p.percent = (model.score() * kWholeScore * 2 + questions) / (questions * 2);
  bool everyBox = shownBoxes > 0;
  for (int box = 1; box <= shownBoxes && everyBox; ++box) everyBox = !trimmed(model.typed(box)).empty();
  if (!everyBox) return p;
  p.completion = Completion::Completed;
  // Against the exact share, not the rounded percentage: 2 of 3 is not 67%.
  if (masteryPercent) {
    p.success = model.score() * kWholeScore >= *masteryPercent * questions ? Success::Passed : Success::Failed;
  }
  return p;
}

std::string interactionId(const PlayModel& model, int box) {
  const int perQuestion = model.answersPerQuestion() > 0 ? model.answersPerQuestion() : 1;
  return "q" + std::to_string((box - 1) / perQuestion + 1) + "_a" + std::to_string((box - 1) % perQuestion + 1);
}

std::string interactionResponse(std::string_view typed, std::size_t maxCharacters) {
  return std::string(trimmed(typed).substr(0, maxCharacters));
}

InteractionType interactionType(const PlayModel& model, int box) {
  const ChoiceParts* choices = model.choicesOf(box);
  if (choices == nullptr) return InteractionType::FillIn;
  return trueChoice(*choices) ? InteractionType::TrueFalse : InteractionType::Choice;
}

std::string boxResponse(const PlayModel& model, int box, LmsVersion version, std::size_t maxCharacters) {
  const ChoiceParts* choices = model.choicesOf(box);
  if (choices == nullptr) return interactionResponse(model.typed(box), maxCharacters);
  return responseOf(*choices, model.chosen(box), version).substr(0, maxCharacters);
}

std::vector<std::string> correctResponses(const PlayModel& model, int box, LmsVersion version) {
  const ChoiceParts* choices = model.choicesOf(box);
  if (choices == nullptr) return {};
  if (choices->mode == ChoiceMode::Several) return {responseOf(*choices, choices->right, version)};
  // Where one is picked, each right choice alone is a right response.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < choices->texts.size() && i < kMaxChoices; ++i) {
    if (((choices->right >> i) & 1u) != 0) out.push_back(responseOf(*choices, static_cast<ChoiceSet>(1u << i), version));
  }
  return out;
}

}  // namespace mirvo
