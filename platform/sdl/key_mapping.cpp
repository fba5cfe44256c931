// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_mapping.h"

#include <cstdint>
#include <string_view>

#include "support/pc_keys.h"

namespace turfo {

namespace {

// Where SDL's keys are on the PC keyboard, by the key's place (its scancode).
constexpr HostKeyName<SDL_Scancode> kSdlKeys[] = {
    {SDL_SCANCODE_ESCAPE, PcKey::Escape},
    {SDL_SCANCODE_1, PcKey::Digit1},
    {SDL_SCANCODE_2, PcKey::Digit2},
    {SDL_SCANCODE_3, PcKey::Digit3},
    {SDL_SCANCODE_4, PcKey::Digit4},
    {SDL_SCANCODE_5, PcKey::Digit5},
    {SDL_SCANCODE_6, PcKey::Digit6},
    {SDL_SCANCODE_7, PcKey::Digit7},
    {SDL_SCANCODE_8, PcKey::Digit8},
    {SDL_SCANCODE_9, PcKey::Digit9},
    {SDL_SCANCODE_0, PcKey::Digit0},
    {SDL_SCANCODE_MINUS, PcKey::Minus},
    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_Q, PcKey::Q},
    {SDL_SCANCODE_W, PcKey::W},
    {SDL_SCANCODE_E, PcKey::E},
    {SDL_SCANCODE_R, PcKey::R},
    {SDL_SCANCODE_T, PcKey::T},
    {SDL_SCANCODE_Y, PcKey::Y},
    {SDL_SCANCODE_U, PcKey::U},
    {SDL_SCANCODE_I, PcKey::I},
    {SDL_SCANCODE_O, PcKey::O},
    {SDL_SCANCODE_P, PcKey::P},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_LCTRL, PcKey::LeftControl},
    {SDL_SCANCODE_A, PcKey::A},
    {SDL_SCANCODE_S, PcKey::S},
    {SDL_SCANCODE_D, PcKey::D},
    {SDL_SCANCODE_F, PcKey::F},
    {SDL_SCANCODE_G, PcKey::G},
    {SDL_SCANCODE_H, PcKey::H},
    {SDL_SCANCODE_J, PcKey::J},
    {SDL_SCANCODE_K, PcKey::K},
    {SDL_SCANCODE_L, PcKey::L},
    {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::Grave},
    {SDL_SCANCODE_LSHIFT, PcKey::LeftShift},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_Z, PcKey::Z},
    {SDL_SCANCODE_X, PcKey::X},
    {SDL_SCANCODE_C, PcKey::C},
    {SDL_SCANCODE_V, PcKey::V},
    {SDL_SCANCODE_B, PcKey::B},
    {SDL_SCANCODE_N, PcKey::N},
    {SDL_SCANCODE_M, PcKey::M},
    {SDL_SCANCODE_COMMA, PcKey::Comma},
    {SDL_SCANCODE_PERIOD, PcKey::Period},
    {SDL_SCANCODE_SLASH, PcKey::Slash},
    {SDL_SCANCODE_RSHIFT, PcKey::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::KeypadMultiply},
    {SDL_SCANCODE_LALT, PcKey::LeftAlt},
    {SDL_SCANCODE_SPACE, PcKey::Space},
    {SDL_SCANCODE_CAPSLOCK, PcKey::CapsLock},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::ScrollLock},
    {SDL_SCANCODE_KP_7, PcKey::Keypad7},
    {SDL_SCANCODE_KP_8, PcKey::Keypad8},
    {SDL_SCANCODE_KP_9, PcKey::Keypad9},
    {SDL_SCANCODE_KP_MINUS, PcKey::KeypadMinus},
    {SDL_SCANCODE_KP_4, PcKey::Keypad4},
    {SDL_SCANCODE_KP_5, PcKey::Keypad5},
    {SDL_SCANCODE_KP_6, PcKey::Keypad6},
    {SDL_SCANCODE_KP_PLUS, PcKey::KeypadPlus},
    {SDL_SCANCODE_KP_1, PcKey::Keypad1},
    {SDL_SCANCODE_KP_2, PcKey::Keypad2},
    {SDL_SCANCODE_KP_3, PcKey::Keypad3},
    {SDL_SCANCODE_KP_0, PcKey::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPeriod},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert},
    {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::KeypadDivide},
    {SDL_SCANCODE_F12, PcKey::F12},
    {SDL_SCANCODE_RCTRL, PcKey::RightControl},
    {SDL_SCANCODE_RALT, PcKey::RightAlt},
    {SDL_SCANCODE_LGUI, PcKey::LeftMeta},
    {SDL_SCANCODE_RGUI, PcKey::RightMeta},
    {SDL_SCANCODE_MODE, PcKey::ModeSwitch},
};

