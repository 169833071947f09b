// The rules of a game for the exported web page, compiled to WebAssembly
// from the same sources as the player: the codec and description reader
// unpack the quiz the page carries, the play model judges, scores, reveals
// and writes the answer sheet. The page's script only renders what these
// functions answer. Texts cross the boundary as UTF-8 (the page's own
// encoding); the model holds them as Windows-1252, as the player does.
//
// One quiz per page, so the state is one object. Every text returned stays
// valid until the next call that returns text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appearance/palette.h"
#include "appearance/picture_fit.h"
#include "authoring/suspend_data.h"
#include "authoring/text_encoding.h"
#include "evaluation/lms_report.h"
#include "evaluation/play_model.h"
#include "evaluation/question_order.h"
#include "evaluation/sheet_lines.h"
#include "evaluation/verdict_words.h"
#include "quiz/description_format.h"
#include "quiz/loader_texts.h"
#include "quiz/lzw_codec.h"
#include "quiz/quiz_content.h"
#include "resources/resource_ids.h"

namespace {

using mirvo::PlayModel;
using mirvo::QuizContent;

// What mirvo_open answers: in the low byte 0 or why the quiz cannot be
// played; above it, what the quiz plays without, as the player does after
// its message.
enum OpenResult : int {
  kOpened = 0,
  kDescriptionUnpackFails = 1,
  kDescriptionDamaged = 2,
  kCodesUnreadableBit = 1 << 8,
  kOptionsUnreadableBit = 1 << 9,
  kKindsUnreadableBit = 1 << 10,
};
constexpr int kFatalMask = 0xff;

// Numbers the page asks for with mirvo_quiz_number.
enum QuizNumber : int {
  kLayout = 0,            // QuizType
  kAnswersPerQuestion = 1,
  kRevealMode = 2,
  kQuestionCount = 3,
  kBackground = 4,        // 0xRRGGBB
  kBoxCount = 5,          // answer boxes the page shows
  kExplanations = 6,      // 1 when questions have an explanation label to reveal into
};

// Texts the page asks for with mirvo_quiz_text.
enum QuizText : int {
  kTitle = 0,
  kCreator = 1,
  kQuizExplanation = 2,
  kColumnLabel1 = 3,
  kColumnLabel2 = 4,
  kQuestionText = 5,      // of the question at `position`
  kExplanation = 6,       // of the question at `position`
  kPictureText = 7,       // what the picture of the question at `position` shows; empty: the page's words
  kAnswerPictureText = 8, // the same of its answer picture
  kWebsite = 9,           // the header link's text and target; empty: no link
};

// Colours the page asks for with mirvo_colour, as 0xRRGGBB.
enum Colour : int {
  kColourRight = 0,
  kColourWrong = 1,
  kColourAnagram = 2,
  kColourHint = 3,
  kColourQuestionLabel = 4,
  kColourHeader = 5,
  kColourPanelText = 6,  // black or white, as the quiz's background wants
};

// mirvo_judge packs the verdict's index in mirvo::verdict::kAll into the
// low byte and what the judgement reveals or hides into these bits.
constexpr int kVerdictMask = 0xff;
constexpr int kShowExplanationBit = 1 << 8;
constexpr int kShowAnswerPictureBit = 1 << 9;
constexpr int kClearExplanationBit = 1 << 10;
// ... and the position of the judged box's question (from 0) from this bit on.
constexpr int kPositionShift = 16;

// How mirvo_progress packs the status above the percentage.
constexpr int kPercentMask = 0xff;
constexpr int kCompletedBit = 1 << 8;
constexpr int kSuccessShift = 9;
constexpr int kSuccessMask = 3;

// How mirvo_fit_picture packs a fitted size.
constexpr int kFitWidthShift = 16;
constexpr int kFitHeightMask = 0xffff;

// The names the page reads by value (mirvo_interface), in the order of the
// values they name.
static_assert(static_cast<int>(mirvo::Tone::None) == 0 && static_cast<int>(mirvo::Tone::Hint) == 4);
static_assert(static_cast<int>(mirvo::SheetVerdict::Sheet) == 0 &&
              static_cast<int>(mirvo::SheetVerdict::TooManyLines) == 3);
static_assert(static_cast<int>(mirvo::Success::Unknown) == 0 && static_cast<int>(mirvo::Success::Failed) == 2);
static_assert(static_cast<int>(mirvo::InteractionType::FillIn) == 0 &&
              static_cast<int>(mirvo::InteractionType::TrueFalse) == 2);

// A character an ANSI box cannot hold reads back as this.
constexpr char kUnrepresentable = '?';

struct Game {
  QuizContent content;
  std::optional<PlayModel> model;
  // Shown place s shows the question at shownOrder[s]; the quiz's own order
  // until mirvo_shuffle draws another.
  std::vector<int> shownOrder;
  // What mirvo_shuffle drew from: each choice question's shown order too.
  std::uint32_t seed = 0;
};

Game& game() {
  static Game g;
  return g;
}

std::string& returned() {
  static std::string text;
  return text;
}

const char* giveUtf8(std::string_view cp1252) {
  returned() = mirvo::authoring::cp1252ToUtf8(cp1252);
  return returned().c_str();
}

std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, int size) {
  return data == nullptr || size <= 0 ? std::span<const std::uint8_t>() : std::span(data, static_cast<std::size_t>(size));
}

