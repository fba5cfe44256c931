#pragma once

#include <span>
#include <vector>

#include "platform/headless/scripted_host.h"
#include "sound/square_wave.h"

namespace turfo {

inline constexpr int kAudioSampleRate = 48'000;

// Hands one speaker change to the synthesiser.
void feedSynth(SquareWaveSynth& synth, const SoundEvent& event);

// The whole audio of a show that ended at `endUnit`: exactly firstSampleOfUnit(endUnit, rate)
// samples.
std::vector<float> renderAudio(std::span<const SoundEvent> events, Unit endUnit, int sampleRate);

}  // namespace turfo
