#pragma once
// Whether a Static shows its text as written. A twin of the label (same
// parent, identifier, style without SS_NOPREFIX, font and size) is given the
// text with every "&" doubled, which any Static paints as one "&"; both are
// painted into bitmaps and compared pixel by pixel. A label that took "&" for
// the mark of a keyboard shortcut paints "Fleurs _couleurs" where its twin
// paints "Fleurs & couleurs".

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quiz/quiz_content.h"

namespace mirvo::testing {

// The client area of a Static as it paints itself, one DWORD a pixel.
inline std::vector<DWORD> paintedPixels(HWND label) {
  RECT client{};
  GetClientRect(label, &client);
  const int width = client.right, height = client.bottom;
  std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (pixels.empty()) return pixels;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, canvas);
  SendMessageA(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  SelectObject(dc, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(dc, canvas, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(canvas);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

inline void expectPaintsAsWritten(HWND label) {
  ASSERT_NE(label, nullptr);
  char text[kTextSlotSize] = {};
  GetWindowTextA(label, text, sizeof text);
  const std::string written = text;
  SCOPED_TRACE(written);
  ASSERT_NE(written.find('&'), std::string::npos) << "the label holds no '&' to look at";
  std::string doubled;
  for (char c : written) {
    doubled += c;
    if (c == '&') doubled += '&';
  }
  RECT place{};
  GetWindowRect(label, &place);
  HWND parent = GetParent(label);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
  const auto style = static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE));
  HWND twin = CreateWindowExA(static_cast<DWORD>(GetWindowLongA(label, GWL_EXSTYLE)), "Static", doubled.c_str(),
                              (style & ~(SS_NOPREFIX | WS_VISIBLE)), place.left, place.top, place.right - place.left,
                              place.bottom - place.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(label))),
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(twin, nullptr);
  SendMessageA(twin, WM_SETFONT, static_cast<WPARAM>(SendMessageA(label, WM_GETFONT, 0, 0)), FALSE);
  const std::vector<DWORD> shown = paintedPixels(label);
  const std::vector<DWORD> expected = paintedPixels(twin);
  DestroyWindow(twin);
  // A twin that paints nothing but its background would prove nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_NE(std::count(expected.begin(), expected.end(), expected.front()),
            static_cast<std::ptrdiff_t>(expected.size()))
      << "the twin shows no text";
  EXPECT_TRUE(shown == expected) << "painted otherwise than its text as written";
}

}  // namespace mirvo::testing
