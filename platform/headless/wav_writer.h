// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace turfo {

// Writes 16-bit mono PCM WAV data. Throws std::runtime_error with a clear message on I/O
// failure.
void writeWav(const std::string& path, std::span<const float> samples, int sampleRate);

}  // namespace turfo
