// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/flash_report_recorder.h"

namespace turfo {

FlashReportRecorder::FlashReportRecorder(const Display& display, int fps, bool calm,
                                         OutputFile* file)
    : display_(display),
      clock_(fps),
      presented_(fps, calm),
      analyser_(kScreenWidth, kScreenHeight, fps),
      timeline_(fps),
      file_(file) {}

void FlashReportRecorder::advanceTo(Unit unit) {
  countFramesBefore(unit);
}

void FlashReportRecorder::finish(Unit endUnit) {
  countFramesBefore(endUnit + 1);
  if (file_ != nullptr) {
    file_->write(flashReport(timeline_, presented_.calm() ? &presented_.held() : nullptr));
  }
}

// The view stays the same up to `limit`, so after its first frame only a held-back calm
// picture can change what is presented.
void FlashReportRecorder::countFramesBefore(Unit limit) {
  if (clock_.unit() >= limit) return;
  const RgbImage view = screenImage(display_);
  bool mayChange = true;
  for (; clock_.unit() < limit; clock_.next()) {
    analyser_.advanceTo(clock_.frame());
    if (mayChange) {
      analyser_.show(presented_.at(view, clock_.frame()));
      mayChange = presented_.holding();
    }
    timeline_.note(clock_.frame(), analyser_);
  }
}

}  // namespace turfo
