// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/light.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace turfo {

namespace {

// An 8-bit sRGB component in linear light.
std::array<float, 256> linearTable() {
  std::array<float, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double c = static_cast<double>(i) / 255.0;
    // Dark components follow a straight line, the rest a power curve; 0 gives 0 and 255 gives 1.
    table[i] = static_cast<float>(c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return table;
}

}  // namespace

Light lightOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Built once, on the first call, so later colours cost no pow.
  static const std::array<float, 256> kLinear = linearTable();
  const float r = kLinear[red];
  const float g = kLinear[green];
  const float b = kLinear[blue];
  Light light;
  light.luminance = 0.2126F * r + 0.7152F * g + 0.0722F * b;
  light.redness = std::max(0.0F, (r - g - b) * 320.0F);
  // Black would pass the ratio test as 0 >= 0, so r > 0 rules it out.
  light.saturatedRed = r > 0 && r >= 0.8F * (r + g + b);
  return light;
}

}  // namespace turfo
