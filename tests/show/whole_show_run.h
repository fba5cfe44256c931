// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "show/show.h"
#include "sound/scripted_host.h"
#include "support/key_buffer.h"
#include "support/pc_keys.h"
#include "tests/sound/scripted_run.h"

namespace turfo::testing {

inline constexpr KeyStroke kSpace{*plainPress(PcKey::Space)};
inline constexpr KeyStroke kLetterA{*plainPress(PcKey::A)};
inline constexpr KeyStroke kCursorUp{*plainPress(PcKey::Up)};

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
    ends.push_back({step, std::string(scene), show.clock().now()});
    if (onScene) onScene(ends.back(), show);
  }
  void showEnding(const Show& show) override {
    endingUnit = show.clock().now();
    if (onEnding) onEnding(show);
  }

  std::vector<SceneEnd> ends;
  std::optional<Unit> endingUnit;
};

// One whole run of the show with a key script: the display, keys, host and observer it ran
// with stay for the test to inspect.
struct WholeShowRun {
  explicit WholeShowRun(KeyScript script = {})
      : host(keys, std::move(script)), show(display, keys, host, &observer) {
    host.attach(probe);
  }

  // Plays the show to its end; returns how and when it ended.
  ShowEnding play() { return show.runShow(); }

  std::optional<Unit> endOf(std::string_view scene) const {
    for (const SceneEnd& end : observer.ends) {
      if (end.scene == scene) return end.unit;
    }
    return std::nullopt;
  }

  std::vector<StartedSound> sounds() const { return startedSounds(host); }

  Display display;
  KeyBuffer keys;
  ScriptedHost host;
  UnitProbe probe;
  CallbackObserver observer;
  Show show;
};

}  // namespace turfo::testing
