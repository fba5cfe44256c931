// SPDX-License-Identifier: GPL-2.0-or-later
// The calm presentation for the page: the page asks, at each animation frame that would show
// a new picture, whether it may, and keeps the picture on the canvas when not.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/display.h"
#include "platform/flash/calm_gate.h"

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr int kLargestPicturePixels = turfo::kScreenWidth * turfo::kScreenHeight * 2;

// The page writes the picture it would show here, as the canvas holds it (RGBA).
std::array<std::uint8_t, kLargestPicturePixels * 4> rgbaPicture;
std::optional<turfo::CalmGate> gate;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* turfo_calm_picture() {
  return rgbaPicture.data();
}

// Starts the calm presentation afresh: what it has shown so far no longer counts.
EMSCRIPTEN_KEEPALIVE void turfo_calm_start() {
  gate.emplace(turfo::kScreenWidth, turfo::kScreenHeight, kMicrosPerSecond);
}

// Whether the picture in turfo_calm_picture() may be shown at `milliseconds` on the page's
// clock; when it may, it counts as shown. A picture too large for the buffer is refused.
EMSCRIPTEN_KEEPALIVE bool turfo_calm_allows(int width, int height, double milliseconds) {
  if (!gate || width <= 0 || height <= 0 || width * height > kLargestPicturePixels) return false;
  turfo::RgbImage latest{width, height,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      latest.rgb[pixel * 3 + channel] = rgbaPicture[pixel * 4 + channel];
    }
  }
  gate->present(latest, static_cast<std::int64_t>(milliseconds * 1000));
  return !gate->holding();
}

}  // extern "C"
