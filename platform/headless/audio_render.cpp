#include "platform/headless/audio_render.h"

namespace turfo {

void feedSynth(SquareWaveSynth& synth, const SoundEvent& event) {
  if (event.started) {
    synth.start(event.unit, *event.started);
  } else {
    synth.stop(event.unit);
  }
}

std::vector<float> renderAudio(std::span<const SoundEvent> events, Unit endUnit, int sampleRate) {
  SquareWaveSynth synth(sampleRate);
  for (const SoundEvent& event : events) feedSynth(synth, event);
  std::vector<float> samples(static_cast<std::size_t>(firstSampleOfUnit(endUnit, sampleRate)));
  synth.render(samples);
  return samples;
}

}  // namespace turfo
