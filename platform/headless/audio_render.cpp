// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/audio_render.h"

#include "platform/headless/wav_writer.h"
#include "sound/square_wave.h"

namespace turfo {

// Gives the synth every event before the first sample is drawn, then lets the WAV writer pull the
// sound piece by piece from that one synth.
void writeShowWav(OutputFile& file, std::span<const SoundEvent> events, Unit endUnit,
                  int sampleRate) {
  SquareWaveSynth synth(sampleRate);
  for (const SoundEvent& event : events) synth.apply(event);
  writeWav(file, firstSampleOfUnit(endUnit, sampleRate), sampleRate,
           [&](std::span<float> piece) { synth.render(piece); });
}

}  // namespace turfo
