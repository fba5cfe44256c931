// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "show/show.h"

namespace turfo {

namespace {

// The moment and the crop of tools/make-icon: 240 x 200 show pixels (each 1.2 times as tall as
// wide) from column 30, the nearest pixel taken for each of the icon's.
constexpr Unit kMoment = 97837;
constexpr int kCropLeft = 30;
constexpr int kCropWidth = 240;

// Takes what the viewer sees at one unit, then stops the show.
class MomentHost final : public Host {
 public:
  MomentHost(const Display& display, Unit moment) : display_(display), moment_(moment) {}

  void advanceTo(Unit unit) override {
    if (unit - 1 < moment_) return;
    picture = screenImage(display_);
    throw ShowStopped{};
  }
  void soundStarted(Unit, const ToneEntry&) override {}
  void soundStopped(Unit) override {}

  std::optional<RgbImage> picture;

 private:
  const Display& display_;
  const Unit moment_;
};

RgbImage pictureAt(Unit moment) {
  const auto display = std::make_unique<Display>();
  KeyBuffer keys;
  MomentHost host(*display, moment);
  const auto show = std::make_unique<Show>(*display, keys, host);
  show->runShow();
  return host.picture.value_or(screenImage(*display));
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
