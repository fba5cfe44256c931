// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/speaker_sound.h"

#include <algorithm>
#include <array>

#include "sound/private/sample_rate.h"
#include "sound/private/speaker_filter.h"

namespace turfo {

namespace {

// Brings the filtered square wave of a 1 kHz tone to a peak of -12 dBFS.
constexpr double kOutputGain = 0.181;
constexpr std::size_t kPiece = 256;

}  // namespace

// The filter's state carries over from one shape call to the next, so a wave may be cut into calls
// anywhere. The rate is checked before the filter is built from it.
struct SpeakerSound::State {
  explicit State(int rate) : filter(checkedSampleRate(rate)) {}

  SpeakerFilter filter;
  std::array<double, kPiece> filtered{};
};

SpeakerSound::SpeakerSound(int sampleRate) : state_(std::make_unique<State>(sampleRate)) {}
// Defaulted here, where State is complete: unique_ptr needs the whole type to delete it.
SpeakerSound::~SpeakerSound() = default;
SpeakerSound::SpeakerSound(SpeakerSound&&) noexcept = default;
SpeakerSound& SpeakerSound::operator=(SpeakerSound&&) noexcept = default;

void SpeakerSound::shape(std::span<const double> wave, std::span<float> out) {
  // 600 samples pass through as pieces of 256, 256 and 88. `out` must be at least as long as
  // `wave`.
  for (std::size_t done = 0; done < wave.size(); done += kPiece) {
    const std::size_t count = std::min(kPiece, wave.size() - done);
    const std::span filtered = std::span(state_->filtered).first(count);
    state_->filter.process(wave.subspan(done, count), filtered);
    std::transform(filtered.begin(), filtered.end(),
                   out.begin() + static_cast<std::ptrdiff_t>(done),
                   [](double sample) { return static_cast<float>(kOutputGain * sample); });
  }
}

}  // namespace turfo
