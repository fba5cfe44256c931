// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/private/speaker_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace turfo {

namespace {

constexpr double kHighPassHz = 100.0;
constexpr double kLowPassHz = 5'500.0;
constexpr double kButterworthQ = 0.70710678118654752;
// The two sections of a fourth-order Butterworth low-pass.
constexpr double kFourthOrderQA = 0.54119610014619698;
constexpr double kFourthOrderQB = 1.30656296487637653;
// State this small is flushed to zero, so that silence settles to exact zeros instead of
// lingering in denormals.
constexpr double kFlushBelow = 1e-15;

struct Prewarped {
  double cosine;
  double alpha;
};

Prewarped prewarp(double cutoffHz, double q, double sampleRate) {
  const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
  return {std::cos(w0), std::sin(w0) / (2.0 * q)};
}

double flushed(double value) {
  return std::abs(value) < kFlushBelow ? 0.0 : value;
}

// At low sample rates the cutoff moves down, to stay clear of half the rate.
double lowPassCutoff(double sampleRate) {
  return std::min(kLowPassHz, 0.4 * sampleRate);
}

}  // namespace

Biquad Biquad::lowPass(double cutoffHz, double q, double sampleRate) {
  const auto [c, alpha] = prewarp(cutoffHz, q, sampleRate);
  const double a0 = 1.0 + alpha;
  const double b = (1.0 - c) / 2.0 / a0;
  return Biquad(b, 2.0 * b, b, -2.0 * c / a0, (1.0 - alpha) / a0);
}

Biquad Biquad::highPass(double cutoffHz, double q, double sampleRate) {
  const auto [c, alpha] = prewarp(cutoffHz, q, sampleRate);
  const double a0 = 1.0 + alpha;
  const double b = (1.0 + c) / 2.0 / a0;
  return Biquad(b, -2.0 * b, b, -2.0 * c / a0, (1.0 - alpha) / a0);
}

double Biquad::process(double input) {
  const double output = b0_ * input + z1_;
  z1_ = flushed(b1_ * input - a1_ * output + z2_);
  z2_ = flushed(b2_ * input - a2_ * output);
  return output;
}

SpeakerFilter::SpeakerFilter(double sampleRate)
    : highPass_(Biquad::highPass(kHighPassHz, kButterworthQ, sampleRate)),
      lowPassA_(Biquad::lowPass(lowPassCutoff(sampleRate), kFourthOrderQA, sampleRate)),
      lowPassB_(Biquad::lowPass(lowPassCutoff(sampleRate), kFourthOrderQB, sampleRate)) {}

double SpeakerFilter::process(double input) {
  return lowPassB_.process(lowPassA_.process(highPass_.process(input)));
}

}  // namespace turfo
