// SPDX-License-Identifier: GPL-2.0-or-later
// The page's live mode: the show paced by the audio worklet, its keys and controls from the
// page.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/live/pacing.h"
#include "platform/scripted/key_script_text.h"
#include "platform/web/browser_keys.h"
#include "platform/web/wasm/browser_host.h"
#include "show/show.h"

namespace {

// Show time runs up to this far ahead of what is audible, so that the worklet always has the
// sound it is about to render; frames are shown with the same delay.
constexpr double kLeadSeconds = 0.050;

// How a live run ended, as the page numbers it.
enum class LiveEnd : int { FarewellLine = 0, SpaceDuringGrowth = 1, Stopped = 2, Failed = 3 };

// The scenes of the run in progress as it plays them: each one's first unit.
class ScenesPlayed final : public turfo::ShowObserver {
 public:
  void sceneEnded(int step, std::string_view, const turfo::Show& show) override {
    const std::size_t next = static_cast<std::size_t>(step);
    if (next < turfo::Show::sceneNames().size()) starts_.push_back(show.clock().now());
  }
  void showEnding(const turfo::Show&) override {}

  // The scene playing at `unit`.
  std::string_view sceneAt(turfo::Unit unit) const {
    const auto later = std::upper_bound(starts_.begin(), starts_.end(), unit);
    return turfo::Show::sceneNames()[static_cast<std::size_t>(later - starts_.begin())];
  }

 private:
  std::vector<turfo::Unit> starts_;  // of the second scene on; the first starts at 0
};

turfo::BrowserHost* playingHost = nullptr;
// Whether the viewer paused; a jump keeps it, a new play starts unpaused.
bool pausedNow = false;
ScenesPlayed* playingScenes = nullptr;
// What the controls read once the run is over: where it was and what played there.
turfo::Unit lastAudible = 0;
std::string lastScene(turfo::Show::sceneNames().front());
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

// The run in progress is what the controls see; once it is over they see where it ended.
class Playing {
 public:
  Playing(turfo::BrowserHost& host, ScenesPlayed& scenes) {
    playingHost = &host;
    playingScenes = &scenes;
  }
  ~Playing() {
    lastAudible = playingHost->audibleUnit();
    lastScene = playingScenes->sceneAt(lastAudible);
    playingHost = nullptr;
    playingScenes = nullptr;
  }
  Playing(const Playing&) = delete;
  Playing& operator=(const Playing&) = delete;
};

// Plays from `from` until the show ends or the run is stopped.
LiveEnd playFrom(int sampleRate, turfo::Unit from) {
  // The display's eight pages are about half a megabyte: on the heap, not the stack.
  const auto display = std::make_unique<turfo::Display>();
  turfo::KeyBuffer keys;
  turfo::BrowserHost host(sampleRate, turfo::leadInUnits(kLeadSeconds), from);
  ScenesPlayed scenes;
  host.attach(*display, keys);
  if (pausedNow) host.setPaused(true);
  turfo::Show show(*display, keys, host, &scenes);
  const Playing playing(host, scenes);
  const turfo::ShowEnding ending = show.runShow();
  if (ending.reason != turfo::ShowEndReason::Stopped) host.finish(ending.unit);
  endUnit = ending.unit;
  return endOf(ending.reason);
}

// Where the viewer asked to go: the run in progress stops and the next plays from there.
std::optional<turfo::Unit> jumpTo;

LiveEnd play(int sampleRate, turfo::Unit from) {
  for (;;) {
    jumpTo.reset();
    const LiveEnd end = playFrom(sampleRate, from);
    if (end != LiveEnd::Stopped || !jumpTo) return end;
    from = *jumpTo;
  }
}

}  // namespace

extern "C" {

// Plays the show from `from` (a silent fast-forward up to it; 0 when not a unit) at the
// worklet's `sampleRate` (0: silent, on the page's clock), suspending while it is ahead, and
// from where the viewer jumps to; resolves with how it ended (a LiveEnd).
EMSCRIPTEN_KEEPALIVE int turfo_live_play(int sampleRate, double from) {
  failure.clear();
  pausedNow = false;
  const bool aUnit = from >= 0 && from <= static_cast<double>(turfo::kLatestUnit);
  try {
    return static_cast<int>(play(sampleRate, aUnit ? static_cast<turfo::Unit>(from) : 0));
  } catch (const std::exception& error) {
    failure = error.what();
    return static_cast<int>(LiveEnd::Failed);
  }
}

// The run in progress ends at its next step, also while it waits.
EMSCRIPTEN_KEEPALIVE void turfo_live_stop() {
  if (playingHost != nullptr) playingHost->stop();
}

// A paused show stands still and falls silent; resumed, it goes on where it stood.
EMSCRIPTEN_KEEPALIVE void turfo_live_pause(bool paused) {
  pausedNow = paused;
  if (playingHost != nullptr) playingHost->setPaused(paused);
}

EMSCRIPTEN_KEEPALIVE double turfo_live_end_unit() {
  return static_cast<double>(endUnit);
}

EMSCRIPTEN_KEEPALIVE const char* turfo_live_failure() {
  return failure.c_str();
}

// The unit being heard, never before the one the run started from.
EMSCRIPTEN_KEEPALIVE double turfo_live_audible_unit() {
  if (playingHost == nullptr) return static_cast<double>(lastAudible);
  return static_cast<double>(std::max(playingHost->from(), playingHost->audibleUnit()));
}

// The name of the scene the run played at `unit`.
EMSCRIPTEN_KEEPALIVE const char* turfo_live_scene_at(double unit) {
  if (playingScenes != nullptr) lastScene = playingScenes->sceneAt(static_cast<turfo::Unit>(unit));
  return lastScene.c_str();
}


// A key went down in the page (its code and key as UTF-8 of the given lengths). True when it
// toggles fullscreen instead of reaching the show.
EMSCRIPTEN_KEEPALIVE bool turfo_live_key(const char* code, int codeLength, const char* key,
                                         int keyLength, bool control, bool alt) {
  const turfo::BrowserKey browserKey{std::string_view(code, static_cast<std::size_t>(codeLength)),
                                     std::string_view(key, static_cast<std::size_t>(keyLength)),
                                     control, alt};
  if (turfo::togglesFullscreen(browserKey)) return true;
  if (playingHost != nullptr) playingHost->keyWentDown(turfo::keyPressFor(browserKey));
  return false;
}

}  // extern "C"
