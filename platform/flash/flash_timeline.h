// SPDX-License-Identifier: GPL-2.0-or-later
// The flashes of a whole run, second by second, and the passages that flash too often.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/flash/flash_analyser.h"

namespace turfo {

// A stretch of the run with more than three flashes of either kind in a second: from the
// first transition of the first such second to the last transition of the last one.
struct FlashPassage {
  std::int64_t fromTick = 0;
  std::int64_t toTick = 0;
  FlashCounts worst;  // the worst second's transitions
};

// Ticks `from` to `to`, both included.
struct TickSpan {
  std::int64_t from = 0;
  std::int64_t to = 0;
};

class FlashTimeline {
 public:
  explicit FlashTimeline(std::int64_t ticksPerSecond) : ticksPerSecond_(ticksPerSecond) {}

  // The analyser's second ending now, at its latest tick; ticks grow.
  void note(std::int64_t tick, FlashAnalyser& analyser);

  // The worst of the seconds ending in each whole second of the run.
  const std::vector<FlashCounts>& seconds() const { return seconds_; }
  const std::vector<FlashPassage>& passages() const { return passages_; }
  std::int64_t ticksPerSecond() const { return ticksPerSecond_; }
  // How many times a second ended: the frames of a recording.
  std::int64_t frames() const { return frames_; }

 private:
  std::int64_t ticksPerSecond_;
  std::int64_t frames_ = 0;
  std::vector<FlashCounts> seconds_;
  std::vector<FlashPassage> passages_;
};

// A moment of the run as M:SS.s, rounded down (or up) to the tenth.
std::string runTime(std::int64_t tick, std::int64_t ticksPerSecond, bool roundUp = false);

// Transitions as flashes: "4", "9.5".
std::string flashesOf(int transitions);

// The report: a line per second with its worst window's general and red flashes, the
// passages with more than three, and for a calm presentation the frames it held back.
std::string flashReport(const FlashTimeline& timeline, const std::vector<TickSpan>* held = nullptr);

}  // namespace turfo
