#pragma once
// A width and height in pixels.

namespace mirvo {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

}  // namespace mirvo
