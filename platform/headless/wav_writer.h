// SPDX-License-Identifier: GPL-2.0-or-later
// WAV files of 16-bit PCM.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/files/output_file.h"

namespace turfo {

// A sample as 16-bit PCM: clipped to full scale and rounded to the nearest step; NaN is
// silence. Inline, so that whole blocks of samples convert without a call per sample.
inline std::int16_t pcmSample(float sample) {
  constexpr double kFullScale = 32'767.0;
  const double value = std::isnan(sample) ? 0.0 : sample;
  const double scaled = std::min(std::max(value, -1.0), 1.0) * kFullScale;
  // Halves away from zero, as lround, without its call: the product and the added half are
  // exact in a double.
  return static_cast<std::int16_t>(scaled + std::copysign(0.5, scaled));
}

// Writes a 16-bit mono PCM WAV file as its samples come, so that the sound is never held
// whole. The header needs the sample count: given at the start, or, on a regular file only,
// written in place once the last sample is in. Throws std::invalid_argument for a rate that is
// not positive or a count that no WAV file can hold, std::runtime_error on I/O failure.
class WavWriter {
 public:
  WavWriter(OutputFile& file, int sampleRate, std::optional<std::int64_t> sampleCount);

  void add(std::span<const float> samples);
  // Completes the header; the samples added must be as many as a count given at the start.
  void finish();

 private:
  OutputFile& file_;
  int sampleRate_;
  std::optional<std::int64_t> sampleCount_;
  std::int64_t added_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace turfo
