// SPDX-License-Identifier: GPL-2.0-or-later
// Where in the show a recording's work lies.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/key_script.h"
#include "support/time_units.h"

namespace turfo {

// The steps that make up most of the time a recording of pictures takes: each file a picture
// sequence writes and each changed picture a video encodes, by the unit of its frame. Long
// stretches of the show change nothing and cost nearly nothing, so the share of the show
// recorded says little about the time still needed; the share of these steps does.
class RecordingWork {
 public:
  struct Step {
    Unit unit = 0;
    std::int64_t doneAfter = 0;  // steps up to and including this frame's
  };

  RecordingWork(std::vector<Step> steps, Unit endUnit)
      : steps_(std::move(steps)), endUnit_(endUnit) {}

  // The steps of frames before `unit`.
  std::int64_t before(Unit unit) const;
  std::int64_t total() const { return steps_.empty() ? 0 : steps_.back().doneAfter; }
  Unit endUnit() const { return endUnit_; }

 private:
  std::vector<Step> steps_;  // by unit
  Unit endUnit_;
};

// Plays the show once, silently, with `keys`, to learn where the work of a video and of a
// picture sequence at `fps` lies (either may be left out).
RecordingWork plannedWork(const KeyScript& keys, int fps, bool video, bool sequence);

}  // namespace turfo
