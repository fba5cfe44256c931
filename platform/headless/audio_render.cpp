// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/audio_render.h"

#include "sound/square_wave.h"

namespace turfo {

std::vector<float> renderAudio(std::span<const SoundEvent> events, Unit endUnit, int sampleRate) {
  SquareWaveSynth synth(sampleRate);
  for (const SoundEvent& event : events) synth.apply(event);
  std::vector<float> samples(static_cast<std::size_t>(firstSampleOfUnit(endUnit, sampleRate)));
  synth.render(samples);
  return samples;
}

}  // namespace turfo
