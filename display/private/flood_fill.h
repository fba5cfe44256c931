// SPDX-License-Identifier: GPL-2.0-or-later
// The flood fill's region painting, on one page.
#pragma once

#include <cstdint>

#include "display/display.h"

namespace turfo {

// Paints `fill` over every pixel 4-connected to the seed through pixels that are not `border`,
// within the screen. Nothing happens for a seed off the screen or on a border pixel. Raises
// "Out of memory" if the working store cannot grow.
void fillRegion(Page& page, Point seed, std::uint8_t fill, std::uint8_t border);

}  // namespace turfo
