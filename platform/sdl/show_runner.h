// SPDX-License-Identifier: GPL-2.0-or-later
// The live show's own thread.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl/live_host.h"

namespace turfo {

// How the show thread finished.
struct ShowOutcome {
  enum class Kind { Ended, Stopped, Failed };
  Kind kind = Kind::Ended;
  Unit endUnit = 0;             // Ended: the unit of endShow
  bool byFarewellLine = false;  // Ended: after the farewell line, not by a space
  std::string message;          // Failed: the fatal error
};

// Runs the show on its own thread with `host`; wakes the SDL event loop when it finishes.
class ShowRunner {
 public:
  explicit ShowRunner(LiveHost& host);
  // Stops the show if it still runs and waits for its thread.
  ~ShowRunner();
  ShowRunner(const ShowRunner&) = delete;
  ShowRunner& operator=(const ShowRunner&) = delete;

  // Nothing while the show runs.
  std::optional<ShowOutcome> outcome() const;

 private:
  void run();
  ShowOutcome play();

  LiveHost& host_;
  mutable std::mutex mutex_;
  std::optional<ShowOutcome> outcome_;
  std::thread thread_;
};

// One run of the show from a unit: its frames, its host and its thread.
struct ShowRun {
  ShowRun(ShowPacer& pacer, AudioOutput* audio, Unit lead, Unit start)
      : from(start), host(pacer, audio, frames, lead, start), runner(host) {}

  const Unit from;
  FrameTimeline frames;
  LiveHost host;
  ShowRunner runner;
};

}  // namespace turfo
