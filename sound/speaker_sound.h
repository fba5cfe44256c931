// SPDX-License-Identifier: GPL-2.0-or-later
// What the speaker makes of its square wave.
#pragma once

#include <memory>
#include <span>

namespace turfo {

// Shapes SpeakerWave's samples as a small speaker would, and brings them to the output's
// level: a 1 kHz tone peaks at about -12 dBFS.
class SpeakerSound {
 public:
  explicit SpeakerSound(int sampleRate);
  ~SpeakerSound();
  SpeakerSound(SpeakerSound&&) noexcept;
  SpeakerSound& operator=(SpeakerSound&&) noexcept;

  // Turns the next wave.size() samples of the wave into as many samples of sound in `out`.
  void shape(std::span<const double> wave, std::span<float> out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace turfo
