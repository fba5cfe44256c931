// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/private/speaker_filter.h"

#include <algorithm>
#include <array>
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
struct Prewarped {
  double cosine;
  double alpha;
};

Prewarped prewarp(double cutoffHz, double q, double sampleRate) {
  const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
  return {std::cos(w0), std::sin(w0) / (2.0 * q)};
}

// At low sample rates the cutoff moves down, to stay clear of half the rate.
double lowPassCutoff(double sampleRate) {
  return std::min(kLowPassHz, 0.4 * sampleRate);
}

// State this small is flushed to zero, so that silence settles to exact zeros instead of
// lingering in denormals.
constexpr double kFlushBelow = 1e-15;
bool isFlushed(double value) {
  return std::abs(value) < kFlushBelow;
}
double flushed(double value) {
  return isFlushed(value) ? 0.0 : value;
}

// Out of line and cold, so that noting a flush stays a branch the processor predicts instead of
// work on every sample.
[[gnu::cold, gnu::noinline]] void note(bool& flag) {
  flag = true;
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

SpeakerFilter::SpeakerFilter(double sampleRate)
    : sections_{Biquad::highPass(kHighPassHz, kButterworthQ, sampleRate),
                Biquad::lowPass(lowPassCutoff(sampleRate), kFourthOrderQA, sampleRate),
                Biquad::lowPass(lowPassCutoff(sampleRate), kFourthOrderQB, sampleRate)} {}

// Taken and returned by value, so that the sections' state stays in registers through the loop.
template <typename Settle>
SpeakerFilter::Sections SpeakerFilter::run(Sections sections, std::span<const double> in,
                                           std::span<double> out, Settle settle) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double high = sections.highPass.process(in[i], settle);
    out[i] = sections.lowPassB.process(sections.lowPassA.process(high, settle), settle);
  }
  return sections;
}

void SpeakerFilter::process(std::span<const double> in, std::span<double> out) {
  const std::size_t held = heldSamples(in);
  std::fill_n(out.begin(), held, held == 0 ? 0.0 : settled_->output);
  if (held == in.size()) return;
  in = in.subspan(held);
  out = out.subspan(held);
  // While sound plays, no state comes near the flush: a pass that only notes whether one did
  // gives the same samples, and keeps the test off the chain from one sample to the next.
  bool flushMatters = false;
  const Sections unflushed = run(sections_, in, out, [&flushMatters](double value) {
    if (isFlushed(value)) [[unlikely]] {
      note(flushMatters);
    }
    return value;
  });
  sections_ = !flushMatters ? unflushed : run(sections_, in, out, flushed);
  settled_ = settledOn(in.back());
}

std::size_t SpeakerFilter::heldSamples(std::span<const double> in) const {
  if (!settled_) return 0;
  // The same value, zero's sign included.
  const auto same = [input = settled_->input](double sample) {
    return sample == input && std::signbit(sample) == std::signbit(input);
  };
  return static_cast<std::size_t>(std::find_if_not(in.begin(), in.end(), same) - in.begin());
}

std::optional<SpeakerFilter::Settled> SpeakerFilter::settledOn(double input) const {
  std::array<double, 1> output{};
  const Sections next = run(sections_, std::span(&input, 1), output, flushed);
  if (!(next == sections_)) return std::nullopt;
  return Settled{input, output[0]};
}

}  // namespace turfo
