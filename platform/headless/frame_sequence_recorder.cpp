// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/frame_sequence_recorder.h"

#include <cstdio>
#include <optional>

namespace turfo {

std::string frameFileName(std::int64_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
  return name;
}

FrameSequenceRecorder::FrameSequenceRecorder(const Display& display, int fps, PngScale scale,
                                             StagedOutputs& outputs)
    : display_(display), clock_(fps), scale_(scale), outputs_(outputs) {}

void FrameSequenceRecorder::advanceTo(Unit unit) {
  writeFramesBefore(unit);
}

void FrameSequenceRecorder::finish(Unit endUnit) {
  writeFramesBefore(endUnit + 1);
}

void FrameSequenceRecorder::writeFramesBefore(Unit limit) {
  std::optional<RgbImage> view;
  for (; clock_.unit() < limit; clock_.next()) {
    if (!view) view = screenImage(display_);
    OutputFile& frame = outputs_.stageInDirectory(frameFileName(clock_.frame()));
    writeViewPng(frame, *view, scale_);
    frame.close();
  }
}

}  // namespace turfo
