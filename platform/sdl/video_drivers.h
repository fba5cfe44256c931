// SPDX-License-Identifier: GPL-2.0-or-later
// The window systems SDL is asked to try, in order.
#pragma once

#include <string>

namespace turfo {

// The window systems worth trying, in order, for SDL's video driver hint: X11 when there is an
// X display, Wayland when there is a Wayland session, the console's KMS/DRM last. SDL's own
// fallbacks (offscreen, dummy) are left out: they would play the show where nobody sees it.
// A driver the user names in SDL_VIDEODRIVER still takes precedence.
std::string videoDriverCandidates(bool hasX11Display, bool hasWaylandSession);

}  // namespace turfo
