// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder that streams the show's sound into a WAV file.
#pragma once

#include <atomic>
#include <exception>
#include <thread>

#include "platform/files/output_file.h"
#include "platform/headless/audio_pipeline.h"
#include "sound/scripted_host.h"

namespace turfo {

inline constexpr int kAudioSampleRate = 48'000;

// Streams the show's sound into a WAV file while the show runs: the wave and the speaker are
// rendered by AudioPipeline's threads as the show makes them final, and a thread of the
// recorder's own writes them. The file holds firstSampleOfUnit(endUnit, rate) samples.
class WavRecorder final : public Recorder {
 public:
  WavRecorder(OutputFile& file, int sampleRate);
  ~WavRecorder() override;  // stops the threads; the file is then incomplete
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  // Rethrows a failure to write as soon as it is known.
  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  // The show ended at `endUnit`: returns once the whole file is written, or throws why not.
  void finish(Unit endUnit);

 private:
  void write();
  // Waits for the writer to stop and throws what made it fail, if anything did.
  void rethrowFailure();

  OutputFile& file_;
  int sampleRate_;
  AudioPipeline audio_;
  std::exception_ptr failure_;
  std::atomic<bool> failed_ = false;
  std::thread writer_;
};

}  // namespace turfo
