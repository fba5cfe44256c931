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
#include "platform/web/wasm/browser_host.h"
#include "platform/web/wasm/live_run.h"
#include "platform/web/wasm/played_scenes.h"
#include "show/show.h"

namespace {

// Show time runs up to this far ahead of what is audible, so that the worklet always has the
// sound it is about to render; frames are shown with the same delay. The page wakes the show
// at each report of the worklet, every 8 blocks (21 ms at 48 kHz), so the lead stays above
// 36 ms, three times the browser's usual audio callback.
constexpr double kLeadSeconds = 0.058;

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
    return turfo::Show::sceneNames()[static_cast<std::size_t>(laterStart(unit) - starts_.begin())];
  }

  // The first unit after `unit` at which a scene starts, of those played so far.
  std::optional<turfo::Unit> startAfter(turfo::Unit unit) const {
    const auto later = laterStart(unit);
    return later == starts_.end() ? std::nullopt : std::optional(*later);
  }

 private:
  std::vector<turfo::Unit>::const_iterator laterStart(turfo::Unit unit) const {
    return std::upper_bound(starts_.begin(), starts_.end(), unit);
  }

  std::vector<turfo::Unit> starts_;  // of the second scene on; the first starts at 0
};

// The run in progress, or the last one: its clock runs on after the end, while the page shows
// what is still due.
std::unique_ptr<turfo::BrowserHost> lastHost;
std::unique_ptr<ScenesPlayed> lastScenes;
bool running = false;
// Whether the viewer paused; a jump keeps it, a new play starts unpaused.
bool pausedNow = false;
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

// The controls reach the show while this exists.
class Running {
 public:
  Running() { running = true; }
  ~Running() { running = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

// Plays from `from` until the show ends or the run is stopped.
LiveEnd playFrom(int sampleRate, turfo::Unit from) {
  // The display's eight pages are about half a megabyte: on the heap, not the stack.
  const auto display = std::make_unique<turfo::Display>();
  turfo::KeyBuffer keys;
  lastHost =
      std::make_unique<turfo::BrowserHost>(sampleRate, turfo::leadInUnits(kLeadSeconds), from);
  lastScenes = std::make_unique<ScenesPlayed>();
  turfo::BrowserHost& host = *lastHost;
  host.attach(*display, keys);
  if (pausedNow) host.setPaused(true);
  turfo::Show show(*display, keys, host, lastScenes.get());
  const Running playing;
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

turfo::BrowserHost* turfo::runningHost() {
  return running ? lastHost.get() : nullptr;
}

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
  if (running) lastHost->stop();
}

// A paused show stands still and falls silent; resumed, it goes on where it stood.
EMSCRIPTEN_KEEPALIVE void turfo_live_pause(bool paused) {
  pausedNow = paused;
  if (running) lastHost->setPaused(paused);
}

EMSCRIPTEN_KEEPALIVE double turfo_live_end_unit() {
  return static_cast<double>(endUnit);
}

EMSCRIPTEN_KEEPALIVE const char* turfo_live_failure() {
  return failure.c_str();
}

// The unit being heard, never before the one the run started from.
EMSCRIPTEN_KEEPALIVE double turfo_live_audible_unit() {
  if (!lastHost) return 0;
  return static_cast<double>(std::max(lastHost->from(), lastHost->audibleUnit()));
}

// The name of the scene the run played at `unit`.
EMSCRIPTEN_KEEPALIVE const char* turfo_live_scene_at(double unit) {
  static std::string scene;
  scene = lastScenes ? lastScenes->sceneAt(static_cast<turfo::Unit>(unit))
                     : turfo::Show::sceneNames().front();
  return scene.c_str();
}

// The first unit after `unit` at which the run played a new scene; -1 while it has played none
// after it yet.
EMSCRIPTEN_KEEPALIVE double turfo_live_next_scene_start(double unit) {
  const std::optional<turfo::Unit> start =
      lastScenes ? lastScenes->startAfter(static_cast<turfo::Unit>(unit)) : std::nullopt;
  return start ? static_cast<double>(*start) : -1;
}

// The show goes on from the start of the next scene (`direction` 1) or of the previous one
// (-1), by the same silent fast-forward as a start at a moment. False when there is no next.
EMSCRIPTEN_KEEPALIVE bool turfo_live_jump(int direction) {
  if (!running) return false;
  const auto playing = static_cast<turfo::Unit>(turfo_live_audible_unit());
  const turfo::SceneTable& scenes = turfo::playedScenes();
  jumpTo = direction < 0 ? std::optional(turfo::previousSceneStart(scenes, playing))
                         : turfo::nextSceneStart(scenes, playing);
  if (!jumpTo) return false;
  lastHost->stop();
  return true;
}

}  // extern "C"
