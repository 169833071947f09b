#include "ui/text_width.h"

#include <string>

#include "win/scoped_handles.h"

namespace mirvo {

int textWidth(HWND control) {
  const int length = GetWindowTextLengthA(control);
  if (length <= 0) return 0;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int read = GetWindowTextA(control, text.data(), length + 1);
  // A control without a font of its own draws in the system font.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  if (font == nullptr) font = GetStockObject(SYSTEM_FONT);
  const WindowDc dc(control);
  if (dc.get() == nullptr) return 0;
  const SelectedObject selected(dc.get(), font);
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), text.data(), read, &size);
  return size.cx;
}

}  // namespace mirvo
