// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/recording_work.h"

#include <algorithm>

#include "platform/headless/frame_clock.h"
#include "platform/live/visible_screen.h"
#include "platform/scripted/unattended_run.h"

namespace turfo {

namespace {

// Follows the frame clock as ShowFrames does, telling changes apart without building pictures.
class WorkCounter final : public Recorder {
 public:
  WorkCounter(const Display& display, int fps, bool video, bool sequence)
      : display_(display), fps_(fps), video_(video), sequence_(sequence) {}

  // The end is exclusive: the frame that shows `unit` itself is left for a later call.
  void advanceTo(Unit unit) override { countUntil(firstFrameFrom(unit, fps_)); }
  // The frame of the end unit, and the final picture in it.
  void finish(Unit endUnit) { countUntil(std::max(next_, firstFrameFrom(endUnit, fps_)) + 1); }

  std::vector<RecordingWork::Step> steps;

 private:
  void countUntil(std::int64_t end) {
    // When no new frame is due, the display is not looked at, so its change still counts at the
    // next frame.
    if (end <= next_) return;
    // The update stands first so that it runs each time. The first picture counts even if nothing
    // changed.
    const bool changed = visible_.update(display_) || next_ == 0;
    // A stretch of 5 frames with a changed picture costs 5 files and 1 encoding, 6 steps in all.
    const std::int64_t count = (sequence_ ? end - next_ : 0) + (video_ && changed ? 1 : 0);
    if (count > 0) {
      done_ += count;
      // The whole stretch is booked at the unit of its first frame.
      steps.push_back({unitOfFrame(next_, fps_), done_});
    }
    next_ = end;
  }

  const Display& display_;
  int fps_;
  bool video_;
  bool sequence_;
  VisibleScreen visible_;
  std::int64_t next_ = 0;
  std::int64_t done_ = 0;
};

}  // namespace

std::int64_t RecordingWork::before(Unit unit) const {
  // Finds the first step at or after `unit`; the step before it carries the running total. No
  // earlier step means no work yet.
  const auto after = std::ranges::lower_bound(steps_, unit, {}, &Step::unit);
  return after == steps_.begin() ? 0 : std::prev(after)->doneAfter;
}

RecordingWork plannedWork(const KeyScript& keys, int fps, bool video, bool sequence) {
  UnattendedRun run(keys);
  WorkCounter counter(run.display(), fps, video, sequence);
  run.attach(counter);
  // The end unit is known only after the run, and the last frames are counted from it.
  const Unit endUnit = run.play().unit;
  counter.finish(endUnit);
  return RecordingWork(std::move(counter.steps), endUnit);
}

}  // namespace turfo
