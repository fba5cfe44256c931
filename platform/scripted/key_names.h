// SPDX-License-Identifier: GPL-2.0-or-later
// The names of keys that a key script may use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sound/key_script.h"

namespace turfo {

// The key a key script names (`space`, `enter`, `shift`, the cursor keys, one lowercase letter
// or digit); nothing for any other name.
std::optional<KeyStroke> keyNamed(std::string_view name);

// The names keyNamed accepts, for help and error texts.
std::string keyNameSummary();

}  // namespace turfo
