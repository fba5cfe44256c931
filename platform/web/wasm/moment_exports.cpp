// SPDX-License-Identifier: GPL-2.0-or-later
// The moments a page's address names: where the live show starts.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "platform/scripted/printable_line.h"
#include "platform/scripted/show_moment.h"
#include "platform/web/wasm/played_scenes.h"

namespace {

std::string refusal;

}  // namespace

extern "C" {

// The unit the address's parameter `name` (t: a time, a number alone in seconds; scene: a
// scene's name) names with `text` (UTF-8 of the given lengths, any byte included); -1 when it
// names none, with turfo_moment_refusal saying why.
EMSCRIPTEN_KEEPALIVE double turfo_moment(const char* name, int nameLength, const char* text,
                                         int textLength) {
  const std::string_view parameter(name, static_cast<std::size_t>(nameLength));
  const std::string_view value(text, static_cast<std::size_t>(textLength));
  const turfo::Outcome<turfo::Unit> unit =
      parameter == "scene"
          ? turfo::sceneStart(value, turfo::playedScenes(), parameter)
          : turfo::showMoment(value, turfo::playedScenes(), turfo::BareNumber::Seconds, parameter);
  if (!unit) {
    refusal = turfo::printableLine(unit.reason());
    return -1;
  }
  return static_cast<double>(*unit);
}

EMSCRIPTEN_KEEPALIVE const char* turfo_moment_refusal() {
  return refusal.c_str();
}

}  // extern "C"
