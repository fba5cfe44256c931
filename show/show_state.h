// SPDX-License-Identifier: GPL-2.0-or-later
// The state one scene leaves for a later one.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "display/image_block.h"
#include "show/single.h"

namespace turfo {

// One name of the greetings scroller: the name with four trailing blanks, the text column it
// has scrolled to, and its row, kept as a single and converted where it is used.
struct Greeting {
  std::string name;
  Single column = 0;
  Single row = 0;
};

inline constexpr std::size_t kGreetingCount = 24;

// The variables that outlive the scene that sets them.
struct ShowState {
  std::array<Greeting, kGreetingCount> greetings;
  Single dayCounter = 0;
  Single grassHeight = 0;
  ImageBlock mowerImage = ImageBlock::withElements(2681);
};

}  // namespace turfo
