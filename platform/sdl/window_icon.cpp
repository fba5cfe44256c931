// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include <algorithm>

#include "platform/scripted/unattended_run.h"

namespace turfo {

namespace {

// The moment and the crop of tools/make-icon: 240 x 200 show pixels (each 1.2 times as tall as
// wide) from column 30, the nearest pixel taken for each of the icon's.
constexpr Unit kMoment = 97837;
constexpr int kCropLeft = 30;
constexpr int kCropWidth = 240;

RgbImage pictureAt(Unit moment) {
  UnattendedRun run;
  run.play(moment);
  return screenImage(run.display());
}

}  // namespace

RgbImage windowIcon(int size) {
  const RgbImage picture = pictureAt(kMoment);
  RgbImage icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 3))};
  auto target = icon.rgb.begin();
  for (int y = 0; y < size; ++y) {
    const int row = y * picture.height / size;
    for (int x = 0; x < size; ++x) {
      const int column = kCropLeft + x * kCropWidth / size;
      const auto source =
          picture.rgb.begin() + (static_cast<std::ptrdiff_t>(row) * picture.width + column) * 3;
      target = std::copy_n(source, 3, target);
    }
  }
  return icon;
}

}  // namespace turfo
