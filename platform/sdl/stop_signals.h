// SPDX-License-Identifier: GPL-2.0-or-later
// SIGINT and SIGTERM as a stop request for the live player.
#pragma once

#include <thread>

namespace turfo {

// SIGINT and SIGTERM only mark that they arrived; the player's loop looks at the mark.
void catchStopSignals();
// The number of the first stop signal that arrived, 0 if none.
int stopSignalReceived();

// While one exists, the first stop signal also wakes the SDL event loop (with an SDL_USEREVENT
// that nothing answers), so that a loop with nothing due can wait for events alone. Made after
// SDL_Init and gone before SDL_Quit, after catchStopSignals.
class StopSignalWaker {
 public:
  StopSignalWaker();
  ~StopSignalWaker();
  StopSignalWaker(const StopSignalWaker&) = delete;
  StopSignalWaker& operator=(const StopSignalWaker&) = delete;

 private:
  std::thread thread_;
};

}  // namespace turfo