// What Shift makes of the characters that are not letters, on the standard layout.
constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
// Must stay in step with kUnshifted, character for character: '2' is at index 1 there, and index 1
// here is '@'.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";

// Keeping the low five bits turns a letter into its ASCII control character: 'c' is 0x63 and gives
// 0x03.
constexpr std::uint8_t kControlMask = 0x1F;

std::uint8_t shiftedCharacter(char plain) {
  // A character missing from the table, such as the space, comes back unchanged.
  const std::size_t at = kUnshifted.find(plain);
  return static_cast<std::uint8_t>(at == std::string_view::npos ? plain : kShifted[at]);
}

// What SDL names by place rather than by character (the keypad's keys) types what the PC key
// in that place types.
std::uint8_t characterOfPlace(SDL_Keycode sym) {
  // SDL forms these key codes by setting SDLK_SCANCODE_MASK on the scancode, so clearing it gives
  // the scancode back.
  const auto place = static_cast<SDL_Scancode>(sym & ~SDLK_SCANCODE_MASK);
  const std::optional<PcKey> key = pcKeyIn(kSdlKeys, place);
  return key ? static_cast<std::uint8_t>(pcKey(*key).character) : 0;
}

// SDL names Enter, Escape, Backspace and Tab by the control characters they type.
std::uint8_t controlCharacter(SDL_Keycode sym) {
  for (const PcKeyInfo& key : kPcKeys) {
    // A code passes only if some PC key types it. Entries with character 0 are skipped, as 0
    // stands for no character.
    if (key.character != 0 && key.character == sym) return static_cast<std::uint8_t>(sym);
  }
  return 0;
}

// The character a key types, 0 for none. Letters follow the user's layout.
std::uint8_t characterOf(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode sym = key.sym;
  if (sym >= 'a' && sym <= 'z') {
    // Ctrl is looked at before Shift and Caps Lock, so Ctrl+C and Ctrl+Shift+C both give 0x03.
    if ((key.mod & KMOD_CTRL) != 0) return static_cast<std::uint8_t>(sym & kControlMask);
    // Shift and Caps Lock cancel each other out: either one alone gives a capital, both together a
    // small letter.
    const bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
    return static_cast<std::uint8_t>(upper ? sym - 'a' + 'A' : sym);
  }
  // This has to come before the test against '~': the mask bit makes these codes larger than any
  // character, so they would all give 0 there.
  if ((sym & SDLK_SCANCODE_MASK) != 0) return characterOfPlace(sym);
  if (sym < ' ') return controlCharacter(sym);
  // Codes beyond printable ASCII give no character, among them SDL's code for Delete, 127, and
  // accented letters of other layouts.
  if (sym > '~') return 0;
  const char plain = static_cast<char>(sym);
  // Caps Lock has no effect here, and neither has Ctrl: both matter to letters alone.
  return shift ? shiftedCharacter(plain) : static_cast<std::uint8_t>(plain);
}

bool isKeypadDigit(PcKey key) {
  // Relies on the order of the PcKey enumerators: the range from Keypad7 to KeypadPeriod takes in
  // the keypad's minus and plus, which are then ruled out. The period counts as a digit key,
  // because it depends on Num Lock too.
  return key >= PcKey::Keypad7 && key <= PcKey::KeypadPeriod && key != PcKey::KeypadMinus &&
         key != PcKey::KeypadPlus;
}

