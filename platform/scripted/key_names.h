// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/key_buffer.h"
#include "support/time_units.h"

namespace turfo {

// A key as a script names it: a press that enters the key buffer, or a modifier alone,
// which only counts as a key-down.
struct ScriptKey {
  KeyPress press;
  bool modifierOnly = false;
  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

// A key press arriving at a unit of show time.
struct ScriptedKey {
  Unit unit = 0;
  ScriptKey key;
  friend bool operator==(const ScriptedKey&, const ScriptedKey&) = default;
};

using KeyScript = std::vector<ScriptedKey>;

// `space`, `enter`, `shift`, `left`, `right`, `up`, `down`, or one lowercase letter or digit;
// nothing for any other name.
std::optional<ScriptKey> keyNamed(std::string_view name);

// The names keyNamed accepts, for help and error texts.
std::string keyNameSummary();

}  // namespace turfo
