// SPDX-License-Identifier: GPL-2.0-or-later
// The live player's event loop.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/flash/calm_gate.h"
#include "platform/sdl/mouse_pointer.h"
#include "platform/sdl/player_keyboard.h"
#include "platform/sdl/player_session.h"

namespace turfo {

// The window's side of the show: takes events, hands keys to the keyboard's routing, presents
// the frame of the audible unit, restarts the show for jumps, and decides when and how the run
// ends.
class PlayerLoop {
 public:
  explicit PlayerLoop(PlayerSession& session);

  // The process's exit status.
  int run();

 private:
  // One turn of the loop: the status to exit with, if the run is over; else `wait` is set.
  std::optional<int> turn(std::int64_t& wait);
  void restart(Unit from);
  void jump(Unit to);
  void hold();
  std::int64_t nanosUntilMessage(std::int64_t now) const;
  void takeEvents(std::int64_t waitNanos);
  void handle(const SDL_Event& event);
  void windowChanged(Uint8 change);
  // Presents the frame of `audible` (or in the calm mode what the calm gate lets through)
  // unless the screen was refreshed less than a display frame ago; says whether a frame is
  // still to be presented.
  bool presentFrameAt(Unit audible, std::int64_t now);
  // After endShow, once the listener has heard everything up to it.
  bool finished(const ShowOutcome& outcome, Unit audible, std::int64_t now);
  std::int64_t nanosUntilNextFrame(Unit audible, std::int64_t now,
                                   const std::optional<ShowOutcome>& outcome) const;

  PlayerSession& session_;
  PlayerKeyboard keyboard_;
  MousePointer pointer_;
  const std::int64_t frameInterval_;
  std::uint64_t shownSerial_ = 0;
  std::int64_t lastPresent_ = 0;
  std::optional<std::int64_t> endingSince_;
  // The calm mode's gate, on the monotonic clock of the presentation.
  std::optional<CalmGate> calm_;
};

}  // namespace turfo
