// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_names.h"

#include <array>
#include <vector>

#include "support/pc_keys.h"

namespace turfo {

namespace {

// The keys scripts name, indexed so that a script of many keys finds each one without comparing
// it against every name: a one-character name by its character, the few longer ones by their
// length and first character before the whole name. Where two keys share a name the first wins.
struct NameIndex {
  std::array<const PcKeyInfo*, 256> byCharacter{};
  std::vector<const PcKeyInfo*> longer;
};

const NameIndex& nameIndex() {
  static const NameIndex index = [] {
    NameIndex built;
    for (const PcKeyInfo& key : kPcKeys) {
      if (key.scriptName.size() > 1) built.longer.push_back(&key);
      if (key.scriptName.size() != 1) continue;
      const PcKeyInfo*& slot = built.byCharacter[static_cast<unsigned char>(key.scriptName[0])];
      if (slot == nullptr) slot = &key;
    }
    return built;
  }();
  return index;
}

const PcKeyInfo* keyInfoNamed(std::string_view name) {
  const NameIndex& index = nameIndex();
  if (name.size() == 1) return index.byCharacter[static_cast<unsigned char>(name[0])];
  for (const PcKeyInfo* key : index.longer) {
    if (key->scriptName.size() == name.size() && key->scriptName[0] == name[0] &&
        key->scriptName == name) {
      return key;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<KeyStroke> keyNamed(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const PcKeyInfo* key = keyInfoNamed(name);
  if (key == nullptr) return std::nullopt;
  const KeyPress press{static_cast<std::uint8_t>(key->character), key->code};
  return KeyStroke{press, key->modifier};
}

std::string keyNameSummary() {
  std::string summary;
  for (const PcKeyInfo& key : kPcKeys) {
    if (key.scriptName.size() > 1) summary += std::string(key.scriptName) + ", ";
  }
  return summary + "or one lowercase letter or digit";
}

}  // namespace turfo
