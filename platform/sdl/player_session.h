// SPDX-License-Identifier: GPL-2.0-or-later
// What the live player's event loop and its actions share.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/scripted/scene_table.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/live_player.h"
#include "platform/sdl/on_screen_display.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/show_pacer.h"
#include "platform/sdl/show_runner.h"
#include "platform/sdl/sound_level.h"

namespace turfo {

// The window, the clock, the sound and the run of the show now playing, with what the viewer
// has asked of the player and the loop has still to do.
struct PlayerSession {
  PlayerSession(Presenter& window, ShowPacer& clock, AudioOutput* sound, Unit soundLead,
                const LiveSettings& options)
      : presenter(window),
        pacer(clock),
        audio(sound),
        lead(soundLead),
        settings(options),
        level{options.volumePercent, options.mute},
        sceneTable(options.scenes) {}

  // A new run from `from`; the running show stops before the next takes over the sound.
  void restart(Unit from) {
    run.reset();
    run = std::make_unique<ShowRun>(pacer, audio, lead, from);
    holding = false;
    messages.setStanding({});
  }

  // The unit being heard, never before the one the run started from.
  Unit playingUnit() const { return std::max(run->from, pacer.audibleUnit(monotonicNanos())); }

  const SceneTable& scenes() {
    if (!sceneTable) sceneTable = playedSceneTable();
    return *sceneTable;
  }

  Presenter& presenter;
  ShowPacer& pacer;
  AudioOutput* audio;
  const Unit lead;
  const LiveSettings& settings;
  std::unique_ptr<ShowRun> run;
  OnScreenDisplay messages;
  SoundLevel level;
  std::optional<SceneTable> sceneTable;
  std::optional<Unit> jumpTo;
  bool quit = false;
  // The show has ended and its final picture stays until a key.
  bool holding = false;
  bool needsRefresh = false;
};

}  // namespace turfo
