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

// The same value, zero's sign included.
bool sameValue(double a, double b) {
  return a == b && std::signbit(a) == std::signbit(b);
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
                Biquad::lowPass(lowPassCutoff(sampleRate), kFourthOrderQB, sampleRate)},
      cycle_(Cycle{0.0, sections_, {}, 1, 0}) {}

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
  if (held > 0) holdCycle(out.first(held));
  if (held == in.size()) return;
  if (cycle_) sections_ = stateInCycle();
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
  cycle_ = repeat_.extend(in) ? cycleOn(in.back()) : std::nullopt;
}

std::size_t SpeakerFilter::heldSamples(std::span<const double> in) const {
  if (!cycle_) return 0;
  const auto same = [input = cycle_->input](double sample) { return sameValue(sample, input); };
  return static_cast<std::size_t>(std::find_if_not(in.begin(), in.end(), same) - in.begin());
}

void SpeakerFilter::holdCycle(std::span<double> out) {
  Cycle& cycle = *cycle_;
  if (cycle.length == 1) {  // a state that no longer changes
    std::fill(out.begin(), out.end(), cycle.outputs[0]);
    return;
  }
  for (std::size_t done = 0; done < out.size();) {
    // From the phase to the cycle's end, or as much of it as is asked.
    const std::size_t count = std::min(cycle.length - cycle.phase, out.size() - done);
    std::copy_n(cycle.outputs.begin() + static_cast<std::ptrdiff_t>(cycle.phase), count,
                out.begin() + static_cast<std::ptrdiff_t>(done));
    done += count;
    cycle.phase = (cycle.phase + count) % cycle.length;
  }
}

SpeakerFilter::Sections SpeakerFilter::stateInCycle() const {
  std::array<double, kLongestCycle> input{};
  input.fill(cycle_->input);
  std::array<double, kLongestCycle> ignored{};
  return run(cycle_->start, std::span(input).first(cycle_->phase),
             std::span(ignored).first(cycle_->phase), flushed);
}

std::optional<SpeakerFilter::Cycle> SpeakerFilter::cycleOn(double input) const {
  Cycle cycle{input, sections_, {}, 0, 0};
  Sections state = sections_;
  for (std::size_t step = 0; step < kLongestCycle; ++step) {
    state = run(state, std::span(&input, 1), std::span(cycle.outputs).subspan(step, 1), flushed);
    if (state == sections_) {
      cycle.length = step + 1;
      return cycle;
    }
  }
  return std::nullopt;
}

// A cycle is looked for each time the repeat's length doubles, from kFirstLook on: a long
// repeat is held soon after its transient has died away, for a few looks in all.
bool SpeakerFilter::Repeat::extend(std::span<const double> in) {
  const double last = in.back();
  const auto differs = [last](double sample) { return !sameValue(sample, last); };
  const auto run =
      static_cast<std::int64_t>(std::find_if(in.rbegin(), in.rend(), differs) - in.rbegin());
  if (run == static_cast<std::int64_t>(in.size()) && sameValue(input, last)) {
    length += run;
  } else {
    input = last;
    length = run;
    nextLook = kFirstLook;
  }
  if (length < nextLook) return false;
  nextLook = 2 * length;
  return true;
}

}  // namespace turfo
