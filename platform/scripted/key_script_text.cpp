// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_script_text.h"

#include <utility>

#include "support/whole_number.h"

namespace turfo {

namespace {

// The key `UNIT:KEY` names, or nothing; the one line that says why is made only for a refused
// one, as a script may have many lines.
std::optional<ScriptedKey> scriptedKeyIn(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<Unit> unit = unitFrom(text.substr(0, colon));
  const std::optional<KeyStroke> key = keyNamed(text.substr(colon + 1));
  if (!unit || !key) return std::nullopt;
  return ScriptedKey{*unit, *key};
}

}  // namespace

Outcome<ScriptedKey> scriptedKeyFrom(std::string_view text, std::string_view what) {
  if (const std::optional<ScriptedKey> key = scriptedKeyIn(text)) return *key;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || !unitFrom(text.substr(0, colon))) {
    return Failure{badUnitMessage(what, text)};
  }
  const std::string_view name = text.substr(colon + 1);
  return Failure{std::string(what) + " '" + std::string(text) + "': unknown key '" +
                 std::string(name) + "'; KEY is " + keyNameSummary()};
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
  KeyLineReader reader(script, std::string(source));
  if (std::optional<Failure> refused = reader.take(text)) return std::move(*refused);
  if (std::optional<Failure> refused = reader.finish()) return std::move(*refused);
  return script;
}

KeyLineReader::KeyLineReader(KeyScript& script, std::string source)
    : script_(script), source_(std::move(source)) {}

std::optional<Failure> KeyLineReader::take(std::string_view piece) {
  for (std::size_t end = piece.find('\n'); end != std::string_view::npos; end = piece.find('\n')) {
    std::optional<Failure> refused;
    if (cut_.empty()) {
      refused = takeLine(piece.substr(0, end));
    } else {
      cut_.append(piece.substr(0, end));
      refused = takeLine(cut_);
      cut_.clear();
    }
    if (refused) return refused;
    piece.remove_prefix(end + 1);
  }
  cut_.append(piece);
  return std::nullopt;
}

std::optional<Failure> KeyLineReader::finish() {
  if (cut_.empty()) return std::nullopt;
  const std::string last = std::exchange(cut_, {});
  return takeLine(last);
}

std::optional<Failure> KeyLineReader::takeLine(std::string_view line) {
  ++number_;
  if (line.ends_with('\r')) line.remove_suffix(1);  // written on Windows
  if (line.empty()) return std::nullopt;
  if (const std::optional<ScriptedKey> key = scriptedKeyIn(line)) {
    script_.push_back(*key);
    return std::nullopt;
  }
  return Failure{scriptedKeyFrom(line, source_ + " line " + std::to_string(number_)).reason()};
}

}  // namespace turfo