int shownBoxes(const Game& g) {
  if (!g.model) return 0;
  return g.model->quiz().questionCount * mirvo::boxesShownPerQuestion(g.content.type, g.model->answersPerQuestion());
}

const mirvo::ChoiceParts* choicesOf(const Game& g, int box) { return g.model ? g.model->choicesOf(box) : nullptr; }

std::span<const char> sheetOf(const char* bytes, int size) {
  return bytes == nullptr || size <= 0 ? std::span<const char>() : std::span(bytes, static_cast<std::size_t>(size));
}

mirvo::LmsVersion lmsVersion(int version) {
  return version == static_cast<int>(mirvo::LmsVersion::Scorm2004) ? mirvo::LmsVersion::Scorm2004
                                                                    : mirvo::LmsVersion::Scorm12;
}

int verdictIndex(std::string_view word) {
  for (std::size_t i = 0; i < mirvo::verdict::kAll.size(); ++i) {
    if (mirvo::verdict::kAll[i] == word) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

extern "C" {

// Unpacks and reads the quiz description and, when given, the reward-code
// list, the answer options, the pictures' texts and the questions' kinds (as
// the quiz executable's resources hold them).
int mirvo_open(const std::uint8_t* description, int descriptionSize, const std::uint8_t* codes, int codesSize,
               const std::uint8_t* options, int optionsSize, const std::uint8_t* pictureTexts, int pictureTextsSize,
               const std::uint8_t* kinds, int kindsSize) {
  Game& g = game();
  g.model.reset();
  QuizContent content;
  std::vector<std::uint8_t> plain;
  if (mirvo::lzw::unpack(bytesOf(description, descriptionSize), plain) != mirvo::lzw::kOk) {
    return kDescriptionUnpackFails;
  }
  if (mirvo::readDescription(plain, content) != mirvo::ReadStatus::Ok) return kDescriptionDamaged;
  int result = kOpened;
  if (codesSize > 0 && (mirvo::lzw::unpack(bytesOf(codes, codesSize), plain) != mirvo::lzw::kOk ||
                        mirvo::readRewardCodes(plain, content) != mirvo::ReadStatus::Ok)) {
    result |= kCodesUnreadableBit;
  }
  if (optionsSize > 0 && (mirvo::lzw::unpack(bytesOf(options, optionsSize), plain) != mirvo::lzw::kOk ||
                          mirvo::readAnswerOptions(plain, content) != mirvo::ReadStatus::Ok)) {
    result |= kOptionsUnreadableBit;
  }
  // Texts that do not read leave the page its own words for the pictures;
  // the player has no use for them, so there is nothing to tell.
  if (pictureTextsSize > 0 && mirvo::lzw::unpack(bytesOf(pictureTexts, pictureTextsSize), plain) == mirvo::lzw::kOk) {
    mirvo::readPictureTexts(plain, content);
  }
  // Kinds that do not read leave every question typed, judged against its
  // first right choice, as the player plays it after its message.
  if (kindsSize > 0 && (mirvo::lzw::unpack(bytesOf(kinds, kindsSize), plain) != mirvo::lzw::kOk ||
                        mirvo::readQuestionKinds(plain, content) != mirvo::ReadStatus::Ok)) {
    result |= kKindsUnreadableBit;
  }
  g.content = std::move(content);
  g.model.emplace(mirvo::PlayQuiz::from(g.content));
  g.shownOrder = mirvo::shownOrder(g.model->quiz().questionCount, mirvo::QuestionOrder::Fixed, 0);
  return result;
}

int mirvo_quiz_number(int which) {
  const Game& g = game();
  const QuizContent& q = g.content;
  switch (which) {
    case kLayout: return static_cast<int>(q.type);
    case kAnswersPerQuestion: return g.model ? g.model->answersPerQuestion() : 1;
    case kRevealMode: return static_cast<int>(q.revealMode);
    case kQuestionCount: return g.model ? g.model->quiz().questionCount : 0;
    case kBackground: return (q.backgroundRed << 16) | (q.backgroundGreen << 8) | q.backgroundBlue;
    case kBoxCount: return shownBoxes(g);
    // Only the grid layouts make room for the explanation under a question.
    case kExplanations: return mirvo::isGridType(q.type) && mirvo::showsExplanation(q.revealMode) ? 1 : 0;
    default: return 0;
  }
}

// The player's message for what mirvo_open answered above its low byte:
// kCodesUnreadableBit, kOptionsUnreadableBit or kKindsUnreadableBit.
const char* mirvo_open_message(int bit) {
  return giveUtf8(bit == kCodesUnreadableBit   ? mirvo::kCodesUnreadable
                  : bit == kKindsUnreadableBit ? mirvo::kKindsUnreadable
                                               : mirvo::kOptionsUnreadable);
}

const char* mirvo_quiz_text(int which, int position) {
  const QuizContent& q = game().content;
  // A position past the records shows the last one, as the player does.
  const mirvo::QuestionContent* question = nullptr;
  if (!q.questions.empty()) {
    const auto last = static_cast<int>(q.questions.size()) - 1;
    question = &q.questions[static_cast<std::size_t>(position < 0 ? 0 : position > last ? last : position)];
  }
  switch (which) {
    case kTitle: return giveUtf8(q.title);
    case kCreator: return giveUtf8(q.creator);
    case kQuizExplanation: return giveUtf8(q.quizExplanation);
    case kColumnLabel1: return giveUtf8(q.columnLabel1);
    case kColumnLabel2: return giveUtf8(q.columnLabel2);
    case kQuestionText: return giveUtf8(question ? std::string_view(question->questionText) : std::string_view());
    case kExplanation: return giveUtf8(question ? std::string_view(question->explanation) : std::string_view());
    case kPictureText: return giveUtf8(question ? std::string_view(question->pictureText) : std::string_view());
    case kAnswerPictureText:
      return giveUtf8(question ? std::string_view(question->answerPictureText) : std::string_view());
    case kWebsite: return giveUtf8(q.answerOptions.website);
    default: return giveUtf8({});
  }
}

// What box `box` (from 1) holds now, as UTF-8 from the page. Answers 1 when
// the box keeps it as typed, 0 when characters Windows-1252 cannot hold were
// kept as kUnrepresentable (mirvo_unkeepable says which).
int mirvo_set_typed(int box, const char* utf8, int size) {
  Game& g = game();
  if (!g.model || utf8 == nullptr || size < 0) return 1;
  const std::string_view typed(utf8, static_cast<std::size_t>(size));
  const std::string kept = mirvo::authoring::utf8ToCp1252Replacing(typed, kUnrepresentable);
  g.model->setTyped(box, kept);
  return mirvo::authoring::cp1252ToUtf8(kept) == typed ? 1 : 0;
}

// The characters of a UTF-8 text that a box cannot keep, each once; "" when
// it keeps them all.
const char* mirvo_unkeepable(const char* utf8, int size) {
  returned() = utf8 == nullptr || size <= 0
                   ? std::string()
                   : mirvo::authoring::unkeepableCharacters(std::string_view(utf8, static_cast<std::size_t>(size)));
  return returned().c_str();
}

// The character that stands for each of them in the sheet and the judging.
int mirvo_unkeepable_stand_in() { return kUnrepresentable; }

// At most this many characters in a box: what a line of the sheet holds.
int mirvo_max_text_length() { return static_cast<int>(mirvo::kMaxTextLength); }

// What the model holds for the box: what the page shows after a sheet is loaded.
const char* mirvo_typed(int box) {
  const Game& g = game();
  return giveUtf8(g.model ? g.model->typed(box) : std::string_view());
}

// What box `box` asks: a mirvo::QuestionKind.
int mirvo_box_kind(int box) {
  const Game& g = game();
  return static_cast<int>(g.model ? g.model->kindOf(box) : mirvo::QuestionKind::Typed);
}

// A choice box's mirvo::ChoiceMode (one right choice or several), its
// count of choices (0 for any other box), and which choice (from 0, in the
// written order) it shows at place `place` (from 0): the written order, or
// one drawn by mirvo_shuffle for a question that shuffles its choices.
int mirvo_choice_mode(int box) {
  const mirvo::ChoiceParts* c = choicesOf(game(), box);
  return static_cast<int>(c ? c->mode : mirvo::ChoiceMode::One);
}

int mirvo_choice_count(int box) {
  const mirvo::ChoiceParts* c = choicesOf(game(), box);
  return c ? static_cast<int>(c->texts.size()) : 0;
}

int mirvo_shown_choice(int box, int place) {
  const Game& g = game();
  const mirvo::ChoiceParts* c = choicesOf(g, box);
  if (c == nullptr || place < 0 || static_cast<std::size_t>(place) >= c->texts.size()) return place;
  const int position = (box - 1) / g.model->answersPerQuestion();
  return mirvo::shownChoiceOrder(*c, position, g.seed)[static_cast<std::size_t>(place)];
}

// The text of choice `index` (from 0, in the written order) of box `box`.
const char* mirvo_choice_text(int box, int index) {
  const mirvo::ChoiceParts* c = choicesOf(game(), box);
  const bool known = c != nullptr && index >= 0 && static_cast<std::size_t>(index) < c->texts.size();
  return giveUtf8(known ? std::string_view(c->texts[static_cast<std::size_t>(index)]) : std::string_view());
}

// The choices box `box` holds, as a mirvo::ChoiceSet (bit i: choice i in
// the written order): set as the pupil ticks them, read back after a sheet.
void mirvo_set_chosen(int box, int chosen) {
  Game& g = game();
  if (g.model) g.model->setChosen(box, static_cast<mirvo::ChoiceSet>(chosen & 0xffff));
}

int mirvo_chosen(int box) {
  const Game& g = game();
  return g.model ? g.model->chosen(box) : 0;
}

int mirvo_judge(int box) {
  Game& g = game();
  if (!g.model) return 0;
  const mirvo::Judgement j = g.model->judge(box);
  return verdictIndex(j.verdict) | (j.questionPosition << kPositionShift) | (j.showExplanation ? kShowExplanationBit : 0) |
         (j.showAnswerPicture ? kShowAnswerPictureBit : 0) | (j.clearExplanation ? kClearExplanationBit : 0);
}

// The index of the box's verdict in mirvo::verdict::kAll as it was last judged.
int mirvo_verdict(int box) {
  const Game& g = game();
  return g.model ? verdictIndex(g.model->verdict(box)) : 0;
}

const char* mirvo_verdict_word(int index) {
  const auto& all = mirvo::verdict::kAll;
  return giveUtf8(index >= 0 && static_cast<std::size_t>(index) < all.size() ? all[static_cast<std::size_t>(index)]
                                                                              : std::string_view());
}

// The mirvo::Tone the player paints the verdict in.
int mirvo_verdict_tone(int index) {
  namespace v = mirvo::verdict;
  const std::string_view word = index >= 0 && static_cast<std::size_t>(index) < v::kAll.size()
                                    ? v::kAll[static_cast<std::size_t>(index)]
                                    : v::kNothingTyped;
  return static_cast<int>(mirvo::toneOf(word));
}

int mirvo_colour(int which) {
  const auto packed = [](mirvo::Rgb c) { return (c.red << 16) | (c.green << 8) | c.blue; };
  const QuizContent& q = game().content;
  switch (which) {
    case kColourRight: return packed(mirvo::kRightColour);
    case kColourWrong: return packed(mirvo::kWrongColour);
    case kColourAnagram: return packed(mirvo::kAnagramColour);
    case kColourHint: return packed(mirvo::kHintColour);
    case kColourQuestionLabel: return packed(mirvo::kQuestionLabelColour);
    case kColourHeader: return packed(mirvo::kHeaderColour);
    // The page's text on the quiz's colour reaches 4.5:1 whatever the colour.
    case kColourPanelText: return packed(mirvo::readableTextOn({q.backgroundRed, q.backgroundGreen, q.backgroundBlue}));
    default: return 0;
  }
}

const char* mirvo_score_text() {
  const Game& g = game();
  return giveUtf8(g.model ? g.model->scoreText() : std::string());
}

const char* mirvo_reward_code() {
  const Game& g = game();
  return giveUtf8(g.model ? g.model->rewardCode() : std::string_view());
}

// The answer sheet the player writes, Windows-1252 with CR LF: its bytes
// start at the pointer returned and run for mirvo_sheet_size() bytes.
const char* mirvo_sheet() {
  const Game& g = game();
  returned() = g.model ? g.model->sheetText() : std::string();
  return returned().data();
}

int mirvo_sheet_size() { return static_cast<int>(returned().size()); }

// Fills the boxes the page shows from an answer sheet, line k into box k, as
// the player fills its boxes at start; boxes past the sheet's end are emptied.
// Judging them stays with the page, box by box, as the player does.
void mirvo_load_sheet(const char* bytes, int size) {
  Game& g = game();
  if (!g.model) return;
  const std::span<const char> sheet = sheetOf(bytes, size);
  std::size_t position = 0;
  for (int box = 1; box <= shownBoxes(g); ++box) {
    const mirvo::SheetLine line = mirvo::readSheetLine(sheet, position, g.model->lineLimit(box));
    // A kept sheet whose line names no choice of its box (a sheet chosen by
    // hand is refused before, by mirvo_first_line_not_taken): the box
    // starts empty rather than holding what it cannot show.
    g.model->setTyped(box, g.model->takesLine(box, line.text) ? line.text : std::string_view());
    position = line.next;
  }
}

// The first line (from 1) of an answer sheet that its box cannot take: a
// choice box's line naming a choice its question does not have. 0 when
// every line fits.
int mirvo_first_line_not_taken(const char* bytes, int size) {
  const Game& g = game();
  return g.model ? static_cast<int>(g.model->firstLineNotTaken(sheetOf(bytes, size))) : 0;
}

// Whether bytes a pupil chose are an answer sheet for this quiz's boxes
// (evaluation/sheet_lines.h): the mirvo::SheetVerdict in the low byte, the count of
// answers (lines that are not empty) above it, the count of lines from
// kSheetLinesShift on (both at most mirvo::kMaxCountedLines, ten bits).
constexpr int kSheetAnswersShift = 8;
constexpr int kSheetLinesShift = 18;
constexpr int kSheetCountMask = 0x3ff;
static_assert(mirvo::kMaxCountedLines <= kSheetCountMask);
int mirvo_check_sheet(const char* bytes, int size) {
  const std::span<const char> sheet =
      bytes == nullptr || size <= 0 ? std::span<const char>() : std::span(bytes, static_cast<std::size_t>(size));
  const mirvo::SheetCheck c = mirvo::checkAnswerSheet(sheet, static_cast<std::size_t>(shownBoxes(game())));
  return static_cast<int>(c.verdict) | (static_cast<int>(c.answers) << kSheetAnswersShift) |
         (static_cast<int>(c.lines) << kSheetLinesShift);
}

// The size the player fits a picture of width x height into its picture box:
// width in the high half, height in the low one; 0 for no picture.
int mirvo_fit_picture(int width, int height) {
  const mirvo::FittedSize fitted = mirvo::fitPictureSize(width, height, mirvo::kPictureBoxSize, mirvo::kPictureBoxSize);
  return fitted.width > 0 && fitted.height > 0 ? (fitted.width << kFitWidthShift) | fitted.height : 0;
}

// 1 when question `position` (from 0) shows its text in its picture's place:
// a picture quiz's question with a text and, as the page found, no picture.
int mirvo_text_card(int position, int hasPicture) {
  const QuizContent& q = game().content;
  if (position < 0 || static_cast<std::size_t>(position) >= q.questions.size()) return 0;
  return mirvo::showsTextCard(q.type, hasPicture != 0, !q.questions[static_cast<std::size_t>(position)].questionText.empty())
             ? 1
             : 0;
}

// What a learning platform records of the game so far (evaluation/
// lms_report.h): the percentage in the low byte, then a completion bit,
// then the success (0 unknown, 1 passed, 2 failed). `mastery` below 0: none.
int mirvo_progress(int mastery) {
  const Game& g = game();
  if (!g.model) return 0;
  const std::optional<int> masteryPercent = mastery >= 0 ? std::optional<int>(mastery) : std::nullopt;
  const mirvo::LmsProgress p = mirvo::lmsProgress(*g.model, shownBoxes(g), masteryPercent);
  return p.percent | (p.completion == mirvo::Completion::Completed ? kCompletedBit : 0) |
         (static_cast<int>(p.success) << kSuccessShift);
}

const char* mirvo_interaction_id(int box) {
  const Game& g = game();
  returned() = g.model ? mirvo::interactionId(*g.model, box) : std::string();
  return returned().c_str();
}

// The mirvo::InteractionType box `box` is recorded as.
int mirvo_interaction_type(int box) {
  const Game& g = game();
  return static_cast<int>(g.model ? mirvo::interactionType(*g.model, box) : mirvo::InteractionType::FillIn);
}

// What box `box` holds as the platform of `version` (a mirvo::LmsVersion)
// gets it, at most `maxCharacters`.
const char* mirvo_interaction_response(int box, int maxCharacters, int version) {
  const Game& g = game();
  if (!g.model) return giveUtf8({});
  return giveUtf8(
      mirvo::boxResponse(*g.model, box, lmsVersion(version), static_cast<std::size_t>(std::max(maxCharacters, 0))));
}

// The right response `pattern` (from 0) of a choice box in the same
// syntax; "" past the last, and for a typed box.
const char* mirvo_interaction_correct(int box, int version, int pattern) {
  const Game& g = game();
  if (!g.model || pattern < 0) return giveUtf8({});
  const std::vector<std::string> patterns = mirvo::correctResponses(*g.model, box, lmsVersion(version));
  return giveUtf8(static_cast<std::size_t>(pattern) < patterns.size() ? patterns[static_cast<std::size_t>(pattern)]
                                                                       : std::string());
}

// 1 when box `box` was last judged right.
int mirvo_box_right(int box) {
  const Game& g = game();
  return g.model && g.model->boxRight(box) ? 1 : 0;
}

// 1 when every box the page shows holds an answer that was judged: the
// page then shows how the game stands.
int mirvo_all_answered() {
  const Game& g = game();
  if (!g.model) return 0;
  for (int box = 1; box <= shownBoxes(g); ++box) {
    if (g.model->verdict(box) == mirvo::verdict::kNothingTyped) return 0;
  }
  return 1;
}

// 1 when the question at `position` (from 0) counts in the score.
int mirvo_question_right(int position) {
  const Game& g = game();
  return g.model && g.model->questionRight(position) ? 1 : 0;
}

// The answer sheet packed for the platform, or "" when even packed it is
// longer than `limit` characters.
const char* mirvo_suspend_data(int limit) {
  const Game& g = game();
  returned() = g.model ? mirvo::authoring::packSuspendData(g.model->sheetText(), static_cast<std::size_t>(std::max(limit, 0)))
                       : std::string();
  return returned().c_str();
}

// The answer sheet a suspend_data text holds: its bytes from the pointer
// returned for mirvo_sheet_size() bytes; none for a text mirvo did not write.
const char* mirvo_unpack_suspend_data(const char* text, int size) {
  const std::string_view given = text == nullptr || size <= 0 ? std::string_view() : std::string_view(text, static_cast<std::size_t>(size));
  returned() = mirvo::authoring::unpackSuspendData(given).value_or(std::string());
  return returned().data();
}

// Draws the order the questions are shown in from `seed`, as the quiz's
// order rule says (a fixed order stays the quiz's own). Answers 1 when the
// order is shuffled.
int mirvo_shuffle(unsigned seed) {
  Game& g = game();
  if (!g.model) return 0;
  const mirvo::QuestionOrder order = g.content.answerOptions.order;
  g.shownOrder = mirvo::shownOrder(g.model->quiz().questionCount, order, seed);
  g.seed = seed;
  return order == mirvo::QuestionOrder::Shuffled ? 1 : 0;
}

// The position (from 0) of the question shown at place `place` (from 0).
int mirvo_shown_question(int place) {
  const Game& g = game();
  return place >= 0 && static_cast<std::size_t>(place) < g.shownOrder.size() ? g.shownOrder[static_cast<std::size_t>(place)]
                                                                              : place;
}

// The numbering above, as the page's script reads it once at start: every
// number and bit of this interface is written here only.
const char* mirvo_interface() {
  static const std::string text = [] {
    using Member = std::pair<std::string_view, int>;
    std::string out = "{";
    const auto object = [&out](std::string_view name, std::initializer_list<Member> members) {
      if (out.size() > 1) out += ',';
      out += '"';
      out += name;
      out += "\":{";
      bool first = true;
      for (const auto& [key, value] : members) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += key;
        out += "\":";
        out += std::to_string(value);
      }
      out += '}';
    };
    const auto list = [&out](std::string_view name, std::initializer_list<std::string_view> items) {
      if (out.size() > 1) out += ',';
      out += '"';
      out += name;
      out += "\":[";
      bool first = true;
      for (std::string_view item : items) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += item;
        out += '"';
      }
      out += ']';
    };
    using mirvo::QuizType;
    object("layout", {{"text", static_cast<int>(QuizType::Text)}, {"picture", static_cast<int>(QuizType::Picture)},
                      {"audio", static_cast<int>(QuizType::Audio)}, {"video", static_cast<int>(QuizType::Video)}});
    object("number", {{"layout", kLayout}, {"answers", kAnswersPerQuestion}, {"reveal", kRevealMode},
                      {"questions", kQuestionCount}, {"background", kBackground}, {"boxes", kBoxCount},
                      {"explanations", kExplanations}});
    object("text", {{"title", kTitle}, {"creator", kCreator}, {"explanation", kQuizExplanation},
                    {"column1", kColumnLabel1}, {"column2", kColumnLabel2}, {"question", kQuestionText},
                    {"questionExplanation", kExplanation}, {"pictureAlt", kPictureText},
                    {"answerPictureAlt", kAnswerPictureText}, {"website", kWebsite}});
    // The "PATCH" resources the page carries, by their number in the player.
    object("patch", {{"description", MIRVO_DESCRIPTION_ID}, {"codes", MIRVO_CODES_ID}, {"options", MIRVO_OPTIONS_ID},
                     {"pictureTexts", MIRVO_PICTURE_TEXTS_ID}, {"kinds", MIRVO_QUESTION_KINDS_ID}});
    object("open", {{"fatalMask", kFatalMask}, {"codesUnreadable", kCodesUnreadableBit},
                    {"optionsUnreadable", kOptionsUnreadableBit}, {"kindsUnreadable", kKindsUnreadableBit}});
    object("kind", {{"typed", static_cast<int>(mirvo::QuestionKind::Typed)},
                    {"choice", static_cast<int>(mirvo::QuestionKind::Choice)}});
    object("choiceMode", {{"one", static_cast<int>(mirvo::ChoiceMode::One)},
                          {"several", static_cast<int>(mirvo::ChoiceMode::Several)}});
    object("lmsVersion", {{"1.2", static_cast<int>(mirvo::LmsVersion::Scorm12)},
                          {"2004", static_cast<int>(mirvo::LmsVersion::Scorm2004)}});
    object("colour", {{"--tone-right", kColourRight}, {"--tone-wrong", kColourWrong},
                      {"--tone-anagram", kColourAnagram}, {"--tone-hint", kColourHint},
                      {"--question-label", kColourQuestionLabel}, {"--header", kColourHeader},
                      {"--panel-text", kColourPanelText}});
    object("judge", {{"verdictMask", kVerdictMask}, {"showExplanation", kShowExplanationBit},
                     {"showAnswerPicture", kShowAnswerPictureBit}, {"clearExplanation", kClearExplanationBit},
                     {"positionShift", kPositionShift}});
    object("sheet", {{"verdictMask", kVerdictMask}, {"answersShift", kSheetAnswersShift},
                     {"linesShift", kSheetLinesShift}, {"countMask", kSheetCountMask}});
    object("progress", {{"percentMask", kPercentMask}, {"completed", kCompletedBit}, {"successShift", kSuccessShift},
                        {"successMask", kSuccessMask}});
    object("fit", {{"widthShift", kFitWidthShift}, {"heightMask", kFitHeightMask}});
    // Names by value: mirvo::Tone, mirvo::SheetVerdict, mirvo::Success.
    list("tones", {"none", "right", "wrong", "anagram", "hint"});
    list("sheetVerdicts", {"sheet", "empty", "notText", "tooManyLines"});
    list("success", {"unknown", "passed", "failed"});
    // mirvo::InteractionType, as both versions name them.
    list("interactionTypes", {"fill-in", "choice", "true-false"});
    out += '}';
    return out;
  }();
  return text.c_str();
}

void* mirvo_alloc(int size) { return std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1); }
void mirvo_free(void* p) { std::free(p); }

}  // extern "C"
