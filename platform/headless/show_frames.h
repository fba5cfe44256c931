// SPDX-License-Identifier: GPL-2.0-or-later
// The pictures of a picture sequence or a video, frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/screen_image.h"
#include "platform/headless/frame_clock.h"
#include "platform/live/visible_screen.h"
#include "sound/scripted_host.h"

namespace turfo {

// Frames that show one picture: [first, end) on the frame clock.
struct FrameRun {
  const RgbImage& view;
  std::int64_t first = 0;
  std::int64_t end = 0;
  bool changed = false;  // the picture differs from the frame before `first` (or there is none)
};

// What takes the frames: a picture sequence, a video.
class FrameTarget {
 public:
  virtual ~FrameTarget() = default;
  virtual void show(const FrameRun& run) = 0;
};

// The one place the recorders' pictures come from. Frame k shows what the viewer sees at unit
// unitOfFrame(k): the display after all the drawing up to and including that unit. The first
// frame at or after the end unit shows the final picture and is the last.
class ShowFrames final : public Recorder {
 public:
  ShowFrames(const Display& display, int fps);

  void add(FrameTarget& target) { targets_.push_back(&target); }

  void advanceTo(Unit unit) override;
  // The show ended at `endUnit`: gives the final frame; returns the number of frames.
  std::int64_t finish(Unit endUnit);

 private:
  // Gives the frames before `end` the display as it is now.
  void showUntil(std::int64_t end);

  const Display& display_;
  int fps_;
  std::int64_t next_ = 0;  // the first frame not given yet
  std::vector<FrameTarget*> targets_;
  VisibleScreen visible_;  // what decides the picture, as last seen
  RgbImage view_;          // the picture last given
};

}  // namespace turfo
