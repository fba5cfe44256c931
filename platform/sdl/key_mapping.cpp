// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_mapping.h"

#include <cstdint>
#include <string_view>

namespace turfo {

namespace {

// The PC keyboard's codes for the keys SDL names by position; 0 where a key has none.
struct KeyCode {
  SDL_Scancode scancode;
  std::uint8_t code;
};

constexpr KeyCode kKeyCodes[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_HOME, 71},
    {SDL_SCANCODE_UP, 72},
    {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},
    {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},
    {SDL_SCANCODE_F12, 134},
    {SDL_SCANCODE_KP_ENTER, 28},
    {SDL_SCANCODE_KP_DIVIDE, 53},
};

// The rest of the keypad: with Num Lock they type their digit, otherwise they move like the
// cursor keys whose codes they share.
struct KeypadKey {
  SDL_Scancode scancode;
  std::uint8_t code;
  char digit;
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, 82, '0'}, {SDL_SCANCODE_KP_1, 79, '1'},      {SDL_SCANCODE_KP_2, 80, '2'},
    {SDL_SCANCODE_KP_3, 81, '3'}, {SDL_SCANCODE_KP_4, 75, '4'},      {SDL_SCANCODE_KP_5, 76, '5'},
    {SDL_SCANCODE_KP_6, 77, '6'}, {SDL_SCANCODE_KP_7, 71, '7'},      {SDL_SCANCODE_KP_8, 72, '8'},
    {SDL_SCANCODE_KP_9, 73, '9'}, {SDL_SCANCODE_KP_PERIOD, 83, '.'},
};

// What Shift makes of the characters that are not letters, on the standard layout.
constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kControlMask = 0x1F;

std::uint8_t keyCodeOf(SDL_Scancode scancode) {
  for (const KeyCode& key : kKeyCodes) {
    if (key.scancode == scancode) return key.code;
  }
  return 0;
}

std::uint8_t shiftedCharacter(char plain) {
  const std::size_t at = kUnshifted.find(plain);
  return static_cast<std::uint8_t>(at == std::string_view::npos ? plain : kShifted[at]);
}

// The character a key types, 0 for none. Letters follow the user's layout.
std::uint8_t characterOf(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode sym = key.sym;
  if (sym >= 'a' && sym <= 'z') {
    if ((key.mod & KMOD_CTRL) != 0) return static_cast<std::uint8_t>(sym & kControlMask);
    const bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
    return static_cast<std::uint8_t>(upper ? sym - 'a' + 'A' : sym);
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kEnter;
    case SDLK_ESCAPE:
      return kEscape;
    case SDLK_BACKSPACE:
      return kBackspace;
    case SDLK_TAB:
      return kTab;
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_DIVIDE:
      return '/';
    default:
      break;
  }
  if (sym < ' ' || sym > '~') return 0;
  const char plain = static_cast<char>(sym);
  return shift ? shiftedCharacter(plain) : static_cast<std::uint8_t>(plain);
}

std::optional<KeyPress> keypadPress(const SDL_Keysym& key) {
  for (const KeypadKey& pad : kKeypad) {
    if (pad.scancode != key.scancode) continue;
    const bool digits = (key.mod & KMOD_NUM) != 0;
    return KeyPress{static_cast<std::uint8_t>(digits ? pad.digit : 0), pad.code};
  }
  return std::nullopt;
}

bool isModifier(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
         scancode == SDL_SCANCODE_SCROLLLOCK || scancode == SDL_SCANCODE_MODE;
}

}  // namespace

std::optional<KeyPress> keyPressFor(const SDL_Keysym& key) {
  if (isModifier(key.scancode)) return std::nullopt;
  if (const std::optional<KeyPress> pad = keypadPress(key)) return pad;
  const KeyPress press{characterOf(key), keyCodeOf(key.scancode)};
  if (press.character == 0 && press.keyCode == 0) return std::nullopt;
  return press;
}

PlayerKey playerKeyFor(const SDL_Keysym& key, bool fullscreen) {
  const bool control = (key.mod & KMOD_CTRL) != 0;
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0)) {
    return PlayerKey::ToggleFullscreen;
  }
  if (key.sym == SDLK_ESCAPE && fullscreen) return PlayerKey::LeaveFullscreen;
  if (key.sym == SDLK_PAUSE || (control && key.sym == SDLK_p)) return PlayerKey::Pause;
  if (control && (key.sym == SDLK_q || key.sym == SDLK_w)) return PlayerKey::Quit;
  if (key.sym == SDLK_F12) return PlayerKey::SavePicture;
  if (control && key.sym == SDLK_RIGHT) return PlayerKey::NextScene;
  if (control && key.sym == SDLK_LEFT) return PlayerKey::PreviousScene;
  return PlayerKey::None;
}

}  // namespace turfo
