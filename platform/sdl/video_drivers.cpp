// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/video_drivers.h"

namespace turfo {

// Builds a comma-separated list that always ends in KMSDRM: with X11 alone it is "x11,KMSDRM".
std::string videoDriverCandidates(bool hasX11Display, bool hasWaylandSession) {
  std::string drivers;
  if (hasX11Display) drivers += "x11,";
  if (hasWaylandSession) drivers += "wayland,";
  return drivers + "KMSDRM";
}

}  // namespace turfo
