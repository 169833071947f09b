#pragma once
// Picture boxes (static controls with SS_BITMAP) own the bitmap they show:
// a static control never deletes one itself. Win32 layer.

#include <windows.h>

namespace mirvo {

// Box `box` shows `bitmap` and owns it from then on; the bitmap it showed
// before is deleted. Without a box, or when the control keeps a copy of its
// own, `bitmap` is deleted at once. A null bitmap empties the box.
void setPictureBitmap(HWND box, HBITMAP bitmap);

}  // namespace mirvo
