#pragma once
// The rows of the question panel. One pass when the panel starts plans them
// all: it reads the answer sheet, measures every picture from its header,
// sizes the content and judges every restored answer, so that the scroll
// bars and the score are whole from the first paint. The controls are
// created then for the rows of the first screen and, when the panel is given
// a first screen, for the other rows afterwards, a few per panel message
// (ui/deferred_pictures.h). Creating a control costs far more under Wine
// than anything else of the layout, and a quiz can have hundreds.

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "appearance/panel_layout.h"
#include "appearance/picture_fit.h"
#include "quiz/quiz_content.h"
#include "win/scoped_handles.h"

namespace mirvo {

struct Quiz;
struct QuestionPanelState;

class PanelRows {
 public:
  PanelRows(Quiz& quiz, HWND panel, QuestionPanelState& state);
  PanelRows(const PanelRows&) = delete;
  PanelRows& operator=(const PanelRows&) = delete;
  ~PanelRows();

  // The first pass. Creates the rows whose top lies above firstScreenBottom
  // (panel pixels; 0: every row) and judges the restored answers of the
  // others in the play model alone. Writes the content size into the state.
  void start(int firstScreenBottom);
  // Creates the next few rows; false once every row exists.
  bool createMore();
  void createAll();
  bool done() const { return next_ > questions_; }
  // Whether any box was judged, so the header's score needs its one recount.
  bool judgedAny() const { return judgedAny_; }

 private:
  // A cell's question picture as measuring found it: decoded already (its
  // header could not be read, so only a decode could measure it), to be
  // decoded once the panel is up (a size from its header), or none.
  // A question with a text and no picture has a text card instead.
  struct CellPicture {
    ScopedBitmap bitmap;
    FittedSize deferred;
    PixelSize card;
  };

  // The question shown at place `place` (both counted from 1).
  int questionAt(int place) const { return order_[static_cast<std::size_t>(place - 1)] + 1; }
  void readSheet();
  void plan();
  int measureRow(int firstQuestion);
  PixelSize measureTextCard(const char* text) const;
  int rowTopOf(int question) const;
  int rowHeightOf(int question) const;
  int lastBoxOf(int question) const;
  // The choices of question i (from 1); null for a typed question.
  const ChoiceParts* choicesOf(int question) const;
  int choiceCountOf(int question) const;
  void refuseSheet(std::size_t line);
  void createQuestion(int place);
  void judgeWithoutWindows(int place);

  enum class ControlFont { None, Gui, Answer };
  HWND create(const char* className, const char* text, DWORD style, const PanelRect& r, int id,
              ControlFont font) const;
  void createNumberLabel(int place, const PanelRect& r) const;
  void createAnswerBox(int boxNumber, const PanelRect& r);
  // Box `boxNumber`'s buttons, stacked from `first` (stackedChoiceRect), then
  // its result label at `result`, which closes their dialog group.
  void createChoices(int question, int boxNumber, const ChoiceParts& choices, const PanelRect& first,
                     const PanelRect& result);
  void createMediaButton(int id, const PanelRect& r, HICON icon) const;
  void layOutTextRow(int place);
  void layOutGridCell(int place);
  void layOutPicture(int place, const GridCell& cell, int rowTop, int rowHeight);
  void layOutTextCard(int i, const GridCell& cell, int rowTop, int rowHeight, PixelSize card);
  void judge(int boxNumber);

  Quiz& quiz_;
  HWND panel_;
  QuestionPanelState& state_;
  HINSTANCE instance_;
  const int questions_;
  const int answers_;
  // Drawn from the clock at each start: the questions' order and each
  // question's order of its shuffled choices.
  const std::uint32_t seed_;
  // Place s (from 1) shows the question at position order_[s - 1]: the
  // quiz's order, or one drawn at this start. Rows, numbers and the Tab
  // order follow it; boxes, labels and pictures keep the question's numbers.
  std::vector<int> order_;
  HFONT answerFont_ = nullptr;
  // The sheet's line for every box, in box order.
  std::vector<std::string> lines_;
  // Grid rows, counted from 0; and the measured picture of every cell,
  // those beyond the last question included, counted from place 1.
  std::array<int, kMaxQuestions / kCellsPerRow + 1> rowTops_{};
  std::array<int, kMaxQuestions / kCellsPerRow + 1> rowHeights_{};
  // How far each grid row's choices push its explanation and bottom down.
  std::array<int, kMaxQuestions / kCellsPerRow + 1> rowChoiceExtras_{};
  // Text layout: the top of the row at place s (from 1) at s - 1, and the
  // content's bottom after the last.
  std::vector<int> textTops_;
  std::array<CellPicture, kMaxQuestions + kCellsPerRow> pictures_{};
  // Where created controls go: the panel may have scrolled since the plan.
  POINT scrolled_{};
  int next_ = 1;  // the first place whose controls do not exist yet
  bool judgedAny_ = false;
};

}  // namespace mirvo
