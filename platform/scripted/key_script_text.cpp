// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_script_text.h"

#include "support/whole_number.h"

namespace turfo {

std::variant<ScriptedKey, std::string> scriptedKeyFrom(std::string_view text,
                                                       std::string_view what) {
  const std::size_t colon = text.find(':');
  const std::optional<Unit> unit = unitFrom(text.substr(0, colon));
  if (colon == std::string_view::npos || !unit) return badUnitMessage(what, text);
  const std::string_view name = text.substr(colon + 1);
  const std::optional<KeyStroke> key = keyNamed(name);
  if (!key) {
    return std::string(what) + " '" + std::string(text) + "': unknown key '" + std::string(name) +
           "'; KEY is " + keyNameSummary();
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

KeyScriptText keyScriptFrom(std::string_view text) {
  KeyScript script;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    auto key = scriptedKeyFrom(text.substr(0, comma), "key");
    if (auto* error = std::get_if<std::string>(&key)) return std::move(*error);
    script.push_back(std::get<ScriptedKey>(key));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return std::string("keys end with a comma: UNIT:KEY is missing after it");
  }
  return script;
}

}  // namespace turfo
