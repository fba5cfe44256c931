// SPDX-License-Identifier: GPL-2.0-or-later
// The page's live mode: the show paced by the audio worklet, its keys from the page.
#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "platform/live/pacing.h"
#include "platform/web/browser_keys.h"
#include "platform/web/wasm/browser_host.h"
#include "show/show.h"

namespace {

// Show time runs this far ahead of what is audible, so that the worklet always has the sound it
// is about to render; frames are shown with the same delay.
constexpr double kLeadSeconds = 0.050;

// How a live run ended, as the page numbers it.
enum class LiveEnd : int { FarewellLine = 0, SpaceDuringGrowth = 1, Stopped = 2, Failed = 3 };

turfo::BrowserHost* playingHost = nullptr;
turfo::Unit endUnit = 0;
std::string failure;

LiveEnd endOf(turfo::ShowEndReason reason) {
  switch (reason) {
    case turfo::ShowEndReason::FarewellLine:
      return LiveEnd::FarewellLine;
    case turfo::ShowEndReason::SpaceDuringGrowth:
      return LiveEnd::SpaceDuringGrowth;
    case turfo::ShowEndReason::Stopped:
      return LiveEnd::Stopped;
  }
  return LiveEnd::Stopped;
}

LiveEnd play(int sampleRate) {
  // The display's eight pages are about half a megabyte: on the heap, not the stack.
  const auto display = std::make_unique<turfo::Display>();
  turfo::KeyBuffer keys;
  turfo::BrowserHost host(sampleRate, turfo::leadInUnits(kLeadSeconds));
  host.attach(*display, keys);
  turfo::Show show(*display, keys, host);
  playingHost = &host;
  const turfo::ShowEnding ending = show.runShow();
  playingHost = nullptr;
  host.finish(ending.unit);
  endUnit = ending.unit;
  return endOf(ending.reason);
}

}  // namespace

extern "C" {

// Plays the show from time 0 at the worklet's `sampleRate` (0: silent, on the page's clock),
// suspending while it is ahead; resolves with how it ended (a LiveEnd).
EMSCRIPTEN_KEEPALIVE int turfo_live_play(int sampleRate) {
  failure.clear();
  try {
    return static_cast<int>(play(sampleRate));
  } catch (const std::exception& error) {
    playingHost = nullptr;
    failure = error.what();
    return static_cast<int>(LiveEnd::Failed);
  }
}

EMSCRIPTEN_KEEPALIVE double turfo_live_end_unit() {
  return static_cast<double>(endUnit);
}

EMSCRIPTEN_KEEPALIVE const char* turfo_live_failure() {
  return failure.c_str();
}

// A key went down in the page. True when it toggles fullscreen instead of reaching the show.
EMSCRIPTEN_KEEPALIVE bool turfo_live_key(const char* code, const char* key, bool control,
                                         bool alt) {
  const turfo::BrowserKey browserKey{code, key, control, alt};
  if (turfo::togglesFullscreen(browserKey)) return true;
  if (playingHost != nullptr) playingHost->keyWentDown(turfo::keyPressFor(browserKey));
  return false;
}

// The unit audible at `nowMilliseconds` from the worklet's latest position report.
EMSCRIPTEN_KEEPALIVE double turfo_audible_unit(double before, double after, double atMilliseconds,
                                               double nowMilliseconds, int sampleRate) {
  constexpr double kNanosPerMillisecond = 1e6;
  const turfo::AudioPosition position{static_cast<std::int64_t>(before),
                                      static_cast<std::int64_t>(after),
                                      std::llround(atMilliseconds * kNanosPerMillisecond)};
  const std::int64_t now = std::llround(nowMilliseconds * kNanosPerMillisecond);
  return static_cast<double>(
      turfo::unitAtSample(turfo::audibleSample(position, now, sampleRate), sampleRate));
}

}  // extern "C"
