// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/private/band_limited_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace turfo {

namespace {

// Cutoff in cycles per sample: the Blackman-Harris window's transition band lies on both sides
// of it, so what it passes above half the sample rate folds back only above 15 kHz at 48 kHz.
constexpr double kCutoff = 0.44;
// Integration steps per table phase, so that integration error stays far below the table's.
constexpr int kSubsteps = 8;

double blackmanHarris(double x) {  // x from 0 to 1 across the window
  const double w = 2.0 * std::numbers::pi * x;
  return 0.35875 - 0.48829 * std::cos(w) + 0.14128 * std::cos(2.0 * w) -
         0.01168 * std::cos(3.0 * w);
}

// The windowed-sinc impulse at `t` samples from the step.
double kernel(double t, double halfWidth) {
  const double x = 2.0 * kCutoff * t;
  const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return sinc * blackmanHarris((t + halfWidth) / (2.0 * halfWidth));
}

// The integral of the impulse from -halfWidth to each point of a grid with `perSample` points
// per sample, normalised to rise from 0 to 1.
std::vector<double> integratedKernel(int halfWidth, int perSample) {
  const int points = 2 * halfWidth * perSample + 1;
  const double step = 1.0 / (perSample * kSubsteps);
  std::vector<double> integral(static_cast<std::size_t>(points), 0.0);
  double sum = 0.0;
  double previous = kernel(-halfWidth, halfWidth);
  for (int i = 1; i < points; ++i) {
    for (int s = 1; s <= kSubsteps; ++s) {
      const double t = -halfWidth + step * ((i - 1) * kSubsteps + s);
      const double value = kernel(t, halfWidth);
      sum += 0.5 * step * (previous + value);
      previous = value;
    }
    integral[static_cast<std::size_t>(i)] = sum;
  }
  for (double& value : integral) value /= sum;
  return integral;
}

}  // namespace

const BandLimitedStep& BandLimitedStep::table() {
  static const BandLimitedStep shared;
  return shared;
}

BandLimitedStep::BandLimitedStep() : rows_(static_cast<std::size_t>((kPhases + 1) * kWidth)) {
  const std::vector<double> integral = integratedKernel(kHalfWidth, kPhases);
  for (int phase = 0; phase <= kPhases; ++phase) {
    for (int tap = 0; tap < kWidth; ++tap) {
      const int sample = tap + 1 - kHalfWidth;
      // Sample `sample` lies (sample - phase / kPhases) samples after the step.
      const int index = (sample + kHalfWidth) * kPhases - phase;
      const double ideal = sample >= 1 ? 1.0 : 0.0;
      rows_[static_cast<std::size_t>(phase * kWidth + tap)] =
          integral[static_cast<std::size_t>(index)] - ideal;
    }
  }
}

void BandLimitedStep::addResiduals(double fraction, double height,
                                   std::span<double, kWidth> samples) const {
  const double position = fraction * kPhases;
  const int phase = std::min(static_cast<int>(position), kPhases - 1);
  const double weight = position - phase;
  const double* lower = &rows_[static_cast<std::size_t>(phase * kWidth)];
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
