// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_actions.h"

#include <exception>
#include <iostream>
#include <string>

#include "platform/sdl/message_text.h"
#include "platform/sdl/picture_file.h"
#include "platform/sdl/player_key_table.h"
#include "platform/sdl/player_messages.h"

namespace turfo {

namespace {

// Carries out the player's keys on the shared session. Fullscreen, pause, sound and saving act at
// once, while quitting and scene jumps only leave a request that PlayerLoop::turn takes up after
// the waiting events are handled. Messages from here go through say, which times them from the
// moment of the call.
void say(PlayerSession& session, std::vector<std::string> lines) {
  session.messages.show(std::move(lines), monotonicNanos());
}

void togglePause(PlayerSession& session) {
  const bool paused = !session.pacer.paused();
  session.pacer.setPaused(paused);
  // The host is told of resuming only, once the pacer is running again.
  if (!paused) session.run->host.resumed();
  session.presenter.showPaused(paused);
  // The frame's serial does not change with a pause, so without this the loop would see nothing
  // new to draw.
  session.needsRefresh = true;
  say(session, {paused ? "Paused" : "Playing"});
}

// The picture being seen; after the end the clock runs on, but the picture is the one of the
// show's last unit.
void savePicture(PlayerSession& session) {
  const Unit audible = session.pacer.audibleUnit(monotonicNanos());
  const std::shared_ptr<const Frame> frame = session.run->frames.frameAt(audible);
  // Just after a jump there may be no picture yet; the key then does nothing.
  if (!frame) return;
  const std::optional<ShowOutcome> outcome = session.run->runner.outcome();
  const bool ended = outcome && outcome->kind == ShowOutcome::Kind::Ended;
  // With endUnit 1000 and the clock at 1200, the file is named for unit 1000.
  const Unit unit = ended ? std::min(audible, outcome->endUnit) : audible;
  const std::string folder = picturesFolder();
  try {
    const std::string path = turfo::savePicture(frame->image, unit, folder);
    std::cerr << "turfomaximatic: saved " << path << '\n';
    // The folder is "." only when picturesFolder fell back to the current one, which the message
    // is told.
    say(session, savedMessage(path, folder != "."));
  } catch (const std::exception& error) {
    // A failed save is reported and the show goes on.
    std::cerr << "turfomaximatic: " << error.what() << '\n';
    say(session, wrapped(std::string("Not saved: ") + error.what()));
  }
}

void changeSound(PlayerSession& session, void (SoundLevel::*change)()) {
  // Without a device the level stays as it was.
  if (session.audio == nullptr) {
    say(session, {"No sound device"});
    return;
  }
  (session.level.*change)();
  session.audio->setGain(session.level.gain());
  say(session,
      {session.level.muted && change == &SoundLevel::toggleMute ? "Muted"
                                                                : session.level.description()});
}

// Without a target scene a jump already requested stays. The loop does the restart later, so of
// several jumps in one batch of events the last one counts.
void jump(PlayerSession& session, std::optional<Unit> to) {
  if (!to) return;
  session.jumpTo = to;
}

}  // namespace

void perform(PlayerKey key, PlayerSession& session) {
  switch (key) {
    case PlayerKey::ToggleFullscreen:
      return session.presenter.setFullscreen(!session.presenter.fullscreen());
    case PlayerKey::LeaveFullscreen:
      // Unlike the toggle, this asks for the window whatever the present state.
      return session.presenter.setFullscreen(false);
    case PlayerKey::Quit:
      session.quit = true;
      return;
    case PlayerKey::SavePicture:
      return savePicture(session);
    case PlayerKey::NextScene:
      return jump(session, nextSceneStart(session.scenes(), session.playingUnit()));
    case PlayerKey::PreviousScene:
      return jump(session, previousSceneStart(session.scenes(), session.playingUnit()));
    case PlayerKey::Pause:
      return togglePause(session);
    case PlayerKey::ToggleMute:
      return changeSound(session, &SoundLevel::toggleMute);
    case PlayerKey::VolumeUp:
      return changeSound(session, &SoundLevel::louder);
    case PlayerKey::VolumeDown:
      return changeSound(session, &SoundLevel::softer);
    case PlayerKey::ShowKeys:
      return session.messages.showUntilKey(keyTableLines());
    case PlayerKey::None:
      return;
  }
}

}  // namespace turfo
