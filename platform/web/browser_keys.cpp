// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser_keys.h"

#include <cstdint>

#include "support/pc_keys.h"

namespace turfo {

namespace {

// Where the browser's keys are on the PC keyboard, by the key's place (KeyboardEvent.code).
// Where one key has two names, the first is what browsers report now.
constexpr HostKeyName<std::string_view> kBrowserKeys[] = {
    {"Escape", PcKey::Escape},
    {"Digit1", PcKey::Digit1},
    {"Digit2", PcKey::Digit2},
    {"Digit3", PcKey::Digit3},
    {"Digit4", PcKey::Digit4},
    {"Digit5", PcKey::Digit5},
    {"Digit6", PcKey::Digit6},
    {"Digit7", PcKey::Digit7},
    {"Digit8", PcKey::Digit8},
    {"Digit9", PcKey::Digit9},
    {"Digit0", PcKey::Digit0},
    {"Minus", PcKey::Minus},
    {"Equal", PcKey::Equals},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"KeyQ", PcKey::Q},
    {"KeyW", PcKey::W},
    {"KeyE", PcKey::E},
    {"KeyR", PcKey::R},
    {"KeyT", PcKey::T},
    {"KeyY", PcKey::Y},
    {"KeyU", PcKey::U},
    {"KeyI", PcKey::I},
    {"KeyO", PcKey::O},
    {"KeyP", PcKey::P},
    {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket},
    {"Enter", PcKey::Enter},
    {"ControlLeft", PcKey::LeftControl},
    {"KeyA", PcKey::A},
    {"KeyS", PcKey::S},
    {"KeyD", PcKey::D},
    {"KeyF", PcKey::F},
    {"KeyG", PcKey::G},
    {"KeyH", PcKey::H},
    {"KeyJ", PcKey::J},
    {"KeyK", PcKey::K},
    {"KeyL", PcKey::L},
    {"Semicolon", PcKey::Semicolon},
    {"Quote", PcKey::Apostrophe},
    {"Backquote", PcKey::Grave},
    {"ShiftLeft", PcKey::LeftShift},
    {"Backslash", PcKey::Backslash},
    {"KeyZ", PcKey::Z},
    {"KeyX", PcKey::X},
    {"KeyC", PcKey::C},
    {"KeyV", PcKey::V},
    {"KeyB", PcKey::B},
    {"KeyN", PcKey::N},
    {"KeyM", PcKey::M},
    {"Comma", PcKey::Comma},
    {"Period", PcKey::Period},
    {"Slash", PcKey::Slash},
    {"ShiftRight", PcKey::RightShift},
    {"NumpadMultiply", PcKey::KeypadMultiply},
    {"AltLeft", PcKey::LeftAlt},
    {"Space", PcKey::Space},
    {"CapsLock", PcKey::CapsLock},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"NumLock", PcKey::NumLock},
    {"ScrollLock", PcKey::ScrollLock},
    {"Numpad7", PcKey::Keypad7},
    {"Numpad8", PcKey::Keypad8},
    {"Numpad9", PcKey::Keypad9},
    {"NumpadSubtract", PcKey::KeypadMinus},
    {"Numpad4", PcKey::Keypad4},
    {"Numpad5", PcKey::Keypad5},
    {"Numpad6", PcKey::Keypad6},
    {"NumpadAdd", PcKey::KeypadPlus},
    {"Numpad1", PcKey::Keypad1},
    {"Numpad2", PcKey::Keypad2},
    {"Numpad3", PcKey::Keypad3},
    {"Numpad0", PcKey::Keypad0},
    {"NumpadDecimal", PcKey::KeypadPeriod},
    {"Home", PcKey::Home},
    {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PageUp},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"NumpadEnter", PcKey::KeypadEnter},
    {"NumpadDivide", PcKey::KeypadDivide},
    {"F12", PcKey::F12},
    {"ControlRight", PcKey::RightControl},
    {"AltRight", PcKey::RightAlt},
    {"MetaLeft", PcKey::LeftMeta},
    {"MetaRight", PcKey::RightMeta},
    {"OSLeft", PcKey::LeftMeta},
    {"OSRight", PcKey::RightMeta},
    {"Fn", PcKey::Function},
};

constexpr std::uint8_t kControlMask = 0x1F;

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A key the browser names in words (KeyboardEvent.key "Enter", "Tab"...) types the control
// character of the key whose place has that name, if it has one; the keypad's Enter is named
// "Enter" too.
std::uint8_t characterNamed(std::string_view name) {
  const std::optional<PcKey> key = pcKeyIn(kBrowserKeys, name);
  if (!key || *key == PcKey::KeypadEnter) return 0;
  const char character = pcKey(*key).character;
  return character < ' ' ? static_cast<std::uint8_t>(character) : 0;
}

// The character a key types, 0 for none: the layout's own printable character (the browser
// has applied Shift, Caps Lock and Num Lock), a control character with Ctrl and a letter.
std::uint8_t characterOf(const BrowserKey& key) {
  if (key.key.size() != 1) return characterNamed(key.key);
  const char typed = key.key.front();
  if (typed < ' ' || typed > '~') return 0;
  if (key.control && isLetter(typed)) return static_cast<std::uint8_t>(typed & kControlMask);
  return static_cast<std::uint8_t>(typed);
}

}  // namespace

std::optional<KeyPress> keyPressFor(const BrowserKey& key) {
  return pressAt(pcKeyAt(key.code), characterOf(key));
}

std::span<const HostKeyName<std::string_view>> browserKeyPlaces() {
  return kBrowserKeys;
}

std::optional<PcKey> pcKeyAt(std::string_view code) {
  return pcKeyIn(kBrowserKeys, code);
}

std::optional<std::string_view> browserCodeOf(PcKey key) {
  return hostKeyIn(kBrowserKeys, key);
}

bool togglesFullscreen(const BrowserKey& key) {
  const bool enter = key.code == "Enter" || key.code == "NumpadEnter";
  return key.code == "F11" || (enter && key.alt);
}

}  // namespace turfo
