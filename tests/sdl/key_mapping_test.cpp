// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <optional>

namespace turfo {
namespace {

// Checks how an SDL key is turned into a key press for the show, and which keys the player takes
// as commands of its own. Two tables of hand-made keysyms feed two parameterised tests, one for
// keyPressFor and one for playerKeyFor, which also has to know whether the player is in full
// screen. This helper sets the key's position, the layout's symbol and the modifiers separately,
// so a row can describe a keyboard on which position and symbol disagree. The two functions are
// tested apart, and some keys, such as F1, get an answer from both.
SDL_Keysym key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym keysym{};
  keysym.scancode = scancode;
  keysym.sym = sym;
  keysym.mod = mod;
  return keysym;
}

struct KeyCase {
  // Becomes the last part of the test's name, so it has to be unique within its table and made of
  // letters, digits and underscores.
  const char* name;
  SDL_Keysym key;
  // Empty means that the key gives no press at all, as with Shift alone. That differs from a press
  // with character 0, which the arrows and function keys give: there the key code alone tells
  // which key it was.
  std::optional<KeyPress> press;
};

class KeyPressTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPressTest, GivesTheCharacterAndCodeOfAPcKeyboard) {
  const KeyCase& c = GetParam();
  const std::optional<KeyPress> press = keyPressFor(c.key);
  // Presence is compared first and ends the test on a mismatch, so past the return below both
  // values exist and may be dereferenced.
  ASSERT_EQ(press.has_value(), c.press.has_value());
  if (!press) return;
  EXPECT_EQ(press->character, c.press->character);
  EXPECT_EQ(press->keyCode, c.press->keyCode);
}

