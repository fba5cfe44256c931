// SPDX-License-Identifier: GPL-2.0-or-later
// The page's scripted mode: one unpaced, silent run whose logs and last picture the page
// reads back through the getters below.
#include <emscripten/emscripten.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scripted/key_script_text.h"
#include "platform/scripted/printable_line.h"
#include "platform/scripted/scripted_run.h"

namespace {

std::optional<turfo::ScriptedRun> lastRun;
std::string lastError;

// A parameter as the page hands it over: its bytes and their count, any byte included (a NUL
// is a character the grammar refuses, not the end of the text).
std::string_view given(const char* text, int length) {
  return {text, static_cast<std::size_t>(length)};
}

// The run the page's parameters ask for, or the one line that says why there is none.
turfo::Outcome<turfo::ScriptedRun> runRequested(std::string_view keys,
                                                std::optional<std::string_view> stop) {
  const turfo::Outcome<turfo::KeyScript> script = turfo::keyScriptFrom(keys);
  if (!script) return turfo::Failure{script.reason()};
  std::optional<turfo::Unit> stopAt;
  if (stop) {
    stopAt = turfo::unitFrom(*stop);
    if (!stopAt) return turfo::Failure{turfo::badUnitMessage("stop", *stop)};
  }
  try {
    return turfo::runScripted(*script, stopAt);
  } catch (const std::exception& error) {
    // The show's own fatal errors, in its words.
    return turfo::Failure{error.what()};
  }
}

}  // namespace

extern "C" {

// Runs the show with the keys `UNIT:KEY,...` and, unless `stopLength` is negative, up to the
// unit `stop` names; texts of any length, in the module's heap. True when it ran; false when
// the request was refused, with turfo_scripted_error saying why.
EMSCRIPTEN_KEEPALIVE bool turfo_scripted_run(const char* keys, int keysLength, const char* stop,
                                             int stopLength) {
  std::optional<std::string_view> stopText;
  if (stopLength >= 0) stopText = given(stop, stopLength);
  auto outcome = runRequested(given(keys, keysLength), stopText);
  lastRun.reset();
  lastError.clear();
  if (!outcome) {
    lastError = turfo::printableLine(outcome.reason());
    return false;
  }
  lastRun = std::move(*outcome);
  return true;
}

EMSCRIPTEN_KEEPALIVE const char* turfo_scripted_error() {
  return lastError.c_str();
}
EMSCRIPTEN_KEEPALIVE bool turfo_scripted_ended() {
  return lastRun->ended;
}
EMSCRIPTEN_KEEPALIVE double turfo_scripted_unit() {
  return static_cast<double>(lastRun->unit);
}
EMSCRIPTEN_KEEPALIVE const char* turfo_scripted_scene_log() {
  return lastRun->sceneLog.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* turfo_scripted_sound_log() {
  return lastRun->soundLog.c_str();
}
// Each line the show printed: its unit, a tab and its words, a line each.
EMSCRIPTEN_KEEPALIVE const char* turfo_scripted_text_log() {
  return lastRun->textLog.c_str();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* turfo_scripted_picture() {
  return lastRun->picture.rgb.data();
}
EMSCRIPTEN_KEEPALIVE int turfo_scripted_picture_width() {
  return lastRun->picture.width;
}
EMSCRIPTEN_KEEPALIVE int turfo_scripted_picture_height() {
  return lastRun->picture.height;
}

}  // extern "C"
