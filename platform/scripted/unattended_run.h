// SPDX-License-Identifier: GPL-2.0-or-later
// The show played with nobody watching, to its end or up to a unit.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "display/display.h"
#include "show/show.h"
#include "sound/scripted_host.h"

namespace turfo {

// One run of the show with nobody watching: unpaced and silent, its keys from a script, to its
// end or up to a unit. Whatever needs a moment of the show without playing it to a viewer (the
// scene table, the window icon, a recording, a scripted run) plays it through this.
class UnattendedRun {
 public:
  explicit UnattendedRun(KeyScript keys = {}, ShowObserver* observer = nullptr);
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;

  // Recorders attached before play() see every call the host gets, in the order attached.
  void attach(Host& recorder) { host_.attach(recorder); }

  // Plays the show, once, to its end or until time moves past `stopAt` if that comes first:
  // then the display holds what is seen at `stopAt`, no recorder has seen a later unit, and the
  // ending is Stopped at `stopAt`. A ShowError of the show propagates.
  ShowEnding play(std::optional<Unit> stopAt = std::nullopt);

  const Display& display() const { return *display_; }
  const KeyScript& keys() const { return host_.keys(); }
  const std::vector<SoundEvent>& soundEvents() const { return host_.soundEvents(); }

 private:
  // Stops the run once time moves past `unit`, if set; attached before every recorder.
  struct StopAfter final : Recorder {
    std::optional<Unit> unit;
    void advanceTo(Unit reached) override {
      if (unit && reached > *unit) throw ShowStopped{};
    }
  };

  // The display's eight pages are about half a megabyte, too much for a thread's stack.
  std::unique_ptr<Display> display_;
  KeyBuffer keys_;
  ScriptedHost host_;
  StopAfter stop_;
  Show show_;
};

}  // namespace turfo
