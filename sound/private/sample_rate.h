// SPDX-License-Identifier: GPL-2.0-or-later
// The sample rates the speaker's synthesis works at.
#pragma once

#include <stdexcept>
#include <string>

namespace turfo {

inline constexpr int kMinSampleRate = 8'000;
inline constexpr int kMaxSampleRate = 384'000;

// `rate` when the synthesis supports it; throws std::invalid_argument otherwise.
inline int checkedSampleRate(int rate) {
  if (rate < kMinSampleRate || rate > kMaxSampleRate) {
    throw std::invalid_argument("sample rate " + std::to_string(rate) +
                                " Hz is outside the supported " + std::to_string(kMinSampleRate) +
                                " to " + std::to_string(kMaxSampleRate) + " Hz");
  }
  return rate;
}

}  // namespace turfo
