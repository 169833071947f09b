#include "ui/panel_rows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "evaluation/play_model.h"
#include "evaluation/question_order.h"
#include "evaluation/sheet_lines.h"
#include "media/media_host_win.h"
#include "media/picture_loader_win.h"
#include "quiz/loader_texts.h"
#include "quiz/message_box_win.h"
#include "quiz/quiz_paint_win.h"
#include "resources/control_ids.h"
#include "resources/resource_ids.h"
#include "ui/answer_box.h"
#include "ui/answer_sheet.h"
#include "ui/app_state.h"
#include "ui/choice_buttons.h"
#include "ui/deferred_pictures.h"
#include "ui/judgement.h"
#include "ui/panel_state.h"
#include "ui/picture_box.h"
#include "ui/question_panel.h"

namespace mirvo {

namespace {

// Labels that show a quiz maker's text show "&" as written (SS_NOPREFIX): a
// Static would otherwise take it for the mark of a keyboard shortcut. The
// result labels share the framed style; verdict words hold no "&".
constexpr DWORD kNumberLabelStyle = WS_CHILD | WS_VISIBLE | SS_RIGHT;
constexpr DWORD kFramedLabelStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX;
constexpr DWORD kColumnLabelStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
constexpr DWORD kExplanationLabelStyle = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
constexpr DWORD kTextCardStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_NOPREFIX;
// How a Static of kTextCardStyle wraps and draws its text.
constexpr UINT kTextCardDrawing = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
constexpr DWORD kAnswerBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kPictureBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_BITMAP | SS_CENTERIMAGE;
constexpr DWORD kMediaButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_ICON | BS_DEFPUSHBUTTON;
constexpr char kUnjudged[] = "?";
constexpr DWORD kOneChoiceStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kSeveralChoicesStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;

// One grid row per panel message: a dozen controls, a few milliseconds.
constexpr int kQuestionsPerBatch = kCellsPerRow;

// A button's text takes "&" for the mark of a keyboard shortcut; doubled, it
// shows (and is read out) as written.
std::string buttonText(const std::string& choice) {
  std::string text;
  for (char c : choice) {
    text += c;
    if (c == '&') text += c;
  }
  return text;
}

}  // namespace

PanelRows::PanelRows(Quiz& quiz, HWND panel, QuestionPanelState& state)
    : quiz_(quiz),
      panel_(panel),
      state_(state),
      instance_(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(panel, GWLP_HINSTANCE))),
      questions_(std::clamp(quiz.questionCount(), 0, kMaxQuestions)),
      answers_(quiz.answersPerQuestion()),
      seed_(GetTickCount()),
      // A shuffled quiz draws its order from the clock, anew at each start.
      order_(shownOrder(questions_, quiz.content.answerOptions.order, seed_)) {}

// Pictures measured but never handed to a box (beyond the last question, or
// rows the panel went without) are released with the rows.
PanelRows::~PanelRows() = default;

void PanelRows::start(int firstScreenBottom) {
  answerFont_ = quiz_.paint.answerFont.get();
  readSheet();
  plan();
  while (!done() && (firstScreenBottom <= 0 || rowTopOf(next_) < firstScreenBottom)) createQuestion(next_++);
  // The rows left judge in the model only, in the order their boxes would
  // have been filled, so that score and verdicts come out as if they existed.
  for (int i = next_; i <= questions_; ++i) judgeWithoutWindows(i);
}

bool PanelRows::createMore() {
  scrolled_ = {-GetScrollPos(panel_, SB_HORZ) * scrollUnit, -GetScrollPos(panel_, SB_VERT) * scrollUnit};
  for (int n = 0; n < kQuestionsPerBatch && !done(); ++n) createQuestion(next_++);
  return !done();
}

void PanelRows::createAll() {
  while (createMore()) {
  }
}

