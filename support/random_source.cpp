// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/random_source.h"

namespace turfo {

namespace {

constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kSeedMask = 0xFFFFFF;  // the seed is 24 bits wide
constexpr float kSeedRange = 16'777'216.0F;

}  // namespace

float RandomSource::nextRandom() {
  const std::uint64_t product = std::uint64_t{seed_} * kMultiplier + kIncrement;
  seed_ = static_cast<std::uint32_t>(product & kSeedMask);
  ++drawn_;
  // A 24-bit integer over 2^24 is exact in a float.
  return static_cast<float>(seed_) / kSeedRange;
}

}  // namespace turfo
