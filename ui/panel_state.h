#pragma once
// What the question panel keeps between its messages, in one object that
// hangs on the panel as a window property: it goes with the panel, and two
// panels (as tests build them) never share any of it.

#include <windows.h>

#include <memory>

#include "evaluation/results_file.h"

namespace mirvo {

class PlayModel;
class DeferredPictures;
class PanelRows;

struct PanelSize {
  int width = 0;
  int height = 0;
};

struct QuestionPanelState {
  QuestionPanelState();
  ~QuestionPanelState();

  // The laid-out content in pixels: whole from the layout's first pass on,
  // rows created later included. 0 before the layout.
  PanelSize content;
  // The Edit procedure that subclassing an answer box replaced. Every box is
  // a fresh Edit, so one value serves them all.
  WNDPROC editClassProc = nullptr;
  // The same for the choice buttons (ui/choice_buttons.h).
  WNDPROC buttonClassProc = nullptr;
  // The answer sheet named a choice one of its questions lacks: it was not
  // loaded, and closing the player leaves it as it is (only a save the
  // pupil asks for replaces it).
  bool sheetRefused = false;
  std::unique_ptr<PlayModel> playModel;
  // Wrong tries per box, for the results file (ui/hand_in.h).
  TryTally tries;
  // Pictures placed from their headers, to be decoded (ui/deferred_pictures.h).
  std::unique_ptr<DeferredPictures> pictures;
  // Rows planned but not created yet; null once every row exists.
  std::unique_ptr<PanelRows> rows;
  // Whether the panel has said that its first screen is painted.
  bool firstScreenReported = false;
};

// Null for a window that has none.
QuestionPanelState* panelStateOf(HWND panel);
// The panel's state, made on first use; null only if the window refuses the
// property.
QuestionPanelState* attachPanelState(HWND panel);
// WM_NCDESTROY: after the children, whose procedures may still read it.
void releasePanelState(HWND panel);

}  // namespace mirvo
