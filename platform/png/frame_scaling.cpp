// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png/frame_scaling.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace turfo {

// Enlarges an RGB picture of three bytes per pixel by whole-number factors, which may differ
// across and down. frameScale refuses uneven sizes by throwing, and scaleToFrame calls it before
// allocating anything, so its copying loops can rely on the blocks filling the frame exactly.
PixelScale frameScale(const RgbImage& image, int width, int height) {
  // The size tests come first because the remainders would otherwise divide by zero.
  if (image.width <= 0 || image.height <= 0 || width % image.width != 0 ||
      height % image.height != 0) {
    throw std::invalid_argument("cannot scale a " + std::to_string(image.width) + "x" +
                                std::to_string(image.height) + " picture evenly to " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  return {width / image.width, height / image.height};
}

RgbImage scaleToFrame(const RgbImage& image, int width, int height) {
  const PixelScale scale = frameScale(image, width, height);
  RgbImage frame{width, height,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                           static_cast<std::size_t>(height) * 3)};
  const std::size_t frameRowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < image.height; ++y) {
    auto source = image.rgb.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 3;
    auto firstRow = frame.rgb.begin() + static_cast<std::ptrdiff_t>(y) * scale.down *
                                            static_cast<std::ptrdiff_t>(frameRowBytes);
    auto target = firstRow;
    for (int x = 0; x < image.width; ++x, source += 3) {
      // `target` runs on from pixel to pixel and ends one frame row after firstRow, as image.width
      // * scale.across equals width.
      for (int i = 0; i < scale.across; ++i) target = std::copy_n(source, 3, target);
    }
    // The other rows of this pixel row are copies of the first.
    for (int i = 1; i < scale.down; ++i) {
      // With scale.down at 6, the copies go to rows 1 to 5 of the block, so source and destination
      // never overlap.
      std::copy_n(
          firstRow, frameRowBytes,
          firstRow + static_cast<std::ptrdiff_t>(i) * static_cast<std::ptrdiff_t>(frameRowBytes));
    }
  }
  return frame;
}

}  // namespace turfo
