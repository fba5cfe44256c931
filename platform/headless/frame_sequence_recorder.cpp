// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/frame_sequence_recorder.h"

#include <cstdio>

namespace turfo {

// Writes every frame of a run as a PNG of its own, so a picture that stays for ten frames becomes
// ten numbered files, each staged and then closed before the next one is opened.
std::string frameFileName(std::int64_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
  return name;
}

FrameSequenceRecorder::FrameSequenceRecorder(PngScale scale, StagedOutputs& outputs)
    : scale_(scale), outputs_(outputs) {}

void FrameSequenceRecorder::show(const FrameRun& run) {
  for (std::int64_t index = run.first; index < run.end; ++index) {
    OutputFile& frame = outputs_.stageInDirectory(frameFileName(index));
    writeViewPng(frame, run.view, scale_);
    frame.close();
  }
}

}  // namespace turfo
