// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_sound.h"

#include "platform/live/pacing.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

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

// The audio libraries under SDL write their own diagnostics to standard error while a device
// is looked for (ALSA, eight lines when there is no sound card); the player says in its own
// line what came of it, so they are put aside meanwhile.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  const int saved_;
};

// The device, or why there is none.
Outcome<std::unique_ptr<AudioOutput>> openQuietly(float gain) {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return Failure{std::string("no audio device (") + SDL_GetError() + ")"};
  }
  if (std::string_view(SDL_GetCurrentAudioDriver()) == "dummy") {
    return Failure{"the dummy audio driver has no device"};
  }
  Outcome<std::unique_ptr<AudioOutput>> opened = AudioOutput::open(gain);
  if (!opened) return Failure{"no audio device (" + opened.reason() + ")"};
  return opened;
}

void sayWithoutSound(std::string_view why) {
  std::cerr << "turfomaximatic: " << why << "; playing without sound, paced by the system clock\n";
}

}  // namespace

std::unique_ptr<AudioOutput> openSound(float gain) {
  Outcome<std::unique_ptr<AudioOutput>> opened = openQuietly(gain);
  if (!opened) {
    sayWithoutSound(opened.reason());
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