// The keypad's digit keys type their digit only with Num Lock.
std::uint8_t keypadCharacter(PcKey key, const SDL_Keysym& sdl) {
  return (sdl.mod & KMOD_NUM) != 0 ? static_cast<std::uint8_t>(pcKey(key).character) : 0;
}

}  // namespace

std::optional<PcKey> pcKeyAt(SDL_Scancode place) {
  return pcKeyIn(kSdlKeys, place);
}

// Goes by the key's place, not its name in the user's layout. A key with no PC counterpart is not
// a modifier.
bool isModifier(const SDL_Keysym& key) {
  const std::optional<PcKey> pc = pcKeyAt(key.scancode);
  return pc && pcKey(*pc).modifier;
}

std::optional<KeyPress> keyPressFor(const SDL_Keysym& key) {
  const std::optional<PcKey> pc = pcKeyAt(key.scancode);
  // The keypad's digit keys are picked out first, because characterOf would give their digit
  // without regard to Num Lock. The place is passed on even when it is empty, so pressAt decides
  // what a key without one gives.
  return pressAt(pc, pc && isKeypadDigit(*pc) ? keypadCharacter(*pc, key) : characterOf(key));
}

// The span points into a constant table that lasts as long as the program, so callers may keep it.
std::span<const HostKeyName<SDL_Scancode>> sdlKeyPlaces() {
  return kSdlKeys;
}

namespace {

// The player's keys that need Ctrl, by the key's name in the user's layout.
struct ControlKey {
  SDL_Keycode sym;
  PlayerKey claim;
};

// Consulted only while Ctrl is down. Several keys may share a claim, but a key listed twice would
// act by its first entry.
constexpr ControlKey kControlKeys[] = {
    {SDLK_p, PlayerKey::Pause},
    {SDLK_q, PlayerKey::Quit},
    {SDLK_w, PlayerKey::Quit},
    {SDLK_RIGHT, PlayerKey::NextScene},
    {SDLK_LEFT, PlayerKey::PreviousScene},
    {SDLK_m, PlayerKey::ToggleMute},
    {SDLK_UP, PlayerKey::VolumeUp},
    {SDLK_DOWN, PlayerKey::VolumeDown},
};

// The player's keys that need no modifier.
constexpr ControlKey kPlainKeys[] = {
    {SDLK_F11, PlayerKey::ToggleFullscreen}, {SDLK_PAUSE, PlayerKey::Pause},
    {SDLK_F12, PlayerKey::SavePicture},      {SDLK_F1, PlayerKey::ShowKeys},
    {SDLK_AUDIOMUTE, PlayerKey::ToggleMute}, {SDLK_MUTE, PlayerKey::ToggleMute},
    {SDLK_VOLUMEUP, PlayerKey::VolumeUp},    {SDLK_VOLUMEDOWN, PlayerKey::VolumeDown},
};

// The table's size is deduced, so entries can be added without keeping a count. None means that
// the key is not in this table, and playerKeyFor may still find it in the other.
template <std::size_t N>
PlayerKey claimIn(const ControlKey (&keys)[N], SDL_Keycode sym) {
  for (const ControlKey& key : keys) {
    if (key.sym == sym) return key.claim;
  }
  return PlayerKey::None;
}

}  // namespace

PlayerKey playerKeyFor(const SDL_Keysym& key, bool fullscreen) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  // Enter without Alt is in neither table, so it falls through to None and stays the show's.
  if (enter && (key.mod & KMOD_ALT) != 0) return PlayerKey::ToggleFullscreen;
  // In a window Escape passes this line, is found in neither table and ends as None.
  if (key.sym == SDLK_ESCAPE && fullscreen) return PlayerKey::LeaveFullscreen;
  // Looked up without regard to modifiers, so Ctrl+F12 saves the picture just as F12 does.
  if (const PlayerKey plain = claimIn(kPlainKeys, key.sym); plain != PlayerKey::None) {
    return plain;
  }
  // Without Ctrl these keys belong to the show: P alone gives None, Ctrl+P gives Pause. Other
  // modifiers held along with Ctrl make no difference.
  return (key.mod & KMOD_CTRL) != 0 ? claimIn(kControlKeys, key.sym) : PlayerKey::None;
}

}  // namespace turfo
