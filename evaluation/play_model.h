#pragma once
// The rules of a game, apart from any window: what every answer box holds,
// its verdict, which questions are right, the score and its reward code,
// what a right answer reveals, and the answer sheet's lines. The player
// renders this model; anything else that plays a quiz can run it as it is.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/quiz_content.h"

namespace mirvo {

// What judging needs of a quiz. The question count may pass the records:
// a position past the last record is judged against the last one, and a
// quiz without records against empty answers.
struct PlayQuestion {
  std::string answer1;
  std::string answer2;
  std::string explanation;
  QuestionKind kind = QuestionKind::Typed;
  ChoiceParts choices;  // a choice question's only
};

// A choice box holds the chosen choices' texts, in the written order, each
// followed by this separator but the last: "La Seine|Le Rhône". No choice
// holds one, so the line names its choices back; the sheet and the results
// keep such lines, which a person reads as they are.
inline constexpr char kChoiceSeparator = '|';
// The longest such line: every choice, each at its longest, and a separator
// between them. A typed box holds at most kMaxTextLength bytes.
inline constexpr std::size_t kMaxChoiceLineLength = kMaxChoices * kTextSlotSize - 1;

// The choices a line names, or none when it names anything else (a text
// that is no choice, one named twice, an empty name between separators).
// An empty line names no choice: the empty set.
std::optional<ChoiceSet> choicesNamed(const ChoiceParts& choices, std::string_view line);
// The line that names `chosen` (choices past the last ignored).
std::string choiceLine(const ChoiceParts& choices, ChoiceSet chosen);

struct PlayQuiz {
  int answersPerQuestion = 1;  // anything but 2 counts as 1
  int questionCount = 0;
  RevealMode revealMode = RevealMode::None;
  std::vector<PlayQuestion> questions;
  // Slot i is the code for a score of i + 1; a missing slot is an empty code.
  std::vector<std::string> rewardCodes;
  // Accepted answers follow the records: a position past the last record
  // takes the last record's.
  AnswerOptions answerOptions;

  static PlayQuiz from(const QuizContent& content);
};

// Shown in the code box while nothing is right.
inline constexpr std::string_view kNoRewardCode = "      ";

// What one judgement changes besides the box's verdict.
struct Judgement {
  std::string_view verdict;  // one of verdict::kAll
  int questionPosition = 0;  // counted from 0
  // A right answer to the whole question, typed exactly (case of a-z aside,
  // accents too when the quiz ignores them, no blank around it; the answer
  // or any accepted one), shows what the reveal mode reveals; any other
  // verdict empties the explanation; a right answer that is not exact
  // leaves it as it is.
  bool showExplanation = false;
  bool showAnswerPicture = false;
  bool clearExplanation = false;
};

class PlayModel {
 public:
  explicit PlayModel(PlayQuiz quiz);

  const PlayQuiz& quiz() const { return quiz_; }
  int answersPerQuestion() const { return perQuestion_; }
  // Boxes are counted from 1, question by question, answer by answer.
  int boxCount() const { return static_cast<int>(typed_.size()); }
  // Box of answer `answer` (1 or 2) of the question at `position` (from 0).
  int boxOf(int position, int answer) const { return position * perQuestion_ + answer; }

  // What box `box` holds now (cut at kMaxTextLength bytes, as a box is read;
  // a choice box's line at kMaxChoiceLineLength). Out-of-range boxes are
  // ignored.
  void setTyped(int box, std::string_view text);
  std::string_view typed(int box) const;

  // What the question of box `box` asks; its choices, or null for any other
  // kind (and out of range).
  QuestionKind kindOf(int box) const;
  const ChoiceParts* choicesOf(int box) const;
  // A choice box's choices as a set: what setTyped holds as their line.
  void setChosen(int box, ChoiceSet chosen);
  ChoiceSet chosen(int box) const;
  // Whether `line` may go into box `box` from a sheet or a results file:
  // any text into a typed box, only a line of its own choices into a choice
  // box.
  bool takesLine(int box, std::string_view line) const;
  // How many bytes box `box` keeps of a line.
  std::size_t lineLimit(int box) const;

  // The record that the question at `position` (from 0) is judged against;
  // null only for a quiz without records.
  const PlayQuestion* questionAt(int position) const;

  // Judges box `box` on what it holds: its verdict, and for the question
  // what to reveal or hide.
  Judgement judge(int box);
  // "?" until the box is judged.
  std::string_view verdict(int box) const;
  // Whether the box counts as right: "BRAVO", or in a quiz that forgives
  // typos a slip of one letter (its verdict still shows the slip).
  bool boxRight(int box) const;

  // Every box of the question at `position` counts as right.
  bool questionRight(int position) const;
  int score() const;
  // " 3 / 10": the score and the question count, as the header shows them.
  std::string scoreText() const;
  // The score-th code; kNoRewardCode for a score of 0 or past the code slots.
  std::string_view rewardCode() const;

  // The answer sheet: one line per box, each ended by CR LF.
  std::string sheetText() const;
  // The first line (from 1) of a sheet whose text does not fit its box (a
  // choice the question does not have); 0 when every line fits. Lines past
  // the boxes are the sheet check's business.
  std::size_t firstLineNotTaken(std::span<const char> sheet) const;

 private:
  bool answeredExactly(int position) const;
  Judgement judgeChoice(int box, const PlayQuestion& question);
  std::span<const std::string> acceptedAt(int position, int answer) const;
  // The rules the question at `position` is judged by: its own, else the quiz's.
  MatchRules rulesAt(int position) const;

  PlayQuiz quiz_;
  int perQuestion_ = 1;
  std::vector<std::string> typed_;
  std::vector<std::string_view> verdicts_;
  std::vector<char> slips_;  // per box: its last verdict was a slip of one letter
};

}  // namespace mirvo
