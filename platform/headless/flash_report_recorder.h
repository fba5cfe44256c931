// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder of the flash report.
#pragma once

#include "display/display.h"
#include "platform/files/output_file.h"
#include "platform/flash/flash_analyser.h"
#include "platform/flash/flash_timeline.h"
#include "platform/headless/frame_clock.h"
#include "platform/headless/presented_frames.h"
#include "sound/scripted_host.h"

namespace turfo {

// Counts the flashes of the pictures presented at `fps` frames a second (the calm ones when
// asked) and writes the report when the show has ended.
class FlashReportRecorder final : public Recorder {
 public:
  FlashReportRecorder(const Display& display, int fps, bool calm, OutputFile* file = nullptr);

  void advanceTo(Unit unit) override;

  // The show ended at `endUnit`: counts the frames up to and including it, writes the report.
  void finish(Unit endUnit);

  const FlashTimeline& timeline() const { return timeline_; }
  const PresentedFrames& presented() const { return presented_; }

 private:
  void countFramesBefore(Unit limit);

  const Display& display_;
  FrameClock clock_;
  PresentedFrames presented_;
  FlashAnalyser analyser_;
  FlashTimeline timeline_;
  OutputFile* file_;
};

}  // namespace turfo
