#pragma once
// The header strip above the questions: score and reward code, title and
// explanation, the quiz's website as a link, the creator and the "Sauver" button.

#include <windows.h>

namespace mirvo {

// Dialog procedure for template MIRVO_HEADER_PANEL_TEMPLATE; reads the
// process-wide quiz (app.quiz) when the panel is created.
INT_PTR CALLBACK headerPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace mirvo
