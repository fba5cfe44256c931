// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_script_text.h"

#include <utility>

#include "platform/scripted/printable_line.h"
#include "support/whole_number.h"

namespace turfo {

namespace {

// The unit and the key of `UNIT:KEY`, each nothing where it is refused. The one line that says
// why is made only for a refused key, as a script may have many lines, and a key is built only
// where it is kept: built here and copied, it would be read back whole before its pieces were
// all stored, which a script of many keys pays on every line.
struct KeyParts {
  std::optional<Unit> unit;
  std::optional<KeyStroke> key;
  bool complete() const { return unit && key; }
};

KeyParts partsOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return {};
  return {unitFrom(text.substr(0, colon)), keyNamed(text.substr(colon + 1))};
}

// Far longer than any UNIT:KEY, so that a file with no line ends (such as /dev/zero) is
// refused instead of being held whole.
constexpr std::size_t kLongestLine = 4096;

// `text` as a message quotes it.
std::string quoted(std::string_view text) {
  return "'" + printableLine(text) + "'";
}

}  // namespace

Outcome<ScriptedKey> scriptedKeyFrom(std::string_view text, std::string_view what) {
  const KeyParts parts = partsOf(text);
  if (parts.complete()) return ScriptedKey{*parts.unit, *parts.key};
  if (!parts.unit) return Failure{badUnitMessage(what, text)};
  const std::string_view name = text.substr(text.find(':') + 1);
  return Failure{std::string(what) + " " + quoted(text) + ": unknown key " + quoted(name) +
                 "; KEY is " + keyNameSummary()};
}

std::optional<Unit> unitFrom(std::string_view text) {
  return wholeNumber(text, kLatestUnit);
}

std::string badUnitMessage(std::string_view what, std::string_view text) {
  return std::string(what) + " " + quoted(text) + ": UNIT must be a whole number from 0 to " +
         std::to_string(kLatestUnit);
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
  // Room for the "\r" a line may end in.
  if (cut_.size() > kLongestLine + 1) return takeLine(cut_);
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
  if (line.size() > kLongestLine) {
    return Failure{source_ + " line " + std::to_string(number_) + ": longer than " +
                   std::to_string(kLongestLine) + " bytes, which no UNIT:KEY is"};
  }
  if (const KeyParts parts = partsOf(line); parts.complete()) {
    script_.push_back(ScriptedKey{*parts.unit, *parts.key});
    return std::nullopt;
  }
  return Failure{scriptedKeyFrom(line, source_ + " line " + std::to_string(number_)).reason()};
}

}  // namespace turfo