// Every line is read now: the sheet is let go before the panel shows, and
// a box created later starts with the line it would have had. A sheet that
// names a choice one of its questions lacks is not read at all: half of it
// would mix two versions of the quiz.
void PanelRows::readSheet() {
  const int boxes = questions_ * boxesShownPerQuestion(quiz_.content.type, answers_);
  const PlayModel* model = state_.playModel.get();
  AnswerSheetView view = openAnswerSheet();
  const std::size_t notTaken = model != nullptr ? model->firstLineNotTaken(view.bytes()) : 0;
  std::size_t position = 0;
  lines_.reserve(static_cast<std::size_t>(boxes));
  for (int k = 1; k <= boxes; ++k) {
    if (notTaken != 0) {
      lines_.emplace_back();
      continue;
    }
    const SheetLine read =
        readSheetLine(view.bytes(), position, model != nullptr ? model->lineLimit(k) : kMaxTextLength);
    // A box holds no zero byte: its text ends at the first.
    lines_.emplace_back(read.text.substr(0, read.text.find('\0')));
    position = read.next;
  }
  closeAnswerSheet(view);
  if (notTaken != 0) refuseSheet(notTaken);
}

void PanelRows::refuseSheet(std::size_t line) {
  state_.sheetRefused = true;
  const std::string message = kSheetChoiceRefused + std::to_string(line) + kSheetChoiceRefusedEnd;
  showMessage(message.c_str(), kLoaderCaption);
}

// A question of two answers has two boxes and no place for choices (the
// loader refuses such kinds); it is shown as typed.
const ChoiceParts* PanelRows::choicesOf(int question) const {
  if (question < 1 || question > questions_ || answers_ != 1) return nullptr;
  const QuestionContent& q = quiz_.content.questions[static_cast<std::size_t>(question - 1)];
  return q.kind == QuestionKind::Choice ? &q.choices : nullptr;
}

int PanelRows::choiceCountOf(int question) const {
  const ChoiceParts* choices = choicesOf(question);
  return choices != nullptr ? static_cast<int>(std::min(choices->texts.size(), kMaxChoices)) : 0;
}

void PanelRows::plan() {
  PanelSize& content = state_.content;
  content = {};
  if (quiz_.content.type == QuizType::Text) {
    int top = kFirstRowTop;
    textTops_.reserve(static_cast<std::size_t>(questions_) + 1);
    for (int place = 1; place <= questions_ + 1; ++place) {
      textTops_.push_back(top);
      if (place <= questions_) top += textRowStep(choiceCountOf(questionAt(place)));
    }
    if (questions_ > 0) content = {kTextContentWidth, rowTopOf(questions_ + 1)};
  } else if (isGridType(quiz_.content.type)) {
    int top = kFirstRowTop;
    for (int first = 1; first <= questions_; first += kCellsPerRow) {
      const int row = (first - 1) / kCellsPerRow;
      rowTops_[row] = top;
      rowHeights_[row] = quiz_.content.type == QuizType::Picture ? measureRow(first) : 0;
      for (int place = first; place < first + kCellsPerRow && place <= questions_; ++place) {
        rowChoiceExtras_[row] = std::max(rowChoiceExtras_[row], gridChoiceExtra(choiceCountOf(questionAt(place))));
      }
      const GridCell cell = gridCell(quiz_.content.type, answers_, first, top, rowHeights_[row]);
      top = gridRowBottom(cell.answerTop + rowChoiceExtras_[row], quiz_.content.revealMode);
      content = {kGridContentWidth, top};
    }
  }
  content.width += contentWidthMargin(answers_);
}

