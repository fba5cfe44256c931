// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_script_text.h"

#include <algorithm>

#include "support/whole_number.h"

namespace turfo {

Outcome<ScriptedKey> scriptedKeyFrom(std::string_view text, std::string_view what) {
  const std::size_t colon = text.find(':');
  const std::optional<Unit> unit = unitFrom(text.substr(0, colon));
  if (colon == std::string_view::npos || !unit) return Failure{badUnitMessage(what, text)};
  const std::string_view name = text.substr(colon + 1);
  const std::optional<KeyStroke> key = keyNamed(name);
  if (!key) {
    return Failure{std::string(what) + " '" + std::string(text) + "': unknown key '" +
                   std::string(name) + "'; KEY is " + keyNameSummary()};
  }
  return ScriptedKey{*unit, *key};
}

std::optional<Unit> unitFrom(std::string_view text) {
  return wholeNumber(text, kLatestUnit);
}

std::string badUnitMessage(std::string_view what, std::string_view text) {
  return std::string(what) + " '" + std::string(text) +
         "': UNIT must be a whole number from 0 to " + std::to_string(kLatestUnit);
}

Outcome<KeyScript> keyScriptFrom(std::string_view text) {
  KeyScript script;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const Outcome<ScriptedKey> key = scriptedKeyFrom(text.substr(0, comma), "key");
    if (!key) return Failure{key.reason()};
    script.push_back(*key);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return Failure{"keys end with a comma: UNIT:KEY is missing after it"};
  }
  return script;
}

Outcome<KeyScript> keyScriptFromLines(std::string_view text, std::string_view source) {
  KeyScript script;
  script.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);  // written on Windows
    if (line.empty()) continue;
    const Outcome<ScriptedKey> key = scriptedKeyFrom(line, source);
    if (!key) {
      // Named by its line only when refused: a script may have many lines.
      return Failure{
          scriptedKeyFrom(line, std::string(source) + " line " + std::to_string(number)).reason()};
    }
    script.push_back(*key);
  }
  return script;
}

}  // namespace turfo
