// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>

#include "display/image_block.h"
#include "show/single.h"

namespace turfo {

inline constexpr int kGreetingSlots = 26;  // indices 0..25; names at 1..24

struct GreetingTable {
  std::array<std::string, kGreetingSlots> greetingName;
  std::array<Single, kGreetingSlots> greetingColumn{};
  std::array<Single, kGreetingSlots> greetingRow{};
};

// The variables that outlive the scene that sets them.
struct ShowState {
  GreetingTable greetings;
  Single dayCounter = 0;
  Single grassHeight = 0;
  ImageBlock mowerImage = ImageBlock::withElements(2681);
};

}  // namespace turfo
