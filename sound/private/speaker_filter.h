// SPDX-License-Identifier: GPL-2.0-or-later
// The filter that makes the square wave sound like a small speaker.
#pragma once

namespace turfo {

// One second-order IIR section in transposed direct form II, in double precision.
class Biquad {
 public:
  static Biquad lowPass(double cutoffHz, double q, double sampleRate);
  static Biquad highPass(double cutoffHz, double q, double sampleRate);

  double process(double input);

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

  double process(double input);

 private:
  Biquad highPass_;
  Biquad lowPassA_;
  Biquad lowPassB_;
};

}  // namespace turfo
