// SPDX-License-Identifier: GPL-2.0-or-later
// The PC keyboard the show reads: every key any host knows, with its code, what it types and
// the name a key script gives it. Each host maps its own key identifiers onto these keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/key_buffer.h"

namespace turfo {

// In the order of kPcKeys below.
enum class PcKey : std::uint8_t {
  // clang-format off
  Escape, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0, Minus,
  Equals, Backspace, Tab, Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Enter,
  LeftControl, A, S, D, F, G, H, J, K, L, Semicolon, Apostrophe, Grave, LeftShift, Backslash, Z,
  X, C, V, B, N, M, Comma, Period, Slash, RightShift, KeypadMultiply, LeftAlt, Space, CapsLock,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, NumLock, ScrollLock, Keypad7, Keypad8, Keypad9,
  KeypadMinus, Keypad4, Keypad5, Keypad6, KeypadPlus, Keypad1, Keypad2, Keypad3, Keypad0,
  KeypadPeriod, Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete, KeypadEnter,
  KeypadDivide, F12, RightControl, RightAlt, LeftMeta, RightMeta, ModeSwitch, Function,
  // clang-format on
};

struct PcKeyInfo {
  PcKey key;
  // The code the keyboard reports; 0 for a key that reports none the show knows.
  std::uint8_t code;
  // What it types on the standard layout without Shift, Ctrl or Num Lock taken into account;
  // 0 for nothing.
  char character;
  // A modifier alone makes no entry in the key buffer; it only counts as a key-down.
  bool modifier;
  // Its name in a key script; "" for a key scripts do not name.
  std::string_view scriptName;
};

inline constexpr char kEnterCharacter = 13;
inline constexpr char kEscapeCharacter = 27;
inline constexpr char kBackspaceCharacter = 8;
inline constexpr char kTabCharacter = 9;

inline constexpr PcKeyInfo kPcKeys[] = {
    {PcKey::Escape, 1, kEscapeCharacter, false, ""},
    {PcKey::Digit1, 2, '1', false, "1"},
    {PcKey::Digit2, 3, '2', false, "2"},
    {PcKey::Digit3, 4, '3', false, "3"},
    {PcKey::Digit4, 5, '4', false, "4"},
    {PcKey::Digit5, 6, '5', false, "5"},
    {PcKey::Digit6, 7, '6', false, "6"},
    {PcKey::Digit7, 8, '7', false, "7"},
    {PcKey::Digit8, 9, '8', false, "8"},
    {PcKey::Digit9, 10, '9', false, "9"},
    {PcKey::Digit0, 11, '0', false, "0"},
    {PcKey::Minus, 12, '-', false, ""},
    {PcKey::Equals, 13, '=', false, ""},
    {PcKey::Backspace, 14, kBackspaceCharacter, false, ""},
    {PcKey::Tab, 15, kTabCharacter, false, ""},
    {PcKey::Q, 16, 'q', false, "q"},
    {PcKey::W, 17, 'w', false, "w"},
    {PcKey::E, 18, 'e', false, "e"},
    {PcKey::R, 19, 'r', false, "r"},
    {PcKey::T, 20, 't', false, "t"},
    {PcKey::Y, 21, 'y', false, "y"},
    {PcKey::U, 22, 'u', false, "u"},
    {PcKey::I, 23, 'i', false, "i"},
    {PcKey::O, 24, 'o', false, "o"},
    {PcKey::P, 25, 'p', false, "p"},
    {PcKey::LeftBracket, 26, '[', false, ""},
    {PcKey::RightBracket, 27, ']', false, ""},
    {PcKey::Enter, 28, kEnterCharacter, false, "enter"},
    {PcKey::LeftControl, 29, 0, true, ""},
    {PcKey::A, 30, 'a', false, "a"},
    {PcKey::S, 31, 's', false, "s"},
    {PcKey::D, 32, 'd', false, "d"},
    {PcKey::F, 33, 'f', false, "f"},
    {PcKey::G, 34, 'g', false, "g"},
    {PcKey::H, 35, 'h', false, "h"},
    {PcKey::J, 36, 'j', false, "j"},
    {PcKey::K, 37, 'k', false, "k"},
    {PcKey::L, 38, 'l', false, "l"},
    {PcKey::Semicolon, 39, ';', false, ""},
    {PcKey::Apostrophe, 40, '\'', false, ""},
    {PcKey::Grave, 41, '`', false, ""},
    {PcKey::LeftShift, 42, 0, true, "shift"},
    {PcKey::Backslash, 43, '\\', false, ""},
    {PcKey::Z, 44, 'z', false, "z"},
    {PcKey::X, 45, 'x', false, "x"},
    {PcKey::C, 46, 'c', false, "c"},
    {PcKey::V, 47, 'v', false, "v"},
    {PcKey::B, 48, 'b', false, "b"},
    {PcKey::N, 49, 'n', false, "n"},
    {PcKey::M, 50, 'm', false, "m"},
    {PcKey::Comma, 51, ',', false, ""},
    {PcKey::Period, 52, '.', false, ""},
    {PcKey::Slash, 53, '/', false, ""},
    {PcKey::RightShift, 54, 0, true, ""},
    {PcKey::KeypadMultiply, 55, '*', false, ""},
    {PcKey::LeftAlt, 56, 0, true, ""},
    {PcKey::Space, 57, ' ', false, "space"},
    {PcKey::CapsLock, 58, 0, true, ""},
    {PcKey::F1, 59, 0, false, ""},
    {PcKey::F2, 60, 0, false, ""},
    {PcKey::F3, 61, 0, false, ""},
    {PcKey::F4, 62, 0, false, ""},
    {PcKey::F5, 63, 0, false, ""},
    {PcKey::F6, 64, 0, false, ""},
    {PcKey::F7, 65, 0, false, ""},
    {PcKey::F8, 66, 0, false, ""},
    {PcKey::F9, 67, 0, false, ""},
    {PcKey::F10, 68, 0, false, ""},
    {PcKey::NumLock, 69, 0, true, ""},
    {PcKey::ScrollLock, 70, 0, true, ""},
    // The keypad types its digits with Num Lock; otherwise it moves like the cursor keys, whose
    // codes it shares.
    {PcKey::Keypad7, 71, '7', false, ""},
    {PcKey::Keypad8, 72, '8', false, ""},
    {PcKey::Keypad9, 73, '9', false, ""},
    {PcKey::KeypadMinus, 74, '-', false, ""},
    {PcKey::Keypad4, 75, '4', false, ""},
    {PcKey::Keypad5, 76, '5', false, ""},
    {PcKey::Keypad6, 77, '6', false, ""},
    {PcKey::KeypadPlus, 78, '+', false, ""},
    {PcKey::Keypad1, 79, '1', false, ""},
    {PcKey::Keypad2, 80, '2', false, ""},
    {PcKey::Keypad3, 81, '3', false, ""},
    {PcKey::Keypad0, 82, '0', false, ""},
    {PcKey::KeypadPeriod, 83, '.', false, ""},
    // The keys a later keyboard added, reporting the codes of the keys they copy.
    {PcKey::Home, 71, 0, false, ""},
    {PcKey::Up, 72, 0, false, "up"},
    {PcKey::PageUp, 73, 0, false, ""},
    {PcKey::Left, 75, 0, false, "left"},
    {PcKey::Right, 77, 0, false, "right"},
    {PcKey::End, 79, 0, false, ""},
    {PcKey::Down, 80, 0, false, "down"},
    {PcKey::PageDown, 81, 0, false, ""},
    {PcKey::Insert, 82, 0, false, ""},
    {PcKey::Delete, 83, 0, false, ""},
    {PcKey::KeypadEnter, 28, kEnterCharacter, false, ""},
    {PcKey::KeypadDivide, 53, '/', false, ""},
    {PcKey::F12, 134, 0, false, ""},
    {PcKey::RightControl, 29, 0, true, ""},
    {PcKey::RightAlt, 56, 0, true, ""},
    {PcKey::LeftMeta, 0, 0, true, ""},
    {PcKey::RightMeta, 0, 0, true, ""},
    {PcKey::ModeSwitch, 0, 0, true, ""},
    {PcKey::Function, 0, 0, true, ""},
};

constexpr bool pcKeysInEnumOrder() {
  for (std::size_t at = 0; at < std::size(kPcKeys); ++at) {
    if (static_cast<std::size_t>(kPcKeys[at].key) != at) return false;
  }
  return true;
}
static_assert(pcKeysInEnumOrder(), "kPcKeys lists the keys in the order of PcKey");

constexpr const PcKeyInfo& pcKey(PcKey key) {
  return kPcKeys[static_cast<std::size_t>(key)];
}

// What a key going down enters in the key buffer, from its place on the PC keyboard (none for
// a key the host cannot place) and the character it types (0 for none): its character and its
// place's code; nothing for a modifier or a key with neither.
constexpr std::optional<KeyPress> pressAt(std::optional<PcKey> place, std::uint8_t character) {
  if (place && pcKey(*place).modifier) return std::nullopt;
  const std::uint8_t code = place ? pcKey(*place).code : 0;
  if (character == 0 && code == 0) return std::nullopt;
  return KeyPress{character, code};
}

// The press of a key typing what it types on its own.
constexpr std::optional<KeyPress> plainPress(PcKey key) {
  return pressAt(key, static_cast<std::uint8_t>(pcKey(key).character));
}

// Each host's table from its own key identifiers onto the PC keys, and the look-ups in it both
// ways.
template <typename HostKey>
struct HostKeyName {
  HostKey host;
  PcKey key;
};

template <typename HostKey, std::size_t N>
constexpr std::optional<PcKey> pcKeyIn(const HostKeyName<HostKey> (&table)[N], HostKey host) {
  for (const HostKeyName<HostKey>& entry : table) {
    if (entry.host == host) return entry.key;
  }
  return std::nullopt;
}

// A host may have several names for one PC key; the first in its table is the one it gives.
template <typename HostKey, std::size_t N>
constexpr std::optional<HostKey> hostKeyIn(const HostKeyName<HostKey> (&table)[N], PcKey key) {
  for (const HostKeyName<HostKey>& entry : table) {
    if (entry.key == key) return entry.host;
  }
  return std::nullopt;
}

}  // namespace turfo
