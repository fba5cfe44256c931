// SPDX-License-Identifier: GPL-2.0-or-later
// The show's random numbers.
#pragma once

#include <cstdint>

namespace turfo {

// The show's one random sequence: a fixed linear congruential generator that is never
// reseeded, so every run draws the same pictures.
class RandomSource {
 public:
  // The next value in [0, 1), exact as a float.
  float nextRandom();
  // How many values have been drawn so far.
  std::uint64_t drawn() const { return drawn_; }
  std::uint32_t seed() const { return seed_; }

 private:
  std::uint32_t seed_ = 0x050000;
  std::uint64_t drawn_ = 0;
};

}  // namespace turfo