// The row's height: the tallest of its three pictures and text cards, a
// missing picture counting 0. Read from the pictures' headers where they can
// be; a picture decoded to be measured is kept for its cell, so nothing is
// decoded twice.
int PanelRows::measureRow(int firstQuestion) {  // the row's first place
  int height = 0;
  for (int place = firstQuestion; place < firstQuestion + kCellsPerRow; ++place) {
    CellPicture& picture = pictures_[place - 1];
    // Cells past the last question measure what they always did: the
    // resource of that number, if any.
    const int i = place <= questions_ ? questionAt(place) : place;
    const int id = MIRVO_QUESTION_MEDIA_BASE + i;
    const PictureProbe probe = probeFittedPicture(nullptr, id, MIRVO_MEDIA_TYPE, kPictureBoxSize, kPictureBoxSize);
    const char* text = place <= questions_ ? quiz_.questionText(i - 1) : "";
    if (showsTextCard(quiz_.content.type, probe.state != PictureProbe::State::Missing, text[0] != '\0')) {
      picture.card = measureTextCard(text);
      height = std::max(height, picture.card.height);
    } else if (probe.state == PictureProbe::State::Unknown) {
      picture.bitmap.reset(loadFittedPicture(nullptr, id, MIRVO_MEDIA_TYPE, kPictureBoxSize, kPictureBoxSize));
      height = std::max(height, bitmapSize(picture.bitmap.get()).height);
    } else if (probe.state == PictureProbe::State::Known && probe.fitted.width > 0 && probe.fitted.height > 0) {
      // A sliver with no pixel left is no picture, as the loader makes it.
      picture.deferred = probe.fitted;
      height = std::max(height, probe.fitted.height);
    }
  }
  return height;
}

// The size of the card that shows `text` wrapped as its Static wraps it.
PixelSize PanelRows::measureTextCard(const char* text) const {
  WindowDc dc(panel_);
  if (dc.get() == nullptr) return textCardSize({kTextCardTextWidth, 0});
  SelectedObject font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
  RECT wrapped{0, 0, kTextCardTextWidth, 0};
  DrawTextA(dc.get(), text, -1, &wrapped, kTextCardDrawing | DT_CALCRECT);
  return textCardSize({wrapped.right - wrapped.left, wrapped.bottom - wrapped.top});
}

int PanelRows::rowTopOf(int question) const {
  if (quiz_.content.type == QuizType::Text) return textTops_[static_cast<std::size_t>(question - 1)];
  return rowTops_[(question - 1) / kCellsPerRow];
}

int PanelRows::rowHeightOf(int question) const { return rowHeights_[(question - 1) / kCellsPerRow]; }

int PanelRows::lastBoxOf(int question) const {
  // A text quiz has one box per question whatever the answers per question.
  return quiz_.content.type == QuizType::Text ? question : gridAnswerNumber(question, answers_, answers_);
}

void PanelRows::createQuestion(int place) {
  if (quiz_.content.type == QuizType::Text) {
    layOutTextRow(place);
  } else if (isGridType(quiz_.content.type)) {
    layOutGridCell(place);
  }
}

// What judgeAnswerBox would do to the model right after the question's
// boxes were created: the boxes so far hold their lines, later ones nothing.
void PanelRows::judgeWithoutWindows(int place) {
  PlayModel* model = state_.playModel.get();
  if (model == nullptr) return;
  const int lastBox = lastBoxOf(questionAt(place));
  const int boxesOfQuestion = boxesShownPerQuestion(quiz_.content.type, answers_);
  // A box holds its line once its question's place was reached.
  std::array<bool, kMaxQuestions + 1> reached{};
  for (int before = 1; before <= place; ++before) reached[static_cast<std::size_t>(questionAt(before))] = true;
  const auto held = [&](int box) {
    const int question = (box - 1) / boxesOfQuestion + 1;
    const bool exists = question <= questions_ && reached[static_cast<std::size_t>(question)];
    return exists && box <= static_cast<int>(lines_.size()) ? lines_[box - 1] : std::string();
  };
  for (int box = lastBox - boxesOfQuestion + 1; box <= lastBox; ++box) {
    judgeInModel(*model, kAnswerBoxBase + box, held);
    judgedAny_ = true;
  }
}

HWND PanelRows::create(const char* className, const char* text, DWORD style, const PanelRect& r, int id,
                       ControlFont font) const {
  HWND control = CreateWindowExA(0, className, text, style, r.x + scrolled_.x, r.y + scrolled_.y, r.width, r.height,
                                 panel_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (control == nullptr) return nullptr;
  if (font == ControlFont::Gui) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  } else if (font == ControlFont::Answer) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(answerFont_), FALSE);
  }
  return control;
}

