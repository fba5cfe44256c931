// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_sound.h"

#include "platform/live/pacing.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

namespace turfo {

namespace {

// Show time runs this far ahead of what is heard (17 units, under 30 ms): enough for the sound
// device's next buffer and for the show's longest burst of drawing, short enough to answer keys
// at once.
constexpr double kLeadSeconds = 0.029;
// What the show thread may fall behind by, beyond the device's two buffers, without a gap.
constexpr double kLeadMarginSeconds = 0.008;

void sayWithoutSound(std::string_view why) {
  std::cerr << "turfomaximatic: " << why << "; playing without sound, paced by the system clock\n";
}

}  // namespace

std::unique_ptr<AudioOutput> openSound(float gain) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sayWithoutSound(std::string("no audio device (") + SDL_GetError() + ")");
    return nullptr;
  }
  if (std::string_view(SDL_GetCurrentAudioDriver()) == "dummy") {
    sayWithoutSound("the dummy audio driver has no device");
    return nullptr;
  }
  Outcome<std::unique_ptr<AudioOutput>> opened = AudioOutput::open(gain);
  if (!opened) {
    sayWithoutSound("no audio device (" + opened.reason() + ")");
    return nullptr;
  }
  return std::move(*opened);
}

// The device's next buffer must be complete while the one before it still plays.
Unit leadFor(const AudioOutput* audio) {
  if (!audio) return leadInUnits(kLeadSeconds);
  const double buffers =
      (2.0 * audio->bufferFrames() + SquareWaveSynth::kLookaheadSamples) / audio->sampleRate();
  return leadInUnits(std::max(kLeadSeconds, buffers + kLeadMarginSeconds));
}

}  // namespace turfo
