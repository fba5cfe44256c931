// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "show/show.h"
#include "sound/host.h"
#include "support/key_buffer.h"

namespace turfo::testing {

// A key press the host delivers when show time reaches `unit`.
struct ScriptedKey {
  Unit unit = 0;
  KeyPress key;
};

struct SoundStart {
  Unit unit = 0;
  ToneEntry entry;
  friend bool operator==(const SoundStart&, const SoundStart&) = default;
};

// Plays the show's time without pacing: delivers scripted key presses into the KeyBuffer,
// records every sound entry with its start unit, and lets a test look at the show at every
// unit through `onUnit`.
class ScriptedTestHost final : public Host {
 public:
  ScriptedTestHost(KeyBuffer& keys, std::vector<ScriptedKey> script)
      : keys_(keys), script_(std::move(script)) {
    std::ranges::stable_sort(script_, {}, &ScriptedKey::unit);
  }

  void advanceTo(Unit unit) override {
    while (next_ < script_.size() && script_[next_].unit <= unit) {
      keys_.press(script_[next_].key, unit);
      ++next_;
    }
    if (onUnit) onUnit(unit);
  }
  void soundStarted(Unit unit, const ToneEntry& entry) override {
    sounds_.push_back({unit, entry});
  }
  void soundStopped(Unit unit) override { stops_.push_back(unit); }

  const std::vector<SoundStart>& sounds() const { return sounds_; }
  const std::vector<Unit>& stops() const { return stops_; }

  std::function<void(Unit)> onUnit;

 private:
  KeyBuffer& keys_;
  std::vector<ScriptedKey> script_;
  std::size_t next_ = 0;
  std::vector<SoundStart> sounds_;
  std::vector<Unit> stops_;
};

inline constexpr KeyPress kSpace{' ', 0x39};
inline constexpr KeyPress kLetterA{'a', 0x1E};
inline constexpr KeyPress kCursorUp{0, 0x48};

// What a test wants from one whole run: the scene boundaries and the end.
struct SceneEnd {
  int step = 0;
  std::string scene;
  Unit unit = 0;
};

// Calls back at each scene end and at the end of the show, with the show itself.
class CallbackObserver final : public ShowObserver {
 public:
  std::function<void(const SceneEnd&, const Show&)> onScene;
  std::function<void(const Show&)> onEnding;

  void sceneEnded(int step, std::string_view scene, const Show& show) override {
    ends.push_back({step, std::string(scene), show.tones().now()});
    if (onScene) onScene(ends.back(), show);
  }
  void showEnding(const Show& show) override {
    endingUnit = show.tones().now();
    if (onEnding) onEnding(show);
  }

  std::vector<SceneEnd> ends;
  std::optional<Unit> endingUnit;
};

// One whole run of the show with a key script: the display, keys, host and observer it ran
// with stay for the test to inspect.
struct ShowRun {
  explicit ShowRun(std::vector<ScriptedKey> script = {})
      : host(keys, std::move(script)), show(display, keys, host, &observer) {}

  // Plays the show to its end; returns how and when it ended.
  ShowEnding play() { return show.runShow(); }

  std::optional<Unit> endOf(std::string_view scene) const {
    for (const SceneEnd& end : observer.ends) {
      if (end.scene == scene) return end.unit;
    }
    return std::nullopt;
  }

  Display display;
  KeyBuffer keys;
  ScriptedTestHost host;
  CallbackObserver observer;
  Show show;
};

}  // namespace turfo::testing