// Numbered as shown: 1, 2, 3 down the panel whatever the order.
void PanelRows::createNumberLabel(int place, const PanelRect& r) const {
  const std::string number = std::to_string(place) + ".";
  create("Static", number.c_str(), kNumberLabelStyle, r, kNumberLabelId, ControlFont::None);
}

void PanelRows::createAnswerBox(int boxNumber, const PanelRect& r) {
  const char* line = boxNumber <= static_cast<int>(lines_.size()) ? lines_[boxNumber - 1].c_str() : "";
  HWND box = create("Edit", line, kAnswerBoxStyle, r, kAnswerBoxBase + boxNumber, ControlFont::Answer);
  if (box == nullptr) return;
  state_.editClassProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&answerBoxProc)));
}

void PanelRows::createChoices(int question, int boxNumber, const ChoiceParts& choices, const PanelRect& first,
                              const PanelRect& result) {
  const bool several = choices.mode == ChoiceMode::Several;
  const std::string& line = boxNumber <= static_cast<int>(lines_.size()) ? lines_[boxNumber - 1] : std::string();
  const ChoiceSet restored = choicesNamed(choices, line).value_or(ChoiceSet{0});
  // The first shown opens the group. Tab comes into it there, but into a
  // radio group on its chosen button, which takes the tab stop when checked.
  const DWORD firstStyle = WS_GROUP | (several || restored == 0 ? WS_TABSTOP : 0);
  const std::vector<int> shown = shownChoiceOrder(choices, question - 1, seed_);
  for (std::size_t s = 0; s < shown.size(); ++s) {
    const auto c = static_cast<std::size_t>(shown[s]);
    if (c >= choices.texts.size() || c >= kMaxChoices) continue;
    const DWORD style = (several ? kSeveralChoicesStyle : kOneChoiceStyle) | (s == 0 ? firstStyle : 0);
    HWND button = create("Button", buttonText(choices.texts[c]).c_str(), style,
                         stackedChoiceRect(first, static_cast<int>(s)), choiceButtonId(boxNumber, static_cast<int>(c)),
                         ControlFont::Gui);
    if (button == nullptr) continue;
    state_.buttonClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&choiceButtonProc)));
  }
  // The label after the buttons starts a group of its own: the arrows stay
  // among the question's choices, and a radio button clears only those.
  create("Static", kUnjudged, kFramedLabelStyle | WS_GROUP, result, kResultLabelBase + boxNumber, ControlFont::None);
  tickChoices(panel_, boxNumber, choices, restored);
}

