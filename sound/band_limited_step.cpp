// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/private/band_limited_step.h"

#include <algorithm>

namespace turfo {

void BandLimitedStep::addResiduals(double fraction, double height,
                                   std::span<double, kWidth> samples) {
  const double position = fraction * kPhases;
  const int phase = std::min(static_cast<int>(position), kPhases - 1);
  const double weight = position - phase;
  const double* lower = &kRows[static_cast<std::size_t>(phase * kWidth)];
  const double* upper = lower + kWidth;
  // Two loops through a local array, which nothing else can point into: each one then runs
  // on whole vectors.
  std::array<double, kWidth> residuals;
  for (std::size_t tap = 0; tap < kWidth; ++tap) {
    residuals[tap] = lower[tap] + weight * (upper[tap] - lower[tap]);
  }
  for (std::size_t tap = 0; tap < kWidth; ++tap) samples[tap] += height * residuals[tap];
}

}  // namespace turfo
