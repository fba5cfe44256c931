// SPDX-License-Identifier: GPL-2.0-or-later
// Captured rectangles of pixels and the ways of putting them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace turfo {

enum class PutAction { Or, And, CopyInverted, Copy, Xor };

// A captured rectangle of pixels. `capacityBytes` is the size of the buffer the block lives in;
// a capture fails unless its stored size, 4 + 4 * height * ceil(width / 8) bytes, fits.
struct ImageBlock {
  std::size_t capacityBytes = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major colour indices, width * height

  // A buffer of `elements` four-byte elements, as the show declares its blocks.
  static ImageBlock withElements(std::size_t elements) {
    ImageBlock block;
    block.capacityBytes = elements * 4;
    return block;
  }
  static std::size_t storedSize(int width, int height) {
    return 4 + 4 * static_cast<std::size_t>(height) * ((static_cast<std::size_t>(width) + 7) / 8);
  }
};

}  // namespace turfo
