// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/private/drawing_arguments.h"

#include "support/show_error.h"

namespace turfo {

// Checks and converts drawing arguments before any pixel changes: bad ones raise an error, while
// colours above 15 are clamped to 15.
void requireGraphics(ScreenMode mode) {
  if (mode != ScreenMode::Graphics320) illegalFunctionCall();
}

std::uint8_t drawingColour(int colour, int foreground) {
  if (colour < -1) illegalFunctionCall();
  if (colour == -1) return static_cast<std::uint8_t>(foreground);
  return static_cast<std::uint8_t>(colour > 15 ? 15 : colour);
}

std::uint16_t linePattern(int pattern) {
  if (pattern < -32768 || pattern > 65535) illegalFunctionCall();
  // Negative patterns keep their low 16 bits, so -1 becomes 0xFFFF, a solid line.
  return static_cast<std::uint16_t>(pattern);
}

}  // namespace turfo
