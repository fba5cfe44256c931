// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder of the flash report.
#pragma once

#include <vector>

#include "platform/files/output_file.h"
#include "platform/flash/flash_analyser.h"
#include "platform/flash/flash_timeline.h"
#include "platform/headless/show_frames.h"

namespace turfo {

// Counts the flashes of the frames it is shown, at `fps` frames a second, and writes the
// report at the end.
class FlashReportRecorder final : public FrameTarget {
 public:
  FlashReportRecorder(int fps, OutputFile* file = nullptr);

  void show(const FrameRun& run) override;

  // Writes the report; `held`: the frames a calm presentation held back, if it is one.
  void finish(const std::vector<TickSpan>* held);

  const FlashTimeline& timeline() const { return timeline_; }

 private:
  FlashAnalyser analyser_;
  FlashTimeline timeline_;
  OutputFile* file_;
};

}  // namespace turfo
