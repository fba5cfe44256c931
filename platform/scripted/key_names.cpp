// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_names.h"

#include <array>
#include <cstdint>

namespace turfo {

namespace {

struct NamedKey {
  std::string_view name;
  KeyStroke key;
};

constexpr std::array<NamedKey, 7> kNamedKeys = {{
    {"space", {{' ', 57}, false}},
    {"enter", {{13, 28}, false}},
    {"shift", {{0, 42}, true}},
    {"left", {{0, 75}, false}},
    {"right", {{0, 77}, false}},
    {"up", {{0, 72}, false}},
    {"down", {{0, 80}, false}},
}};

// Scan codes of the PC keyboard's letter and digit keys.
constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t kLetterRowStart[] = {16, 30, 44};
constexpr std::uint8_t kScanOfDigitOne = 2;
constexpr std::uint8_t kScanOfDigitZero = 11;

std::optional<std::uint8_t> scanCodeOf(char character) {
  if (character == '0') return kScanOfDigitZero;
  if (character >= '1' && character <= '9') {
    return static_cast<std::uint8_t>(kScanOfDigitOne + (character - '1'));
  }
  for (std::size_t row = 0; row < std::size(kLetterRows); ++row) {
    const std::size_t column = kLetterRows[row].find(character);
    if (column != std::string_view::npos) {
      return static_cast<std::uint8_t>(kLetterRowStart[row] + column);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> keyNamed(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  if (name.size() != 1) return std::nullopt;
  const std::optional<std::uint8_t> scanCode = scanCodeOf(name.front());
  if (!scanCode) return std::nullopt;
  return KeyStroke{{static_cast<std::uint8_t>(name.front()), *scanCode}, false};
}

std::string keyNameSummary() {
  std::string summary;
  for (const NamedKey& named : kNamedKeys) summary += std::string(named.name) + ", ";
  return summary + "or one lowercase letter or digit";
}

}  // namespace turfo
