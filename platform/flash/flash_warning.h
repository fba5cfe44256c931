// SPDX-License-Identifier: GPL-2.0-or-later
// What every host tells the viewer before the show: where it flashes.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace turfo {

// A passage of the show with more than three flashes in a second, as the flash report finds
// it in the render tool's 60 frames a second.
struct FlashingPassage {
  const char* from;  // M:SS.s
  const char* to;
  const char* what;  // what flashes, in a few words
};

inline constexpr std::array<FlashingPassage, 2> kFlashingPassages{{
    {"0:20.3", "0:22.6", "the tape loader's border"},
    {"1:54.1", "2:00.0", "the sky behind the lighter"},
}};

// The warning in lines of at most 40 characters, for the screen before the show; `calm` says
// whether the calm mode is on, `howToCalm` how to turn it on when it is not.
std::vector<std::string> flashWarningLines(bool calm, const std::string& howToCalm);

}  // namespace turfo
