// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/show_runner.h"

#include <SDL.h>

#include <exception>
#include <memory>

#include "show/show.h"
#include "support/show_error.h"

namespace turfo {

ShowRunner::ShowRunner(LiveHost& host) : host_(host), thread_([this] { run(); }) {}

ShowRunner::~ShowRunner() {
  host_.stop();
  thread_.join();
}

std::optional<ShowOutcome> ShowRunner::outcome() const {
  const std::lock_guard lock(mutex_);
  return outcome_;
}

void ShowRunner::run() {
  // Where the system allows it, a busy machine does not make the show late for the sound.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  ShowOutcome outcome = play();
  {
    const std::lock_guard lock(mutex_);
    outcome_ = std::move(outcome);
  }
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

ShowOutcome ShowRunner::play() {
  try {
    // The display's eight pages are about half a megabyte: on the heap, not the thread's stack.
    const auto display = std::make_unique<Display>();
    KeyBuffer keys;
    host_.attach(*display, keys);
    Show show(*display, keys, host_);
    const ShowEnding ending = show.runShow();
    if (ending.reason == ShowEndReason::Stopped) {
      return ShowOutcome{ShowOutcome::Kind::Stopped, 0, false, {}};
    }
    host_.finish(ending.unit);
    return ShowOutcome{
        ShowOutcome::Kind::Ended, ending.unit, ending.reason == ShowEndReason::FarewellLine, {}};
  } catch (const ShowError& error) {
    // The show's own fatal errors are reported in its words alone.
    return ShowOutcome{ShowOutcome::Kind::Failed, 0, false, error.what()};
  } catch (const std::exception& error) {
    return ShowOutcome{ShowOutcome::Kind::Failed, 0, false,
                       std::string("turfomaximatic: ") + error.what()};
  }
}

}  // namespace turfo
