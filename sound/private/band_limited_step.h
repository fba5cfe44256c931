// SPDX-License-Identifier: GPL-2.0-or-later
// The band-limited step that keeps the synthesised square wave from aliasing.
#pragma once

#include <span>
#include <vector>

namespace turfo {

// The difference between a band-limited unit step and an ideal one, tabulated for sub-sample
// step positions. A step lies between sample 0 and sample 1, at `fraction` (0 to 1) past
// sample 0; the ideal step changes level from sample 1 on. Adding residuals() to the
// 2 * kHalfWidth samples around it, from sample 1 - kHalfWidth to sample kHalfWidth, turns the
// ideal step into one with (almost) nothing above the cutoff, so a square wave built from such
// steps does not alias.
class BandLimitedStep {
 public:
  static constexpr int kHalfWidth = 16;
  static constexpr int kWidth = 2 * kHalfWidth;

  // The one shared table, built on first use.
  static const BandLimitedStep& table();

  // Adds the residuals of a step of `height` to samples 1 - kHalfWidth to kHalfWidth, given
  // in that order.
  void addResiduals(double fraction, double height, std::span<double, kWidth> samples) const;

 private:
  BandLimitedStep();

  static constexpr int kPhases = 512;  // table rows per sample; rows in between are interpolated
  std::vector<double> rows_;           // (kPhases + 1) rows of kWidth values
};

}  // namespace turfo
