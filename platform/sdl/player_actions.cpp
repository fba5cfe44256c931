// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_actions.h"

#include <exception>
#include <iostream>
#include <string>

#include "platform/sdl/picture_file.h"

namespace turfo {

namespace {

void togglePause(PlayerSession& session) {
  const bool paused = !session.pacer.paused();
  session.pacer.setPaused(paused);
  session.presenter.showPaused(paused);
  session.needsRefresh = true;
}

// The picture being seen; after the end the clock runs on, but the picture is the one of the
// show's last unit.
void savePicture(PlayerSession& session) {
  const Unit audible = session.pacer.audibleUnit(monotonicNanos());
  const std::shared_ptr<const Frame> frame = session.run->frames.frameAt(audible);
  if (!frame) return;
  const std::optional<ShowOutcome> outcome = session.run->runner.outcome();
  const bool ended = outcome && outcome->kind == ShowOutcome::Kind::Ended;
  const Unit unit = ended ? std::min(audible, outcome->endUnit) : audible;
  try {
    const std::string path = turfo::savePicture(frame->image, unit, picturesFolder());
    std::cerr << "turfomaximatic: saved " << path << '\n';
  } catch (const std::exception& error) {
    std::cerr << "turfomaximatic: " << error.what() << '\n';
  }
}

}  // namespace

void perform(PlayerKey key, PlayerSession& session) {
  switch (key) {
    case PlayerKey::ToggleFullscreen:
      session.presenter.setFullscreen(!session.presenter.fullscreen());
      return;
    case PlayerKey::LeaveFullscreen:
      session.presenter.setFullscreen(false);
      return;
    case PlayerKey::Quit:
      session.quit = true;
      return;
    case PlayerKey::SavePicture:
      savePicture(session);
      return;
    case PlayerKey::NextScene:
      session.jumpTo = nextSceneStart(session.scenes(), session.playingUnit());
      return;
    case PlayerKey::PreviousScene:
      session.jumpTo = previousSceneStart(session.scenes(), session.playingUnit());
      return;
    case PlayerKey::Pause:
      togglePause(session);
      return;
    case PlayerKey::None:
      return;
  }
}

}  // namespace turfo
