#pragma once
// The question panel: the scrollable child dialog (template 1001) that holds
// every question of the quiz. Its state hangs on it (ui/panel_state.h).

#include <windows.h>

namespace mirvo {

struct Quiz;

// Pixels per scroll position; every conversion between the two goes through it.
inline constexpr int scrollUnit = 1;

// The dialog procedure. The init parameter of CreateDialogParam is the
// height in pixels of the panel's first screen: the rows below it are
// created once the panel's messages run. 0 creates every row at once.
INT_PTR CALLBACK questionPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// Everything of the layout after the media player: the answer sheet, the
// answer font, every question with its restored answers judged, the content
// size and the scroll ranges. Rows below firstScreenBottom (0: none) and the
// pictures the layout places from their headers come afterwards, one step
// per kDecodePictureMessage that the panel posts itself
// (ui/deferred_pictures.h).
void layoutQuestions(Quiz& quiz, HWND panel, int firstScreenBottom = 0);

// Creates at once whatever rows are still to come: before anything that
// reaches every box (a key, a click, saving, spreading an answer).
void finishQuestionRows(HWND panel);

// Both scroll bars from the panel's client size and the content size.
void setupScrollRanges(HWND panel);

}  // namespace mirvo
