// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/flash_warning.h"

namespace turfo {

// Builds the warning from the table of flashing passages, closing with either the news that calm
// mode is on or the way to turn it on.
std::vector<std::string> flashWarningLines(bool calm, const std::string& howToCalm) {
  std::vector<std::string> lines = {"PHOTOSENSITIVITY WARNING", "",
                                    "This show has fast flashing lights:"};
  for (const FlashingPassage& passage : kFlashingPassages) {
    // The longest entry now makes exactly 40 characters.
    lines.push_back(std::string(passage.from) + "-" + passage.to + " " + passage.what);
  }
  lines.emplace_back("");
  if (calm) {
    lines.emplace_back("Calm mode is on: pictures wait so that");
    lines.emplace_back("nothing flashes over 3 times a second.");
  } else {
    // The fixed words take 34 characters, leaving six for howToCalm.
    lines.push_back(howToCalm + " keeps them to 3 flashes a second.");
  }
  return lines;
}

}  // namespace turfo
