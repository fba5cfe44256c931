// SPDX-License-Identifier: GPL-2.0-or-later
// WAV files of 16-bit PCM.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/files/output_file.h"

namespace turfo {

// A sample as 16-bit PCM: clipped to full scale and rounded to the nearest step; NaN is
// silence.
std::int16_t pcmSample(float sample);

// Fills its span with the next samples of the sound.
using SampleSource = std::function<void(std::span<float>)>;

// Writes `sampleCount` samples from `source` to `file` as 16-bit mono PCM WAV, a piece at a
// time so that the sound is never held whole. Throws std::invalid_argument for a rate that is
// not positive or a count that no WAV file can hold, std::runtime_error on I/O failure.
void writeWav(OutputFile& file, std::int64_t sampleCount, int sampleRate,
              const SampleSource& source);

}  // namespace turfo
