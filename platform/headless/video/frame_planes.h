// SPDX-License-Identifier: GPL-2.0-or-later
// A video frame's pixels in the planes its encoder takes.
#pragma once

#include <cstdint>

#include "display/screen_image.h"

namespace turfo {

// How a video frame's planes hold its pixels.
enum class PlaneLayout {
  // 4:2:0 Y'CbCr, BT.601 matrix, limited range, chroma sited left of each pair of columns;
  // the same values as swscale's point-sampled RGB24 conversion of the enlarged frame.
  Yuv420,
  // One plane of B, G, R and an unused byte per pixel: the pixels exactly.
  Bgr0,
};

// Writes `view`, enlarged in whole pixels to width x height, into the frame's planes (as many
// as the layout has, each with its stride in bytes) without building the enlarged RGB frame.
void fillPlanes(const RgbImage& view, int width, int height, PlaneLayout layout,
                std::uint8_t* const planes[3], const int strides[3]);

}  // namespace turfo
