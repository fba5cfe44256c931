// SPDX-License-Identifier: GPL-2.0-or-later
// The render tool's progress bar on a terminal.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/headless/clip.h"
#include "platform/headless/recording_work.h"
#include "sound/scripted_host.h"

namespace turfo {

// A one-line bar on a terminal showing how much of the show has been recorded and about how
// long the rest will take, redrawn only when it grows by a step.
class ProgressBar final : public Recorder {
 public:
  ProgressBar(std::FILE* terminal, RecordingWork work, const Clip& clip = {});

  void advanceTo(Unit unit) override;

  // Draws the full bar and ends its line.
  void finish();

 private:
  void draw(int permille, std::int64_t workDone);

  std::FILE* terminal_;
  RecordingWork work_;
  Unit from_;
  Unit length_;              // of the clip, in units
  std::int64_t workBefore_;  // the work of frames before the clip
  std::int64_t workTotal_;   // the clip's
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  int shown_ = -1;
};

// The time the rest of a recording will take at the pace so far, as "m:ss left": the time
// spent on the `done` steps of work, for each of the `total - done` still to come; "-:-- left"
// before any is done.
std::string timeLeftText(std::chrono::steady_clock::duration elapsed, std::int64_t done,
                         std::int64_t total);

}  // namespace turfo
