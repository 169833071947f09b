#pragma once
// The area a video cell keeps above its play and stop buttons: the layout
// leaves it free and the media player shows the film over it.

namespace mirvo {

inline constexpr int kVideoAreaHeight = 210;
// The button column and the answer boxes wide.
inline constexpr int kVideoAreaWidth = 20 + 240;

}  // namespace mirvo
