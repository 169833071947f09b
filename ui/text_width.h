#pragma once
// How wide a control's text draws in the control's own font, measured with
// GetTextExtentPoint32: the header and the footer size their labels by it,
// so that no text is cut where the window has room for it.

#include <windows.h>

namespace mirvo {

// In pixels; 0 for an empty text.
int textWidth(HWND control);

}  // namespace mirvo
