// SPDX-License-Identifier: GPL-2.0-or-later
// The generated 8 x 8 and 8 x 16 character glyphs.
#pragma once

#include <array>
#include <cstdint>

namespace turfo {

// Code page 437 glyphs, generated at build time from the console fonts. Row r of glyph c is
// one byte, leftmost pixel in the most significant bit.
extern const std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8x8;
extern const std::array<std::array<std::uint8_t, 16>, 256> kGlyphs8x16;

}  // namespace turfo
