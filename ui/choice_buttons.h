#pragma once
// A choice question's buttons: one radio button (one right choice) or check
// box (several) per choice, their own window text the choice's text. They
// form one dialog group: Tab reaches it, the arrows move within it, Space
// chooses. Enter, or the focus leaving the group, judges the question as it
// judges a typed box; the question's verdict shows in its result label.

#include <windows.h>

#include "quiz/quiz_content.h"

namespace mirvo {

// The subclass procedure of every choice button.
LRESULT CALLBACK choiceButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

// The choices of box `box` ticked on the panel (bit i: choice i in the
// written order); 0 where its buttons do not exist.
ChoiceSet tickedChoices(HWND panel, int box, const ChoiceParts& choices);
// Ticks exactly `chosen` of box `box`'s buttons.
void tickChoices(HWND panel, int box, const ChoiceParts& choices, ChoiceSet chosen);

}  // namespace mirvo
