// SPDX-License-Identifier: GPL-2.0-or-later
// The filter that makes the square wave sound like a small speaker.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
  // The longest cycle looked for.
  static constexpr std::size_t kLongestCycle = 64;
  // An input the filter has settled on: fed it sample after sample, the state goes round a
  // cycle of `length` states (1 for a state that no longer changes) back to `start`, giving
  // these outputs in turn; the filter is `phase` samples into it.
  struct Cycle {
    double input;
    Sections start;
    std::array<double, kLongestCycle> outputs;
    std::size_t length;
    std::size_t phase;
  };

  template <typename Settle>
  static Sections run(Sections sections, std::span<const double> in, std::span<double> out,
                      Settle settle);
  // How many samples from the start of `in` repeat the cycle's input.
  std::size_t heldSamples(std::span<const double> in) const;
  // Fills `out` with the cycle's next outputs.
  void holdCycle(std::span<double> out);
  // The state `phase` samples into the cycle.
  Sections stateInCycle() const;
  // The cycle the filter is in if `input` keeps coming, when it is one of at most kLongestCycle.
  std::optional<Cycle> cycleOn(double input) const;

  // How long the input has repeated one value, across pieces.
  struct Repeat {
    static constexpr std::int64_t kFirstLook = 4'096;  // about the high-pass's transient
    double input = 0.0;
    std::int64_t length = 0;
    std::int64_t nextLook = kFirstLook;
    // Counts the samples of `in`; whether a cycle is worth looking for now.
    bool extend(std::span<const double> in);
  };

  Sections sections_;
  std::optional<Cycle> cycle_;  // silence, at rest, at first
  Repeat repeat_;
};

}  // namespace turfo
