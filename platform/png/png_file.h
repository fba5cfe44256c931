// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files of what the viewer sees.
#pragma once

#include <optional>
#include <string>

#include "display/screen_image.h"
#include "platform/files/output_file.h"
#include "platform/png/frame_scaling.h"

namespace turfo {

// Writes `image` as an 8-bit RGB PNG. With `pixelShape`, a pHYs chunk records that each pixel
// is pixelShape.across wide and pixelShape.down tall, so viewers can show the unscaled
// picture in its true proportions. Throws std::runtime_error naming the file on failure.
void writePng(OutputFile& file, const RgbImage& image,
              std::optional<PixelScale> pixelShape = std::nullopt);

// How a view of the screen is stored: in the 4:3 frame of kFrameWidth x kFrameHeight, or as
// the unscaled pixels with their shape in the file.
enum class PngScale { Frame, Raw };

void writeViewPng(OutputFile& file, const RgbImage& view, PngScale scale);

}  // namespace turfo
