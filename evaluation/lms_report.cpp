#include "evaluation/lms_report.h"

#include "evaluation/verdict_words.h"

namespace mirvo {
namespace {

constexpr int kWholeScore = 100;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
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

}  // namespace mirvo
