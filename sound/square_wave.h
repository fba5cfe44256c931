// SPDX-License-Identifier: GPL-2.0-or-later
// The square-wave synthesis that turns speaker changes into audio samples.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound/sound_event.h"
#include "sound/speaker_sound.h"
#include "sound/speaker_wave.h"
#include "sound/tone_entry.h"
#include "support/time_units.h"

namespace turfo {

// Turns the speaker's entries into audio the same way for every host: SpeakerWave's square
// wave through SpeakerSound, a piece at a time. The wave's rules for events and look-ahead
// hold here too.
class SquareWaveSynth {
 public:
  explicit SquareWaveSynth(int sampleRate, std::int64_t firstSample = 0)
      : wave_(sampleRate, firstSample), sound_(sampleRate) {}

  static constexpr int kLookaheadSamples = SpeakerWave::kLookaheadSamples;

  void start(Unit unit, const ToneEntry& entry) { wave_.start(unit, entry); }
  void stop(Unit unit) { wave_.stop(unit); }
  void apply(const SoundEvent& event) { wave_.apply(event); }

  // Renders the next out.size() samples, continuing from the previous call.
  void render(std::span<float> out);
  std::int64_t renderedSamples() const { return wave_.renderedSamples(); }
  int sampleRate() const { return wave_.sampleRate(); }

 private:
  SpeakerWave wave_;
  SpeakerSound sound_;
  std::array<double, 256> piece_{};
};

}  // namespace turfo
