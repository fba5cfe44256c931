// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_key_table.h"

#include <algorithm>
#include <string_view>

#include "platform/sdl/message_text.h"

namespace turfo {

namespace {

// Holds one table of the keys and lays it out twice: keyHelpText gives each entry a single line,
// and keyTableLines wraps the descriptions to fit the on-screen message. Both take their key
// column from padded, so an entry added to kKeys shows up in both.
struct KeyHelp {
  std::string_view keys;
  std::string_view what;
};

constexpr KeyHelp kKeys[] = {
    {"Space", "the show's: ends the grass growth, skips the rest of the greetings"},
    {"other keys", "the show's: end its pauses early; after the end: close"},
    {"Pause, Ctrl+P", "pause and resume"},
    {"Ctrl+Right", "jump to the next scene"},
    {"Ctrl+Left", "jump to the previous scene"},
    {"Ctrl+M, Mute", "mute and unmute"},
    {"Ctrl+Up, Vol+", "volume up by 10 %"},
    {"Ctrl+Down, Vol-", "volume down by 10 %"},
    {"F12", "save the picture as a PNG in the pictures folder"},
    {"F11, Alt+Enter", "toggle fullscreen"},
    {"Escape", "in fullscreen: back to the window"},
    {"F1", "show these keys until the next key"},
    {"Ctrl+Q, Ctrl+W", "quit"},
};

constexpr std::size_t kHelpKeyColumn = 21;
constexpr std::size_t kTableKeyColumn = 16;

std::string padded(std::string_view keys, std::size_t width) {
  std::string line(keys);
  // At least one space follows the keys, even when they fill the column: 16 characters in a width
  // of 16 give 17.
  line.resize(std::max(width, line.size() + 1), ' ');
  return line;
}

}  // namespace

std::string keyHelpText() {
  std::string text;
  for (const KeyHelp& key : kKeys) {
    // The two leading spaces count towards the column, so descriptions start after 21 characters.
    text += "  " + padded(key.keys, kHelpKeyColumn - 2) + std::string(key.what) + "\n";
  }
  return text;
}

std::vector<std::string> keyTableLines() {
  std::vector<std::string> lines;
  const std::string indent(kTableKeyColumn, ' ');
  for (const KeyHelp& key : kKeys) {
    // The description wraps within its column.
    std::string keys = padded(key.keys, kTableKeyColumn);
    // Descriptions get 38 - 16 = 22 characters a line. The table now comes to 23 lines, and
    // textMask drops those past 25.
    for (const std::string& part : wrapped(key.what, kMessageColumns - kTableKeyColumn)) {
      lines.push_back(keys + part);
      // Only an entry's first line carries its keys.
      keys = indent;
    }
  }
  return lines;
}

}  // namespace turfo
