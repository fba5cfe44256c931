// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scripted_run.h"

#include <memory>

#include "platform/scripted/scene_log.h"
#include "platform/scripted/sound_log.h"
#include "show/show.h"
#include "sound/scripted_host.h"

namespace turfo {

namespace {

// Stops the run once time moves past `unit`: the display then holds what is seen at it.
class StopAfter final : public Recorder {
 public:
  explicit StopAfter(Unit unit) : unit_(unit) {}
  void advanceTo(Unit unit) override {
    if (unit > unit_) throw ShowStopped{};
  }

 private:
  Unit unit_;
};

}  // namespace

ScriptedRun runScripted(const KeyScript& keys, std::optional<Unit> stopAt) {
  // The display is large: on the heap, not the stack.
  const auto display = std::make_unique<Display>();
  KeyBuffer buffer;
  ScriptedHost host(buffer, keys);
  std::optional<StopAfter> stop;
  if (stopAt) host.attach(stop.emplace(*stopAt));
  SceneLog sceneLog;
  Show show(*display, buffer, host, &sceneLog);

  ScriptedRun run;
  const ShowEnding ending = show.runShow();
  run.ended = ending.reason != ShowEndReason::Stopped;
  run.unit = run.ended ? ending.unit : *stopAt;
  run.sceneLog = sceneLog.text();
  run.soundLog = soundLogText(host.soundEvents());
  run.picture = screenImage(*display);
  return run;
}

}  // namespace turfo