// The code comes from the key's position and the character from the layout's symbol: the key at
// Q's position with the symbol a gives 'a' with Q's code 16. Shift and Caps Lock together cancel
// out for a letter, and Ctrl turns c into 3, its place in the alphabet. Keypad 8 has code 72 like
// the up arrow in either state, but the character '8' only with Num Lock on.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressTest,
    ::testing::Values(
        KeyCase{"space", key(SDL_SCANCODE_SPACE, SDLK_SPACE), KeyPress{32, 57}},
        KeyCase{"shifted_space", key(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LSHIFT),
                KeyPress{32, 57}},
        KeyCase{"enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN), KeyPress{13, 28}},
        KeyCase{"letter", key(SDL_SCANCODE_A, SDLK_a), KeyPress{'a', 30}},
        KeyCase{"shifted_letter", key(SDL_SCANCODE_A, SDLK_a, KMOD_RSHIFT), KeyPress{'A', 30}},
        KeyCase{"caps_lock_letter", key(SDL_SCANCODE_Q, SDLK_q, KMOD_CAPS), KeyPress{'Q', 16}},
        KeyCase{"shift_undoes_caps_lock", key(SDL_SCANCODE_Q, SDLK_q, KMOD_CAPS | KMOD_LSHIFT),
                KeyPress{'q', 16}},
        KeyCase{"control_letter", key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), KeyPress{3, 46}},
        KeyCase{"layout_letter", key(SDL_SCANCODE_Q, SDLK_a), KeyPress{'a', 16}},
        KeyCase{"digit", key(SDL_SCANCODE_0, SDLK_0), KeyPress{'0', 11}},
        KeyCase{"shifted_digit", key(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), KeyPress{'!', 2}},
        KeyCase{"shifted_slash", key(SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LSHIFT),
                KeyPress{'?', 53}},
        KeyCase{"escape", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), KeyPress{27, 1}},
        KeyCase{"left", key(SDL_SCANCODE_LEFT, SDLK_LEFT), KeyPress{0, 75}},
        KeyCase{"right", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), KeyPress{0, 77}},
        KeyCase{"up", key(SDL_SCANCODE_UP, SDLK_UP), KeyPress{0, 72}},
        KeyCase{"down", key(SDL_SCANCODE_DOWN, SDLK_DOWN), KeyPress{0, 80}},
        KeyCase{"f1", key(SDL_SCANCODE_F1, SDLK_F1), KeyPress{0, 59}},
        KeyCase{"f10", key(SDL_SCANCODE_F10, SDLK_F10), KeyPress{0, 68}},
        KeyCase{"delete", key(SDL_SCANCODE_DELETE, SDLK_DELETE), KeyPress{0, 83}},
        KeyCase{"keypad_digit_with_num_lock", key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM),
                KeyPress{'8', 72}},
        KeyCase{"keypad_without_num_lock", key(SDL_SCANCODE_KP_8, SDLK_KP_8), KeyPress{0, 72}},
        KeyCase{"left_shift_alone", key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), std::nullopt},
        KeyCase{"control_alone", key(SDL_SCANCODE_RCTRL, SDLK_RCTRL), std::nullopt},
        KeyCase{"alt_alone", key(SDL_SCANCODE_LALT, SDLK_LALT), std::nullopt},
        KeyCase{"caps_lock_alone", key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), std::nullopt},
        KeyCase{"key_without_code", key(SDL_SCANCODE_MUTE, SDLK_MUTE), std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// One key with its modifiers, the state of the window and the command expected for them. Rows that
// expect None matter as much as the others: they keep a new shortcut from swallowing a key that
// the player must leave alone.
struct ClaimCase {
  const char* name;
  SDL_Keysym key;
  // Decides the outcome for Escape: in full screen it is claimed to leave that mode, in a window
  // it is not claimed and remains an ordinary key with character 27.
  bool fullscreen;
  PlayerKey claim;
};

class PlayerKeyTest : public ::testing::TestWithParam<ClaimCase> {};

// playerKeyFor looks at one key event and the window's state and nothing else, so each row stands
// alone and needs no earlier key-down of Ctrl or Alt.
TEST_P(PlayerKeyTest, ClaimsOnlyThePlayersKeys) {
  const ClaimCase& c = GetParam();
  EXPECT_EQ(playerKeyFor(c.key, c.fullscreen), c.claim);
}

// Names for the two values of the flag, so that the rows below don't show a bare true or false.
constexpr bool kWindow = false;
constexpr bool kFullscreen = true;

// Letter commands go by the layout's symbol, not the position: Ctrl with the symbol q quits even
// from A's position. The left and right Ctrl and Alt keys count alike. The modifier has to be the
// right one: Alt+Enter toggles full screen but Ctrl+Enter does nothing, and Ctrl+Q quits but Alt+Q
// does not. Ctrl+C stays unclaimed, and keyPressFor gives character 3 for it. F1, F11, F12, Pause
// and the keyboard's mute and volume keys are claimed without a modifier, so F1 has to be offered
// to playerKeyFor first if the show is not to receive it too.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerKeyTest,
    ::testing::Values(
        ClaimCase{"f11", key(SDL_SCANCODE_F11, SDLK_F11), kWindow, PlayerKey::ToggleFullscreen},
        ClaimCase{"alt_enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), kFullscreen,
                  PlayerKey::ToggleFullscreen},
        ClaimCase{"alt_keypad_enter", key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT), kWindow,
                  PlayerKey::ToggleFullscreen},
        ClaimCase{"enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN), kWindow, PlayerKey::None},
        ClaimCase{"control_enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), kWindow,
                  PlayerKey::None},
        ClaimCase{"alt_space", key(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT), kWindow,
                  PlayerKey::None},
        ClaimCase{"escape_in_fullscreen", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), kFullscreen,
                  PlayerKey::LeaveFullscreen},
        ClaimCase{"escape_in_window", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), kWindow,
                  PlayerKey::None},
        ClaimCase{"pause", key(SDL_SCANCODE_PAUSE, SDLK_PAUSE), kWindow, PlayerKey::Pause},
        ClaimCase{"control_p", key(SDL_SCANCODE_P, SDLK_p, KMOD_RCTRL), kWindow, PlayerKey::Pause},
        ClaimCase{"p", key(SDL_SCANCODE_P, SDLK_p), kWindow, PlayerKey::None},
        ClaimCase{"control_q", key(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL), kWindow, PlayerKey::Quit},
        ClaimCase{"control_w", key(SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL), kFullscreen,
                  PlayerKey::Quit},
        ClaimCase{"control_q_on_another_layout", key(SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL), kWindow,
                  PlayerKey::Quit},
        ClaimCase{"q", key(SDL_SCANCODE_Q, SDLK_q), kWindow, PlayerKey::None},
        ClaimCase{"alt_q", key(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT), kWindow, PlayerKey::None},
        ClaimCase{"f12", key(SDL_SCANCODE_F12, SDLK_F12), kWindow, PlayerKey::SavePicture},
        ClaimCase{"control_right", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL), kWindow,
                  PlayerKey::NextScene},
        ClaimCase{"control_left", key(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL), kWindow,
                  PlayerKey::PreviousScene},
        ClaimCase{"right", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), kWindow, PlayerKey::None},
        ClaimCase{"space", key(SDL_SCANCODE_SPACE, SDLK_SPACE), kFullscreen, PlayerKey::None},
        ClaimCase{"control_c", key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), kWindow, PlayerKey::None},
        ClaimCase{"control_m", key(SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL), kWindow,
                  PlayerKey::ToggleMute},
        ClaimCase{"m", key(SDL_SCANCODE_M, SDLK_m), kWindow, PlayerKey::None},
        ClaimCase{"mute_key", key(SDL_SCANCODE_MUTE, SDLK_MUTE), kWindow, PlayerKey::ToggleMute},
        ClaimCase{"audio_mute_key", key(SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE), kWindow,
                  PlayerKey::ToggleMute},
        ClaimCase{"control_up", key(SDL_SCANCODE_UP, SDLK_UP, KMOD_RCTRL), kWindow,
                  PlayerKey::VolumeUp},
        ClaimCase{"control_down", key(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LCTRL), kFullscreen,
                  PlayerKey::VolumeDown},
        ClaimCase{"up", key(SDL_SCANCODE_UP, SDLK_UP), kWindow, PlayerKey::None},
        ClaimCase{"volume_up_key", key(SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP), kWindow,
                  PlayerKey::VolumeUp},
        ClaimCase{"volume_down_key", key(SDL_SCANCODE_VOLUMEDOWN, SDLK_VOLUMEDOWN), kWindow,
                  PlayerKey::VolumeDown},
        ClaimCase{"f1", key(SDL_SCANCODE_F1, SDLK_F1), kWindow, PlayerKey::ShowKeys},
        ClaimCase{"f2", key(SDL_SCANCODE_F2, SDLK_F2), kWindow, PlayerKey::None}),
    [](const ::testing::TestParamInfo<ClaimCase>& param) { return param.param.name; });

}  // namespace
}  // namespace turfo
