// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder of numbered PNG frames.
#pragma once

#include <string>

#include "platform/headless/show_frames.h"
#include "platform/headless/staged_outputs.h"
#include "platform/png/png_file.h"

namespace turfo {

// Writes the numbered PNG sequence frame_000000.png, frame_000001.png, ... into a folder, one
// file per frame, each staged until the recording succeeds.
class FrameSequenceRecorder final : public FrameTarget {
 public:
  // `outputs` has the sequence's folder prepared.
  FrameSequenceRecorder(PngScale scale, StagedOutputs& outputs);

  void show(const FrameRun& run) override;

 private:
  PngScale scale_;
  StagedOutputs& outputs_;
};

// The file name of frame `index`.
std::string frameFileName(std::int64_t index);

}  // namespace turfo
