#include "ui/picture_box.h"

#include "win/scoped_handles.h"

namespace mirvo {

void setPictureBitmap(HWND box, HBITMAP bitmap) {
  ScopedBitmap given(bitmap);
  if (box == nullptr) return;
  ScopedBitmap previous(
      reinterpret_cast<HBITMAP>(SendMessageA(box, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap))));
  if (previous.get() == bitmap) previous.release();
  // A control that keeps a copy of the bitmap (as version 6 controls do for
  // bitmaps with alpha) leaves ours unused.
  if (bitmap != nullptr && reinterpret_cast<HBITMAP>(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0)) == bitmap) {
    given.release();
  }
}

}  // namespace mirvo
