// SPDX-License-Identifier: GPL-2.0-or-later
// The filter that makes the square wave sound like a small speaker.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

namespace turfo {

// One second-order IIR section in transposed direct form II, in double precision.
class Biquad {
 public:
  static Biquad lowPass(double cutoffHz, double q, double sampleRate);
  static Biquad highPass(double cutoffHz, double q, double sampleRate);

  // One sample through the section; `settle` is given each new state value and returns the one
  // to keep.
  template <typename Settle>
  double process(double input, Settle settle) {
    const double output = b0_ * input + z1_;
    z1_ = settle(b1_ * input - a1_ * output + z2_);
    z2_ = settle(b2_ * input - a2_ * output);
    return output;
  }
  bool operator==(const Biquad&) const = default;

 private:
  Biquad(double b0, double b1, double b2, double a1, double a2)
      : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}

  double b0_, b1_, b2_, a1_, a2_;  // normalised so that a0 is 1
  double z1_ = 0.0, z2_ = 0.0;
};

// The response of a small speaker: the low end rolls off below about 100 Hz and the top end
// above about 5.5 kHz, steeply enough that the show's 16-19 kHz pause and noise tones come out
// some 35 dB quieter than its notes.
class SpeakerFilter {
 public:
  explicit SpeakerFilter(double sampleRate);

  // Filters consecutive samples, `in` to `out` (of the same size).
  void process(std::span<const double> in, std::span<double> out);

 private:
  struct Sections {
    Biquad highPass;
    Biquad lowPassA;
    Biquad lowPassB;
    bool operator==(const Sections&) const = default;
  };
  // An input the filter has settled on: one more sample of it leaves the state as it is, so
  // every further one gives `output` again.
  struct Settled {
    double input;
    double output;
  };

  template <typename Settle>
  static Sections run(Sections sections, std::span<const double> in, std::span<double> out,
                      Settle settle);
  // How many samples from the start of `in` repeat the settled input.
  std::size_t heldSamples(std::span<const double> in) const;
  std::optional<Settled> settledOn(double input) const;

  Sections sections_;
  std::optional<Settled> settled_ = Settled{0.0, 0.0};  // silence, at rest
};

}  // namespace turfo
