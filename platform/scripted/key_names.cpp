// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_names.h"

#include "support/pc_keys.h"

namespace turfo {

std::optional<KeyStroke> keyNamed(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const PcKeyInfo& key : kPcKeys) {
    if (key.scriptName != name) continue;
    const KeyPress press{static_cast<std::uint8_t>(key.character), key.code};
    return KeyStroke{press, key.modifier};
  }
  return std::nullopt;
}

std::string keyNameSummary() {
  std::string summary;
  for (const PcKeyInfo& key : kPcKeys) {
    if (key.scriptName.size() > 1) summary += std::string(key.scriptName) + ", ";
  }
  return summary + "or one lowercase letter or digit";
}

}  // namespace turfo
