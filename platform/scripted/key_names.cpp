// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_names.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/pc_keys.h"

namespace turfo {

namespace {

// The keys scripts name, indexed so that a script of many keys finds each one without comparing
// it against every name: a one-character name by its character, the few longer ones by their
// characters packed into one number. Where two keys share a name the first wins. The index holds
// each key as keyNamed gives it, as copying it whole is quicker than building it anew for every
// line.
struct PackedName {
  std::size_t size = 0;
  std::uint64_t characters = 0;
  friend bool operator==(const PackedName&, const PackedName&) = default;
};

// No longer name is packed, and none names a key.
constexpr std::size_t kLongestName = sizeof(PackedName::characters);

constexpr PackedName packed(std::string_view name) {
  PackedName result{name.size(), 0};
  for (const char c : name) {
    result.characters = result.characters << 8 | static_cast<unsigned char>(c);
  }
  return result;
}

constexpr bool everyNameFits() {
  for (const PcKeyInfo& key : kPcKeys) {
    if (key.scriptName.size() > kLongestName) return false;
  }
  return true;
}
static_assert(everyNameFits(), "every key name packs into one number");

struct NameIndex {
  std::array<std::optional<KeyStroke>, 256> byCharacter{};
  std::vector<std::pair<PackedName, std::optional<KeyStroke>>> longer;
};

constexpr KeyStroke strokeOf(const PcKeyInfo& key) {
  return KeyStroke{KeyPress{static_cast<std::uint8_t>(key.character), key.code}, key.modifier};
}

const NameIndex& nameIndex() {
  static const NameIndex index = [] {
    NameIndex built;
    for (const PcKeyInfo& key : kPcKeys) {
      if (key.scriptName.size() > 1) {
        built.longer.emplace_back(packed(key.scriptName), strokeOf(key));
      }
      if (key.scriptName.size() != 1) continue;
      std::optional<KeyStroke>& slot =
          built.byCharacter[static_cast<unsigned char>(key.scriptName[0])];
      if (!slot) slot = strokeOf(key);
    }
    return built;
  }();
  return index;
}

}  // namespace

std::optional<KeyStroke> keyNamed(std::string_view name) {
  const NameIndex& index = nameIndex();
  if (name.size() == 1) return index.byCharacter[static_cast<unsigned char>(name[0])];
  if (name.size() > kLongestName) return std::nullopt;
  const PackedName wanted = packed(name);
  for (const auto& [scriptName, stroke] : index.longer) {
    if (scriptName == wanted) return stroke;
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
