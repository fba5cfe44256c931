// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/flash_report_recorder.h"

namespace turfo {

// Replays each run frame by frame through the analyser, with frame numbers as ticks, and notes
// every frame in the timeline that finish() prints.
FlashReportRecorder::FlashReportRecorder(int fps, OutputFile* file)
    : analyser_(kScreenWidth, kScreenHeight, fps), timeline_(fps), file_(file) {}

void FlashReportRecorder::show(const FrameRun& run) {
  for (std::int64_t frame = run.first; frame < run.end; ++frame) {
    analyser_.advanceTo(frame);
    // Later frames repeat this picture, so for them only time moves on.
    if (frame == run.first && run.changed) analyser_.show(run.view);
    timeline_.note(frame, analyser_);
  }
}

void FlashReportRecorder::finish(const std::vector<TickSpan>* held) {
  if (file_ != nullptr) file_->write(flashReport(timeline_, held));
}

}  // namespace turfo
