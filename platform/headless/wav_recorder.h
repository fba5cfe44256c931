// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder that streams the show's sound into a WAV file.
#pragma once

#include <atomic>
#include <exception>
#include <thread>

#include "platform/files/output_file.h"
#include "platform/headless/audio_pipeline.h"
#include "platform/headless/clip_sound.h"
#include "sound/scripted_host.h"

namespace turfo {

inline constexpr int kAudioSampleRate = 48'000;

// Streams the show's sound into a WAV file while the show runs: the wave and the speaker are
// rendered by AudioPipeline's threads as the show makes them final, and a thread of the
// recorder's own writes them. The file holds the samples of the units from the one it takes
// over at to the one it finishes at, without that one.
class WavRecorder final : public SoundRecorder {
 public:
  WavRecorder(OutputFile& file, int sampleRate);
  ~WavRecorder() override;  // stops the threads; the file is then incomplete
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  void takeOver(Unit from, std::span<const SoundEvent> prelude) override;
  // Rethrows a failure to write as soon as it is known.
  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  // The recording ends at `endUnit`: returns once the whole file is written, or throws why not.
  void finish(Unit endUnit);

 private:
  void write();
  // Waits for the writer to stop and throws what made it fail, if anything did.
  void rethrowFailure();

  OutputFile& file_;
  int sampleRate_;
  AudioPipeline audio_;
  // The samples from the synthesis's first to the file's, which the writer leaves out; set
  // before the pipeline hands over anything, and so before the writer reads it.
  std::int64_t unheard_ = 0;
  std::exception_ptr failure_;
  std::atomic<bool> failed_ = false;
  std::thread writer_;
};

}  // namespace turfo
