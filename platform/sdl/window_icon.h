// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "display/screen_image.h"

namespace turfo {

// The desktop icon, made from the show's own picture as tools/make-icon makes the packaged
// one: the fire engine of the greetings, a square in viewing proportions, `size` pixels wide
// (256 is the packaged icon; smaller sizes take every second, fourth... of its pixels).
RgbImage windowIcon(int size);

}  // namespace turfo