void PanelRows::createMediaButton(int id, const PanelRect& r, HICON icon) const {
  HWND button = create("Button", "", kMediaButtonStyle, r, id, ControlFont::None);
  if (button != nullptr) SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void PanelRows::judge(int boxNumber) {
  judgeAnswerBox(quiz_, panel_, kAnswerBoxBase + boxNumber, ScoreUpdate::Later);
  judgedAny_ = true;
}

void PanelRows::layOutTextRow(int place) {
  const int i = questionAt(place);
  const TextRow row = textRow(rowTopOf(place));
  createNumberLabel(place, row.numberLabel);
  create("Static", quiz_.questionText(i - 1), kFramedLabelStyle, row.questionLabel, kQuestionLabelId,
         ControlFont::Gui);
  if (const ChoiceParts* choices = choicesOf(i)) {
    // A choice question has one box whatever the layout: box i.
    createChoices(i, i, *choices, textChoiceRect(rowTopOf(place), 0), row.resultLabel);
  } else {
    // One box per question whatever the answers per question.
    createAnswerBox(i, row.answerBox);
    create("Static", kUnjudged, kFramedLabelStyle, row.resultLabel, kResultLabelBase + i, ControlFont::None);
  }
  judge(i);
}

void PanelRows::layOutPicture(int place, const GridCell& cell, int rowTop, int rowHeight) {
  const int i = questionAt(place);
  CellPicture taken = std::exchange(pictures_[place - 1], CellPicture{});
  if (taken.card.width > 0) {
    layOutTextCard(i, cell, rowTop, rowHeight, taken.card);
    return;
  }
  HBITMAP picture = taken.bitmap.get();
  FittedSize size = picture != nullptr ? bitmapSize(picture) : taken.deferred;
  if (size.width <= 0 || size.height <= 0) size = {kPictureBoxSize, rowHeight};
  HWND box = create("Static", nullptr, kPictureBoxStyle, pictureBoxRect(cell, rowTop, rowHeight, size.width, size.height),
                    kPictureBoxBase + i, ControlFont::None);
  if (picture == nullptr) {
    // The box already has its final place; the bitmap comes after start-up.
    if (box != nullptr && taken.deferred.width > 0) deferPicture(state_, {i, cell, rowTop, rowHeight, taken.deferred});
    return;
  }
  setPictureBitmap(box, taken.bitmap.release());
}

// The card, centred in the cell and the row as a picture of its size; and,
// hidden behind it, the empty picture box an answer picture will show in.
void PanelRows::layOutTextCard(int i, const GridCell& cell, int rowTop, int rowHeight, PixelSize card) {
  create("Static", nullptr, kPictureBoxStyle & ~WS_VISIBLE, pictureBoxRect(cell, rowTop, rowHeight, kPictureBoxSize, rowHeight),
         kPictureBoxBase + i, ControlFont::None);
  create("Static", quiz_.questionText(i - 1), kTextCardStyle,
         pictureBoxRect(cell, rowTop, rowHeight, card.width, card.height), kTextCardBase + i, ControlFont::Gui);
}

void PanelRows::layOutGridCell(int place) {
  const int i = questionAt(place);
  const int rowTop = rowTopOf(place);
  const int rowHeight = rowHeightOf(place);
  GridCell cell = gridCell(quiz_.content.type, answers_, place, rowTop, rowHeight);
  cell.choiceExtra = rowChoiceExtras_[(place - 1) / kCellsPerRow];
  if (quiz_.content.type == QuizType::Picture) layOutPicture(place, cell, rowTop, rowHeight);

  if (firstInRow(place) && answers_ == 2) {
    create("Static", quiz_.content.columnLabel1.c_str(), kColumnLabelStyle, columnLabelRect(cell, 1), kColumnLabelId,
           ControlFont::Gui);
    create("Static", quiz_.content.columnLabel2.c_str(), kColumnLabelStyle, columnLabelRect(cell, 2), kColumnLabelId,
           ControlFont::Gui);
  }
  createNumberLabel(place, gridNumberLabelRect(cell));
  if (isMediaType(quiz_.content.type)) {
    createMediaButton(kPlayButtonBase + i, playButtonRect(cell), app.media.playIcon);
    createMediaButton(kStopButtonBase + i, stopButtonRect(cell), app.media.stopIcon);
  }
  if (const ChoiceParts* choices = choicesOf(i)) {
    createChoices(i, gridAnswerNumber(i, answers_, 1), *choices, gridChoiceRect(cell, 0),
                  gridChoiceResultRect(cell, choiceCountOf(i)));
  } else {
    for (int j = 1; j <= answers_; ++j) {
      const int k = gridAnswerNumber(i, answers_, j);
      createAnswerBox(k, gridAnswerBoxRect(cell, j));
      create("Static", kUnjudged, kFramedLabelStyle, gridResultLabelRect(cell, j), kResultLabelBase + k,
             answers_ == 2 ? ControlFont::Gui : ControlFont::None);
    }
  }
  if (showsExplanation(quiz_.content.revealMode)) {
    create("Static", "", kExplanationLabelStyle, explanationLabelRect(cell), kExplanationLabelBase + i,
           ControlFont::Gui);
  }
  for (int j = 1; j <= answers_; ++j) judge(gridAnswerNumber(i, answers_, j));
}

}  // namespace mirvo
