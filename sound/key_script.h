// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of a scripted run and the units at which they arrive.
#pragma once

#include <vector>

#include "support/key_buffer.h"
#include "support/time_units.h"

namespace turfo {

// A key as a script names it: a press that enters the key buffer, or a modifier alone,
// which only counts as a key-down.
struct KeyStroke {
  KeyPress press;
  bool modifierOnly = false;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// A key stroke arriving at a unit of show time.
struct ScriptedKey {
  Unit unit = 0;
  KeyStroke key;
  friend bool operator==(const ScriptedKey&, const ScriptedKey&) = default;
};

// The keys of one run, in any order.
using KeyScript = std::vector<ScriptedKey>;

}  // namespace turfo
