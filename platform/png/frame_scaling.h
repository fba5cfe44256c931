// SPDX-License-Identifier: GPL-2.0-or-later
// How a picture of the show is scaled into its 4:3 frame.
#pragma once

#include "display/screen_image.h"

namespace turfo {

// The 4:3 frame the viewer sees: 320 x 200 graphics pixels become 5 x 6 blocks, the 320 x 400
// text screen's pixels 5 x 3.
inline constexpr int kFrameWidth = 1600;
inline constexpr int kFrameHeight = 1200;

// How many frame pixels one image pixel covers across and down.
struct PixelScale {
  int across = 1;
  int down = 1;
};

// The whole-number scale that fills width x height with `image`; throws std::invalid_argument
// when the frame is not a whole multiple of the image in both directions.
PixelScale frameScale(const RgbImage& image, int width, int height);

// `image` enlarged to width x height with sharp pixel edges: every pixel becomes a block of
// frameScale pixels.
RgbImage scaleToFrame(const RgbImage& image, int width, int height);

}  // namespace turfo
