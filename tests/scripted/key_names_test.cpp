// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/pc_keys.h"

namespace turfo {
namespace {

// Checks keyNamed, which turns a script's key name into a character, a scan code and a modifier
// flag. A few keys are checked against literal values, and the whole of kPcKeys against its own
// entries, so an error in the table itself can still show up in the literals. The rest covers
// distinct letter codes and refused names.
TEST(KeyNames, NamesGiveTheirCharacterAndScanCode) {
  struct Case {
    std::string_view name;
    KeyStroke key;
  };
  // Each key reads as character, scan code, then whether it is a modifier alone; the arrows have
  // character 0.
  const Case cases[] = {
      {"space", {{32, 57}, false}}, {"enter", {{13, 28}, false}}, {"left", {{0, 75}, false}},
      {"right", {{0, 77}, false}},  {"up", {{0, 72}, false}},     {"down", {{0, 80}, false}},
      {"a", {{'a', 30}, false}},    {"q", {{'q', 16}, false}},    {"p", {{'p', 25}, false}},
      {"z", {{'z', 44}, false}},    {"m", {{'m', 50}, false}},    {"1", {{'1', 2}, false}},
      {"9", {{'9', 10}, false}},    {"0", {{'0', 11}, false}},
  };
  for (const Case& c : cases) {
    const std::optional<KeyStroke> key = keyNamed(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
}

TEST(KeyNames, ShiftIsAModifierAlone) {
  const std::optional<KeyStroke> shift = keyNamed("shift");
  ASSERT_TRUE(shift);
  EXPECT_TRUE(shift->modifierOnly);
  EXPECT_EQ(shift->press.character, 0);
}

TEST(KeyNames, EveryLetterHasItsOwnScanCode) {
  std::set<int> codes;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::optional<KeyStroke> key = keyNamed(std::string(1, letter));
    ASSERT_TRUE(key) << letter;
    codes.insert(key->press.keyCode);
  }
  // A set drops duplicates, so two letters sharing a code would leave fewer than 26.
  EXPECT_EQ(codes.size(), 26U);
}

TEST(KeyNames, EveryNameInTheKeyboardTableGivesItsOwnKey) {
  for (const PcKeyInfo& key : kPcKeys) {
    // Keys without a script name cannot be asked for by keyNamed.
    if (key.scriptName.empty()) continue;
    const std::optional<KeyStroke> named = keyNamed(key.scriptName);
    ASSERT_TRUE(named) << key.scriptName;
    EXPECT_EQ(named->press.keyCode, key.code) << key.scriptName;
    EXPECT_EQ(named->press.character, static_cast<std::uint8_t>(key.character)) << key.scriptName;
    EXPECT_EQ(named->modifierOnly, key.modifier) << key.scriptName;
  }
}

TEST(KeyNames, RefusesOtherNames) {
  // Names match exactly: no capitals, no spaces around them, no synonyms.
  for (const std::string_view name :
       {"", "A", "Space", "SPACE", " ", "ab", "spacebar", "-", "Z", "return", "shift ", "é"}) {
    EXPECT_FALSE(keyNamed(name)) << "'" << name << "'";
  }
}

}  // namespace
}  // namespace turfo
