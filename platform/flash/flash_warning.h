// SPDX-License-Identifier: GPL-2.0-or-later
// What every host tells the viewer before the show: where it flashes.
#pragma once

#include <array>
#include <string>

namespace turfo {

// A passage of the show with more than three flashes in a second, as the flash report finds
// it in the render tool's 60 frames a second.
struct FlashingPassage {
  const char* from;  // M:SS.s
  const char* to;
  const char* what;
};

inline constexpr std::array<FlashingPassage, 2> kFlashingPassages{{
    {"0:20.3", "0:22.6", "the tape loader's border flashes in changing colours"},
    {"1:54.1", "2:00.0", "the sky behind the lighter flashes red and blue"},
}};

// The warning, in one paragraph: the passages, and the calm mode that avoids them.
std::string flashWarning();

}  // namespace turfo
