/*
 * Holds one game: the text of each answer box, its last verdict and whether that verdict was a
 * one-letter slip, in three arrays indexed by box number minus one. PlayQuiz::from copies what
 * play needs from the quiz content, and the constructor sizes the arrays from questionCount times
 * the boxes per question. A choice box stores its ticked choices as a line of choice texts, in the
 * same storage as typed text. judge routes a box to the typed matcher or to judgeChoice, stores
 * the verdict and slip, and says whether to clear or reveal the explanation. score and rewardCode
 * read only those stored verdicts, so they count boxes judged so far.
 */
#include "evaluation/play_model.h"

#include <algorithm>
#include <string>
#include <cstdio>

#include "evaluation/answer_matcher.h"
#include "evaluation/sheet_lines.h"
#include "evaluation/verdict_words.h"
#include "resources/control_ids.h"

namespace mirvo {

namespace {

// Written after every box's line, the last one included.
constexpr std::string_view kLineEnd = "\r\n";

bool revealsExplanation(RevealMode m) { return m == RevealMode::ExplanationText || m == RevealMode::TextAndPicture; }
bool revealsPicture(RevealMode m) { return m == RevealMode::AnswerPicture || m == RevealMode::TextAndPicture; }

}  // namespace

PlayQuiz PlayQuiz::from(const QuizContent& content) {
  PlayQuiz q;
  q.answersPerQuestion = content.answersPerQuestion;
  q.questionCount = static_cast<int>(content.questions.size());
  q.revealMode = content.revealMode;
  for (const QuestionContent& c : content.questions) {
    q.questions.push_back({c.answer1, c.answer2, c.explanation, c.kind, c.choices});
  }
  q.rewardCodes = content.rewardCodes;
  q.answerOptions = content.answerOptions;
  return q;
}

// Any answersPerQuestion but 2 means one box per question, as answerSlotFor reads it; a negative
// questionCount gives no boxes, and every box starts as nothing typed.
PlayModel::PlayModel(PlayQuiz quiz) : quiz_(std::move(quiz)), perQuestion_(quiz_.answersPerQuestion == 2 ? 2 : 1) {
  const std::size_t boxes = static_cast<std::size_t>(std::max(quiz_.questionCount, 0)) * perQuestion_;
  typed_.resize(boxes);
  verdicts_.assign(boxes, verdict::kNothingTyped);
  slips_.assign(boxes, 0);
}

// Reads a stored choice line back into a bit set: each piece between separators must be, byte for
// byte, the text of one of the first kMaxChoices choices, and none may repeat, else none is
// returned. The loop runs while start equals the size, so a trailing separator yields an empty
// piece. Two choices with the same text both read as the first. Example: choices A, B, C and the
// line C, separator, A give bits 0 and 2, value 5.
std::optional<ChoiceSet> choicesNamed(const ChoiceParts& choices, std::string_view line) {
  ChoiceSet named = 0;
  if (line.empty()) return named;
  for (std::size_t start = 0; start <= line.size();) {
    std::size_t end = line.find(kChoiceSeparator, start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view name = line.substr(start, end - start);
    const auto at = std::find(choices.texts.begin(), choices.texts.end(), name);
    if (at == choices.texts.end() || at - choices.texts.begin() >= static_cast<std::ptrdiff_t>(kMaxChoices)) {
      return std::nullopt;
    }
    const ChoiceSet bit = static_cast<ChoiceSet>(1u << (at - choices.texts.begin()));
    if ((named & bit) != 0) return std::nullopt;
    named |= bit;
    start = end + 1;
  }
  return named;
}

// Writes a set the way choicesNamed reads it: the ticked texts in written order, bits past the
// choices or kMaxChoices ignored, the empty set an empty line.
std::string choiceLine(const ChoiceParts& choices, ChoiceSet chosen) {
  std::string line;
  for (std::size_t i = 0; i < choices.texts.size() && i < kMaxChoices; ++i) {
    if (((chosen >> i) & 1u) == 0) continue;
    if (!line.empty()) line += kChoiceSeparator;
    line += choices.texts[i];
  }
  return line;
}

void PlayModel::setTyped(int box, std::string_view text) {
  if (box < 1 || box > boxCount()) return;
  // Out-of-range boxes are ignored; the kept text is cut at the box's limit, kMaxChoiceLineLength
  // for a choice box.
  typed_[box - 1] = text.substr(0, lineLimit(box));
}

std::size_t PlayModel::lineLimit(int box) const {
  return choicesOf(box) != nullptr ? kMaxChoiceLineLength : kMaxTextLength;
}

QuestionKind PlayModel::kindOf(int box) const {
  if (box < 1 || box > boxCount()) return QuestionKind::Typed;
  // Adding kAnswerBoxBase turns a box number into the box id answerSlotFor counts from; questionAt
  // clamps the position, so only a quiz without questions falls back to Typed.
  const PlayQuestion* q = questionAt(answerSlotFor(perQuestion_, kAnswerBoxBase + box).questionPosition);
  return q == nullptr ? QuestionKind::Typed : q->kind;
}

const ChoiceParts* PlayModel::choicesOf(int box) const {
  if (kindOf(box) != QuestionKind::Choice) return nullptr;
  // kindOf has already checked the box and found a choice question, so questionAt is not null
  // here.
  return &questionAt(answerSlotFor(perQuestion_, kAnswerBoxBase + box).questionPosition)->choices;
}

void PlayModel::setChosen(int box, ChoiceSet chosen) {
  // Typed and out-of-range boxes are left untouched.
  if (const ChoiceParts* c = choicesOf(box)) typed_[box - 1] = choiceLine(*c, chosen);
}

ChoiceSet PlayModel::chosen(int box) const {
  const ChoiceParts* c = choicesOf(box);
  // A line that names no valid set reads as nothing chosen.
  return c == nullptr ? 0 : choicesNamed(*c, typed(box)).value_or(0);
}

bool PlayModel::takesLine(int box, std::string_view line) const {
  const ChoiceParts* c = choicesOf(box);
  // A typed box takes any line; a choice box only one choicesNamed can read, the empty line
  // included.
  return c == nullptr || choicesNamed(*c, line).has_value();
}

std::string_view PlayModel::typed(int box) const {
  return box >= 1 && box <= boxCount() ? std::string_view(typed_[box - 1]) : std::string_view();
}

std::string_view PlayModel::verdict(int box) const {
  return box >= 1 && box <= boxCount() ? verdicts_[box - 1] : verdict::kNothingTyped;
}

bool PlayModel::boxRight(int box) const {
  if (box < 1 || box > boxCount()) return false;
  // With typos forgiven, a one-letter slip counts as right whatever its verdict word.
  return verdicts_[box - 1] == verdict::kRight || (quiz_.answerOptions.typos == TypoRule::Forgive && slips_[box - 1] != 0);
}

// Positions are clamped into range, negative to the first question and past the end to the last;
// only an empty quiz gives null.
const PlayQuestion* PlayModel::questionAt(int position) const {
  if (quiz_.questions.empty()) return nullptr;
  const std::size_t last = quiz_.questions.size() - 1;
  return &quiz_.questions[std::min(static_cast<std::size_t>(std::max(position, 0)), last)];
}

std::span<const std::string> PlayModel::acceptedAt(int position, int answer) const {
  const PlayQuestion* q = questionAt(position);
  if (q == nullptr) return {};
  // The index passed on is that of the clamped question, not the raw position.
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
  // Every box of the question must equal, under the rules, its expected answer or one accepted
  // beside it; a missing question compares against an empty answer.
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
  // A choice question is judged by its ticked set; every other box goes through matchCandidates
  // with the question's accepted answers and rules.
  if (q != nullptr && q->kind == QuestionKind::Choice) return judgeChoice(box, *q);
  const std::string_view expected = q == nullptr ? std::string_view() : slot.answerNumber == 2 ? q->answer2 : q->answer1;
  const MatchDetails match =
      matchCandidates(expected, acceptedAt(slot.questionPosition, slot.answerNumber), typed(box), rulesAt(slot.questionPosition))
          .details;
  out.verdict = match.verdict;
  verdicts_[box - 1] = out.verdict;
  // Kept apart from the verdict so that boxRight can count a slip when typos are forgiven.
  slips_[box - 1] = match.slip ? 1 : 0;
  // A slip under forgiven typos is not kRight, so it still clears the explanation. A right box
  // reveals only when every box of its question is exactly typed, so with two answers the reveal
  // waits for both.
  if (out.verdict != verdict::kRight) {
    out.clearExplanation = true;
  } else if (q != nullptr && quiz_.revealMode != RevealMode::None && answeredExactly(slot.questionPosition)) {
    out.showExplanation = revealsExplanation(quiz_.revealMode);
    out.showAnswerPicture = revealsPicture(quiz_.revealMode);
  }
  return out;
}

// Where one is right, right when a single choice is picked and it is one of
// the right ones (the answer or one accepted beside it). Where several are
// right, right when exactly those are ticked; some of them and no wrong one
// is on the way. A right choice reveals as an exactly typed answer does.
Judgement PlayModel::judgeChoice(int box, const PlayQuestion& question) {
  Judgement out;
  out.questionPosition = answerSlotFor(perQuestion_, kAnswerBoxBase + box).questionPosition;
  const std::optional<ChoiceSet> named = choicesNamed(question.choices, typed(box));
  const ChoiceSet right = question.choices.right;
  // An unreadable line is none and falls to the last branch, wrong. Example in Several mode with
  // right = 0b011: 0b001 is incomplete, 0b011 right, 0b101 wrong since 0b101 & ~0b011 leaves
  // 0b100.
  if (named && *named == 0) {
    out.verdict = verdict::kNothingTyped;
  } else if (named && question.choices.mode == ChoiceMode::One) {
    // n & (n - 1) clears the lowest bit, so zero here means exactly one choice picked.
    const bool single = (*named & (*named - 1)) == 0;
    out.verdict = single && (*named & right) != 0 ? verdict::kRight : verdict::kWrong;
  } else if (named && *named == right) {
    out.verdict = verdict::kRight;
  } else if (named && (*named & ~right) == 0) {
    out.verdict = verdict::kIncomplete;
  } else {
    out.verdict = verdict::kWrong;
  }
  verdicts_[box - 1] = out.verdict;
  // Choice answers never carry a slip.
  slips_[box - 1] = 0;
  if (out.verdict != verdict::kRight) {
    out.clearExplanation = true;
  } else if (quiz_.revealMode != RevealMode::None) {
    out.showExplanation = revealsExplanation(quiz_.revealMode);
    out.showAnswerPicture = revealsPicture(quiz_.revealMode);
  }
  return out;
}

bool PlayModel::questionRight(int position) const {
  // A question is right only when all its boxes are right.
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
  // Score s reads slot s - 1, so a score of 1 shows the first code; a score of 0 shows
  // kNoRewardCode.
  const std::size_t slot = static_cast<std::size_t>(s - 1);
  return slot < quiz_.rewardCodes.size() ? std::string_view(quiz_.rewardCodes[slot]) : std::string_view();
}

// Reads the sheet line by line into the boxes in order, each cut at that box's limit, and returns
// the first box, counted from 1, whose line it would refuse; 0 when every line read is taken or
// the sheet runs out first.
std::size_t PlayModel::firstLineNotTaken(std::span<const char> sheet) const {
  std::size_t position = 0;
  for (int box = 1; box <= boxCount() && position < sheet.size(); ++box) {
    const SheetLine line = readSheetLine(sheet, position, lineLimit(box));
    if (!takesLine(box, line.text)) return static_cast<std::size_t>(box);
    position = line.next;
  }
  return 0;
}

// One line per box in box order, choice boxes holding their choice lines, each line ended by
// kLineEnd.
std::string PlayModel::sheetText() const {
  std::string text;
  for (const std::string& line : typed_) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

}  // namespace mirvo
