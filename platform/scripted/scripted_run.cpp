// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scripted_run.h"

#include "platform/scripted/scene_log.h"
#include "platform/scripted/sound_log.h"
#include "platform/scripted/unattended_run.h"

namespace turfo {

ScriptedRun runScripted(const KeyScript& keys, std::optional<Unit> stopAt) {
  SceneLog sceneLog;
  UnattendedRun unattended(keys, &sceneLog);
  const ShowEnding ending = unattended.play(stopAt);

  ScriptedRun run;
  run.ended = ending.reason != ShowEndReason::Stopped;
  run.unit = ending.unit;
  run.sceneLog = sceneLog.text();
  run.soundLog = soundLogText(unattended.soundEvents());
  run.picture = screenImage(unattended.display());
  return run;
}

}  // namespace turfo
