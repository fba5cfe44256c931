// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/flash_warning.h"

namespace turfo {

std::string flashWarning() {
  std::string text =
      "Photosensitivity warning: this show has flashing lights that may trigger seizures in "
      "people with photosensitive epilepsy. From ";
  const char* joint = "";
  for (const FlashingPassage& passage : kFlashingPassages) {
    text += joint;
    text += passage.from;
    text += " to ";
    text += passage.to;
    text += ' ';
    text += passage.what;
    joint = "; from ";
  }
  return text +
         ", many times a second. The calm mode holds pictures back so that nothing flashes more "
         "than three times a second.";
}

}  // namespace turfo
