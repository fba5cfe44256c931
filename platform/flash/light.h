// SPDX-License-Identifier: GPL-2.0-or-later
// How bright and how red a colour looks, in the measures flashes are judged by.
#pragma once

#include <cstdint>

namespace turfo {

// A colour as the flash measures see it: its relative luminance (0 for black, 1 for white),
// its redness ((R - G - B) x 320 in linear light, never below 0) and whether it is a
// saturated red (R / (R + G + B) at least 0.8).
struct Light {
  float luminance = 0;
  float redness = 0;
  bool saturatedRed = false;
};

Light lightOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace turfo
