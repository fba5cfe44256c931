// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/frame_geometry.h"

#include <algorithm>

namespace turfo {

namespace {

// Integer arithmetic that fits the frame into a window, finds how often to repeat image pixels to
// cover it, and picks a window's opening size.
int ceilDiv(int numerator, int denominator) {
  return (numerator + denominator - 1) / denominator;
}

// The largest factor of `length` that covers `target`, within `maximum` (0: no limit).
int coveringFactor(int length, int target, int maximum) {
  // A 320 pixel wide image and a 1440 pixel wide frame give 5, since 4 would cover only 1280.
  const int factor = std::max(1, ceilDiv(target, length));
  if (maximum <= 0) return factor;
  // At least 1, even when the image is larger than the maximum.
  return std::clamp(maximum / length, 1, factor);
}

}  // namespace

PixelRect letterbox(PixelSize output) {
  // An output of 1920 x 1080 gives a width of 1440, so the frame starts at x 240.
  const int width =
      std::min(output.width, output.height * kFrameAspect.width / kFrameAspect.height);
  const int height = width * kFrameAspect.height / kFrameAspect.width;
  return PixelRect{(output.width - width) / 2, (output.height - height) / 2, width, height};
}

PixelSize prescaleFactors(PixelSize image, PixelRect frame, PixelSize maximum) {
  return PixelSize{coveringFactor(image.width, frame.width, maximum.width),
                   coveringFactor(image.height, frame.height, maximum.height)};
}

PixelSize initialWindowSize(PixelSize usable) {
  constexpr int kShareOfScreen = 80;  // percent
  // A usable 1920 x 1080 allows 4 across but 3 down, so the window opens at 960 x 720.
  const int multiple =
      std::max(1, std::min(usable.width * kShareOfScreen / 100 / kFrameUnit.width,
                           usable.height * kShareOfScreen / 100 / kFrameUnit.height));
  return PixelSize{kFrameUnit.width * multiple, kFrameUnit.height * multiple};
}

}  // namespace turfo
