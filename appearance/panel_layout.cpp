/*
 * Computes where the question panel's controls go, as value functions that create nothing. The
 * text layout places a question's four controls from its row top alone. The grid layout first
 * derives a GridCell from the quiz type, answer count, question number and row top; every grid
 * rectangle is then an offset from that cell's x, answerTop, boxWidth and answerOffset. The caller
 * sets choiceExtra on the cell before explanationLabelRect reads it. scrollBarSetup turns content
 * extents into scroll ranges, and fittedWindowRect turns them into a centred window.
 */
#include "appearance/panel_layout.h"

#include <algorithm>

namespace mirvo {

TextRow textRow(int rowTop) {
  return {
      .numberLabel = {26, rowTop + 2, 19, 17},
      .questionLabel = {50, rowTop, 550, 20},
      .answerBox = {610, rowTop, 100, 20},
      .resultLabel = {720, rowTop, 100, 20},
  };
}

PanelRect textChoiceRect(int rowTop, int shown) { return stackedChoiceRect({60, rowTop + 22, 540, kChoiceStep}, shown); }

GridCell gridCell(QuizType type, int answersPerQuestion, int question, int rowTop, int rowHeight) {
  // Questions count from 1: questions 1, 2 and 3 take columns 0, 1 and 2, and question 4 wraps
  // back to column 0.
  const int column = (question - 1) % kCellsPerRow;
  const bool media = isMediaType(type);
  int areaOffset = 0;
  // A picture row's answers start below its pictures and the gap: with rowHeight 260 they start
  // 270 below rowTop.
  if (type == QuizType::Picture) areaOffset = rowHeight + kPictureGap;
  if (type == QuizType::Video) areaOffset = kVideoAreaHeight;
  // Question 5 with two answers lies in column 1, so x is 290 + 106 = 396.
  return {
      .x = kCellPitch * column + (answersPerQuestion == 2 ? 106 : 46),
      .boxWidth = media ? 240 : 260,
      .answerOffset = media ? 20 : 0,
      .answerTop = rowTop + areaOffset,
      .answers = answersPerQuestion,
      .choiceExtra = 0,
  };
}

// A 200-wide picture starts (260 − 200) / 2 = 30 pixels right of cell.x.
PanelRect pictureBoxRect(const GridCell& cell, int rowTop, int rowHeight, int pictureWidth,
                         int pictureHeight) {
  // Integer division truncates toward zero, as the centring wants.
  return {cell.x + (260 - pictureWidth) / 2, rowTop + (rowHeight - pictureHeight) / 2, pictureWidth,
          pictureHeight};
}

PixelSize textCardSize(PixelSize wrappedText) {
  const auto side = [](int text, int frame) { return std::clamp(text + frame, 0, kPictureBoxSize); };
  // The width gains 14 pixels (margin and border on each side) and the height 2; each side is then
  // held to 0..260.
  return {side(wrappedText.width, 2 * (kTextCardMargin + kTextCardBorder)), side(wrappedText.height, 2 * kTextCardBorder)};
}

PanelRect columnLabelRect(const GridCell& cell, int which) {
  return {3, cell.answerTop + 2 + 20 * (which - 1), 95, 20};
}

PanelRect gridNumberLabelRect(const GridCell& cell) { return {cell.x - 28, cell.answerTop + 2, 27, 17}; }

PanelRect playButtonRect(const GridCell& cell) { return {cell.x, cell.answerTop, 20, 20}; }

PanelRect stopButtonRect(const GridCell& cell) { return {cell.x, cell.answerTop + 20, 20, 19}; }

PanelRect gridAnswerBoxRect(const GridCell& cell, int answer) {
  const int left = cell.x + cell.answerOffset;
  // The two boxes stand 19 apart, so they overlap by one pixel row, and each is 59 narrower to
  // leave room for its 60-wide result label.
  if (cell.answers == 2) return {left, cell.answerTop + 19 * (answer - 1), cell.boxWidth - 59, 20};
  return {left, cell.answerTop, cell.boxWidth, 20};
}

PanelRect gridResultLabelRect(const GridCell& cell, int answer) {
  const int left = cell.x + cell.answerOffset;
  // With two answers the label sits right of its box, overlapping its last
  // pixel column; with one it lies under the box.
  if (cell.answers == 2) return {left + cell.boxWidth - 60, cell.answerTop + 19 * (answer - 1), 60, 20};
  return {left, cell.answerTop + 19, cell.boxWidth, 20};
}

PanelRect explanationLabelRect(const GridCell& cell) {
  return {cell.x, cell.answerTop + cell.choiceExtra + 46, 260, 65};
}

PanelRect gridChoiceRect(const GridCell& cell, int shown) {
  return stackedChoiceRect({cell.x + cell.answerOffset, cell.answerTop, cell.boxWidth, kChoiceStep}, shown);
}

PanelRect gridChoiceResultRect(const GridCell& cell, int choiceCount) {
  PanelRect r = gridResultLabelRect(cell, 1);
  // The label moves down past the choices after the first: four choices lower it by 60.
  r.y += gridChoiceExtra(choiceCount);
  return r;
}

int gridRowBottom(int answerTop, RevealMode mode) { return answerTop + (showsExplanation(mode) ? 140 : 60); }

ScrollBarSetup scrollBarSetup(int contentExtent, int clientPixels, int unitPixels) {
  int page = clientPixels / unitPixels;
  const bool fits = contentExtent <= page;
  if (fits) page = contentExtent;
  // With extent 50, client 400 and unit 10, page is 40, maximum 48 and nPage 39, so the last
  // position is 48 − 39 + 1 = 10. With extent 30 everything fits and the last position is 0.
  return {fits, contentExtent - 2, page - 1};
}

PanelRect fittedWindowRect(PixelSize content, PixelSize surround, PixelSize smallest, const PanelRect& workArea) {
  // The work area wins over the smallest size: a window larger than the
  // screen would hide its own edges.
  const auto extent = [](int wanted, int least, int most) { return std::max(std::min(std::max(wanted, least), most), 0); };
  const int width = extent(content.width + surround.width, smallest.width, workArea.width);
  const int height = extent(content.height + surround.height, smallest.height, workArea.height);
  // A 900-wide window in a 1920-wide work area at x 0 opens at x 510.
  return {workArea.x + (workArea.width - width) / 2, workArea.y + (workArea.height - height) / 2, width, height};
}

}  // namespace mirvo
