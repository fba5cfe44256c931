// SPDX-License-Identifier: GPL-2.0-or-later
// Where the 4:3 frame lies in a window of any size.
#pragma once

namespace turfo {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The picture fills a 4:3 frame: 320 x 200 pixels, each 1.2 times as tall as it is wide.
inline constexpr PixelSize kFrameAspect{4, 3};
inline constexpr PixelSize kFrameUnit{320, 240};

// The largest 4:3 rectangle that fits `output`, centred; the rest are black bars.
PixelRect letterbox(PixelSize output);

// Whole-number factors by which each pixel of an `image` is repeated before the last, linear
// step to `frame`: the smallest that cover the frame in each direction, so that the linear
// step only ever shrinks by less than half and every pixel keeps an even share of the frame.
// Limited to `maximum` (a texture's largest size; 0 for no limit).
PixelSize prescaleFactors(PixelSize image, PixelRect frame, PixelSize maximum);

// The size a window opens at: the largest whole multiple of 320 x 240 within 80 % of the
// usable screen, at least one.
PixelSize initialWindowSize(PixelSize usable);

}  // namespace turfo
