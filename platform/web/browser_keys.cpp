// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser_keys.h"

#include <array>
#include <cstdint>

namespace turfo {

namespace {

// The PC keyboard's codes of the keys the browser names by place.
struct KeyCode {
  std::string_view code;
  std::uint8_t pcCode;
};

constexpr KeyCode kKeyCodes[] = {
    {"Escape", 1},
    {"Digit1", 2},
    {"Digit2", 3},
    {"Digit3", 4},
    {"Digit4", 5},
    {"Digit5", 6},
    {"Digit6", 7},
    {"Digit7", 8},
    {"Digit8", 9},
    {"Digit9", 10},
    {"Digit0", 11},
    {"Minus", 12},
    {"Equal", 13},
    {"Backspace", 14},
    {"Tab", 15},
    {"KeyQ", 16},
    {"KeyW", 17},
    {"KeyE", 18},
    {"KeyR", 19},
    {"KeyT", 20},
    {"KeyY", 21},
    {"KeyU", 22},
    {"KeyI", 23},
    {"KeyO", 24},
    {"KeyP", 25},
    {"BracketLeft", 26},
    {"BracketRight", 27},
    {"Enter", 28},
    {"KeyA", 30},
    {"KeyS", 31},
    {"KeyD", 32},
    {"KeyF", 33},
    {"KeyG", 34},
    {"KeyH", 35},
    {"KeyJ", 36},
    {"KeyK", 37},
    {"KeyL", 38},
    {"Semicolon", 39},
    {"Quote", 40},
    {"Backquote", 41},
    {"Backslash", 43},
    {"KeyZ", 44},
    {"KeyX", 45},
    {"KeyC", 46},
    {"KeyV", 47},
    {"KeyB", 48},
    {"KeyN", 49},
    {"KeyM", 50},
    {"Comma", 51},
    {"Period", 52},
    {"Slash", 53},
    {"NumpadMultiply", 55},
    {"Space", 57},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
    {"Home", 71},
    {"ArrowUp", 72},
    {"PageUp", 73},
    {"NumpadSubtract", 74},
    {"ArrowLeft", 75},
    {"ArrowRight", 77},
    {"NumpadAdd", 78},
    {"End", 79},
    {"ArrowDown", 80},
    {"PageDown", 81},
    {"Insert", 82},
    {"Delete", 83},
    {"F12", 134},
    {"NumpadEnter", 28},
    {"NumpadDivide", 53},
    {"Numpad0", 82},
    {"Numpad1", 79},
    {"Numpad2", 80},
    {"Numpad3", 81},
    {"Numpad4", 75},
    {"Numpad5", 76},
    {"Numpad6", 77},
    {"Numpad7", 71},
    {"Numpad8", 72},
    {"Numpad9", 73},
    {"NumpadDecimal", 83},
};

constexpr std::string_view kModifiers[] = {
    "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",   "MetaLeft",
    "MetaRight", "OSLeft",     "OSRight",     "CapsLock",     "NumLock", "ScrollLock", "Fn",
};

// Keys whose character the browser names in words.
struct NamedCharacter {
  std::string_view key;
  std::uint8_t character;
};

constexpr NamedCharacter kNamedCharacters[] = {
    {"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9}};

constexpr std::uint8_t kControlMask = 0x1F;

std::uint8_t pcCodeOf(std::string_view code) {
  for (const KeyCode& key : kKeyCodes) {
    if (key.code == code) return key.pcCode;
  }
  return 0;
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The character a key types, 0 for none: the layout's own printable character (the browser
// has applied Shift, Caps Lock and Num Lock), a control character with Ctrl and a letter.
std::uint8_t characterOf(const BrowserKey& key) {
  for (const NamedCharacter& named : kNamedCharacters) {
    if (named.key == key.key) return named.character;
  }
  if (key.key.size() != 1) return 0;
  const char typed = key.key.front();
  if (typed < ' ' || typed > '~') return 0;
  if (key.control && isLetter(typed)) return static_cast<std::uint8_t>(typed & kControlMask);
  return static_cast<std::uint8_t>(typed);
}

bool isModifier(std::string_view code) {
  for (const std::string_view modifier : kModifiers) {
    if (modifier == code) return true;
  }
  return false;
}

}  // namespace

std::optional<KeyPress> keyPressFor(const BrowserKey& key) {
  if (isModifier(key.code)) return std::nullopt;
  const KeyPress press{characterOf(key), pcCodeOf(key.code)};
  if (press.character == 0 && press.keyCode == 0) return std::nullopt;
  return press;
}

bool togglesFullscreen(const BrowserKey& key) {
  const bool enter = key.code == "Enter" || key.code == "NumpadEnter";
  return key.code == "F11" || (enter && key.alt);
}

}  // namespace turfo
