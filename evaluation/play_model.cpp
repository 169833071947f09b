#include "evaluation/play_model.h"

#include <algorithm>
#include <string>
#include <cstdio>

#include "evaluation/answer_matcher.h"
#include "evaluation/verdict_words.h"
#include "resources/control_ids.h"

namespace mirvo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool revealsExplanation(RevealMode m) { return m == RevealMode::ExplanationText || m == RevealMode::TextAndPicture; }
bool revealsPicture(RevealMode m) { return m == RevealMode::AnswerPicture || m == RevealMode::TextAndPicture; }

}  // namespace

PlayQuiz PlayQuiz::from(const QuizContent& content) {
  PlayQuiz q;
  q.answersPerQuestion = content.answersPerQuestion;
  q.questionCount = static_cast<int>(content.questions.size());
  q.revealMode = content.revealMode;
  for (const QuestionContent& c : content.questions) q.questions.push_back({c.answer1, c.answer2, c.explanation});
  q.rewardCodes = content.rewardCodes;
  q.answerOptions = content.answerOptions;
  return q;
}

PlayModel::PlayModel(PlayQuiz quiz) : quiz_(std::move(quiz)), perQuestion_(quiz_.answersPerQuestion == 2 ? 2 : 1) {
  const std::size_t boxes = static_cast<std::size_t>(std::max(quiz_.questionCount, 0)) * perQuestion_;
  typed_.resize(boxes);
  verdicts_.assign(boxes, verdict::kNothingTyped);
  slips_.assign(boxes, 0);
}

void PlayModel::setTyped(int box, std::string_view text) {
  if (box < 1 || box > boxCount()) return;
  typed_[box - 1] = text.substr(0, kMaxTextLength);
}

std::string_view PlayModel::typed(int box) const {
  return box >= 1 && box <= boxCount() ? std::string_view(typed_[box - 1]) : std::string_view();
}

std::string_view PlayModel::verdict(int box) const {
  return box >= 1 && box <= boxCount() ? verdicts_[box - 1] : verdict::kNothingTyped;
}

bool PlayModel::boxRight(int box) const {
  if (box < 1 || box > boxCount()) return false;
  return verdicts_[box - 1] == verdict::kRight || (quiz_.answerOptions.typos == TypoRule::Forgive && slips_[box - 1] != 0);
}

const PlayQuestion* PlayModel::questionAt(int position) const {
  if (quiz_.questions.empty()) return nullptr;
  const std::size_t last = quiz_.questions.size() - 1;
  return &quiz_.questions[std::min(static_cast<std::size_t>(std::max(position, 0)), last)];
}

std::span<const std::string> PlayModel::acceptedAt(int position, int answer) const {
  const PlayQuestion* q = questionAt(position);
  if (q == nullptr) return {};
  return quiz_.answerOptions.acceptedFor(static_cast<int>(q - quiz_.questions.data()), answer);
}

MatchRules PlayModel::rulesAt(int position) const {
  const PlayQuestion* q = questionAt(position);
  if (q == nullptr) return quiz_.answerOptions.rules();
  return quiz_.answerOptions.rulesFor(static_cast<int>(q - quiz_.questions.data()));
}

// Unlike the matcher, nothing is trimmed here: a blank around an otherwise
// right answer still scores but reveals nothing.
bool PlayModel::answeredExactly(int position) const {
  const PlayQuestion* q = questionAt(position);
  const MatchRules rules = rulesAt(position);
  for (int j = 1; j <= perQuestion_; ++j) {
    const std::string_view typedText = typed(boxOf(position, j));
    const std::string_view expected = q == nullptr ? std::string_view() : j == 1 ? q->answer1 : q->answer2;
    const std::span<const std::string> accepted = acceptedAt(position, j);
    const auto same = [&](std::string_view candidate) { return sameAnswer(typedText, candidate, rules); };
    if (!same(expected) && std::none_of(accepted.begin(), accepted.end(), same)) return false;
  }
  return true;
}

Judgement PlayModel::judge(int box) {
  Judgement out;
  if (box < 1 || box > boxCount()) {
    out.verdict = verdict::kNothingTyped;
    return out;
  }
  const AnswerSlot slot = answerSlotFor(perQuestion_, kAnswerBoxBase + box);
  out.questionPosition = slot.questionPosition;
  const PlayQuestion* q = questionAt(slot.questionPosition);
  const std::string_view expected = q == nullptr ? std::string_view() : slot.answerNumber == 2 ? q->answer2 : q->answer1;
  const MatchDetails match =
      matchCandidates(expected, acceptedAt(slot.questionPosition, slot.answerNumber), typed(box), rulesAt(slot.questionPosition))
          .details;
  out.verdict = match.verdict;
  verdicts_[box - 1] = out.verdict;
  slips_[box - 1] = match.slip ? 1 : 0;
  if (out.verdict != verdict::kRight) {
    out.clearExplanation = true;
  } else if (q != nullptr && quiz_.revealMode != RevealMode::None && answeredExactly(slot.questionPosition)) {
    out.showExplanation = revealsExplanation(quiz_.revealMode);
    out.showAnswerPicture = revealsPicture(quiz_.revealMode);
  }
  return out;
}

bool PlayModel::questionRight(int position) const {
  if (position < 0 || position >= quiz_.questionCount) return false;
  for (int j = 1; j <= perQuestion_; ++j) {
    if (!boxRight(boxOf(position, j))) return false;
  }
  return true;
}

int PlayModel::score() const {
  int score = 0;
  for (int position = 0; position < quiz_.questionCount; ++position) score += questionRight(position) ? 1 : 0;
  return score;
}

std::string PlayModel::scoreText() const {
  // " %d / %d", without the printf machinery (a fifth of the player's code).
  return " " + std::to_string(score()) + " / " + std::to_string(quiz_.questionCount);
}

std::string_view PlayModel::rewardCode() const {
  const int s = score();
  // The player keeps one code slot per possible question: a score past them
  // shows no code, a slot without a code an empty one.
  if (s < 1 || s > kMaxQuestions) return kNoRewardCode;
  const std::size_t slot = static_cast<std::size_t>(s - 1);
  return slot < quiz_.rewardCodes.size() ? std::string_view(quiz_.rewardCodes[slot]) : std::string_view();
}

std::string PlayModel::sheetText() const {
  std::string text;
  for (const std::string& line : typed_) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

}  // namespace mirvo
