// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace turfo {
namespace {

// Checks how browser key events become PC key presses, which of them toggle fullscreen, and
// whether the table of key places can be searched both ways. The key presses run as a
// parameterized suite: each KeyCase pairs a browser event with the press expected from
// keyPressFor. The other two tests call their functions directly and share no state with it.
struct KeyCase {
  const char* name;
  BrowserKey key;
  // nullopt means the event gives no key press at all, unlike KeyPress{0, code}, which is a press
  // without a character.
  std::optional<KeyPress> press;
  // GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
  // of a dump of the struct's bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class BrowserKeyPress : public ::testing::TestWithParam<KeyCase> {};

// The same characters and codes as the live player's keyboard gives for the same keys.
TEST_P(BrowserKeyPress, GivesTheCharacterAndCodeOfAPcKeyboard) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(keyPressFor(c.key), c.press);
}

// The code follows the key's place and the character follows the text it produced: KeyQ giving "a"
// on another layout is {'a', 16}, while KeyA is {'a', 30}. Control turns a letter into its control
// character, so "c" (99) becomes 99 & 31 = 3. Text outside ASCII, such as the two-byte accented
// letter, leaves character 0 but keeps the code. The case names become test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyPress,
    ::testing::Values(KeyCase{"space", {"Space", " "}, KeyPress{32, 57}},
                      KeyCase{"enter", {"Enter", "Enter"}, KeyPress{13, 28}},
                      KeyCase{"keypad_enter", {"NumpadEnter", "Enter"}, KeyPress{13, 28}},
                      KeyCase{"letter", {"KeyA", "a"}, KeyPress{'a', 30}},
                      KeyCase{"shifted_letter", {"KeyA", "A"}, KeyPress{'A', 30}},
                      KeyCase{"control_letter", {"KeyC", "c", true}, KeyPress{3, 46}},
                      KeyCase{"layout_letter", {"KeyQ", "a"}, KeyPress{'a', 16}},
                      KeyCase{"digit", {"Digit0", "0"}, KeyPress{'0', 11}},
                      KeyCase{"shifted_digit", {"Digit1", "!"}, KeyPress{'!', 2}},
                      KeyCase{"shifted_slash", {"Slash", "?"}, KeyPress{'?', 53}},
                      KeyCase{"escape", {"Escape", "Escape"}, KeyPress{27, 1}},
                      KeyCase{"backspace", {"Backspace", "Backspace"}, KeyPress{8, 14}},
                      KeyCase{"tab", {"Tab", "Tab"}, KeyPress{9, 15}},
                      KeyCase{"left", {"ArrowLeft", "ArrowLeft"}, KeyPress{0, 75}},
                      KeyCase{"right", {"ArrowRight", "ArrowRight"}, KeyPress{0, 77}},
                      KeyCase{"up", {"ArrowUp", "ArrowUp"}, KeyPress{0, 72}},
                      KeyCase{"down", {"ArrowDown", "ArrowDown"}, KeyPress{0, 80}},
                      KeyCase{"f1", {"F1", "F1"}, KeyPress{0, 59}},
                      KeyCase{"f12", {"F12", "F12"}, KeyPress{0, 134}},
                      KeyCase{"keypad_digit", {"Numpad7", "7"}, KeyPress{'7', 71}},
                      KeyCase{"keypad_without_num_lock", {"Numpad7", "Home"}, KeyPress{0, 71}},
                      KeyCase{"keypad_star", {"NumpadMultiply", "*"}, KeyPress{'*', 55}},
                      KeyCase{"accented_letter", {"Digit2", "\xC3\xA9"}, KeyPress{0, 3}},
                      KeyCase{"dead_key", {"BracketLeft", "Dead"}, KeyPress{0, 26}},
                      KeyCase{"shift_alone", {"ShiftLeft", "Shift"}, std::nullopt},
                      KeyCase{"control_alone", {"ControlRight", "Control", true}, std::nullopt},
                      KeyCase{"caps_lock", {"CapsLock", "CapsLock"}, std::nullopt},
                      KeyCase{"unknown_key", {"LaunchMail", "LaunchMail"}, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& test) { return std::string(test.param.name); });

TEST(BrowserKeys, F11AndAltEnterToggleFullscreen) {
  EXPECT_TRUE(togglesFullscreen({"F11", "F11"}));
  EXPECT_TRUE(togglesFullscreen({"Enter", "Enter", false, true}));
  EXPECT_TRUE(togglesFullscreen({"NumpadEnter", "Enter", false, true}));
  EXPECT_FALSE(togglesFullscreen({"Enter", "Enter"}));
  EXPECT_FALSE(togglesFullscreen({"F10", "F10"}));
  // Alt alone is not enough; it has to come with one of the two Enter keys.
  EXPECT_FALSE(togglesFullscreen({"KeyF", "f", false, true}));
}

// The page names a key it hands the show by its place, found from the PC key: the place must be
// one that finds that key again.
TEST(BrowserKeys, EveryPlaceOfAPcKeyLeadsBackToIt) {
  for (const HostKeyName<std::string_view>& place : browserKeyPlaces()) {
    const std::optional<std::string_view> code = browserCodeOf(place.key);
    // Stops the test here if a place has no way back, since the next line dereferences the
    // optional.
    ASSERT_TRUE(code.has_value()) << place.host;
    // Compares PC keys rather than browser names, so several places may share one key as long as
    // the name returned leads to that same key.
    EXPECT_EQ(pcKeyAt(*code), place.key) << place.host << " -> " << *code;
  }
  EXPECT_EQ(browserCodeOf(PcKey::LeftMeta), "MetaLeft");
  EXPECT_EQ(browserCodeOf(PcKey::RightMeta), "MetaRight");
  EXPECT_EQ(browserCodeOf(PcKey::ModeSwitch), std::nullopt);
}

}  // namespace
}  // namespace turfo
