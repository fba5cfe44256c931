// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder of numbered PNG frames.
#pragma once

#include <string>

#include "display/display.h"
#include "platform/headless/frame_clock.h"
#include "platform/headless/staged_outputs.h"
#include "platform/png/png_file.h"
#include "sound/scripted_host.h"

namespace turfo {

// Writes the numbered PNG sequence frame_000000.png, frame_000001.png, ... into a folder,
// one frame per 1/fps second of show time, each staged until the recording succeeds.
class FrameSequenceRecorder final : public Recorder {
 public:
  // `outputs` has the sequence's folder prepared.
  FrameSequenceRecorder(const Display& display, int fps, PngScale scale, StagedOutputs& outputs);

  void advanceTo(Unit unit) override;

  // The show ended at `endUnit`: writes the frames up to and including it.
  void finish(Unit endUnit);

 private:
  void writeFramesBefore(Unit limit);

  const Display& display_;
  FrameClock clock_;
  PngScale scale_;
  StagedOutputs& outputs_;
};

// The file name of frame `index`.
std::string frameFileName(std::int64_t index);

}  // namespace turfo
