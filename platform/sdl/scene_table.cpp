// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/scene_table.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "support/whole_number.h"
#include "show/show.h"

namespace turfo {

namespace {

// Notes the unit at which each scene hands over to the next.
class SceneRecorder final : public ShowObserver {
 public:
  explicit SceneRecorder(SceneTable& table) : table_(table) {}

  void sceneEnded(int step, std::string_view, const Show& show) override {
    table_.scenes.at(static_cast<std::size_t>(step)).unit = show.clock().now();
  }
  // Nothing to note here: the show's end comes from the result of runShow.
  void showEnding(const Show&) override {}

 private:
  SceneTable& table_;
};

std::string unitRange(const SceneTable& table) {
  return "a unit from 0 to " + std::to_string(table.endUnit);
}

}  // namespace

// Plays the whole show once on a silent host to learn its times, so the call takes as long as that
// run.
SceneTable playedSceneTable() {
  SceneTable table;
  // The entries have to exist before the run, because the recorder writes into them by index.
  for (const std::string_view name : Show::sceneNames()) table.scenes.push_back({name, 0});
  SceneRecorder recorder(table);
  SilentHost host;
  KeyBuffer keys;
  // The display and the show are large; they live on the heap.
  const auto display = std::make_unique<Display>();
  const auto show = std::make_unique<Show>(*display, keys, host, &recorder);
  table.endUnit = show->runShow().unit;
  return table;
}

std::variant<Unit, std::string> resolveStart(std::string_view text, const SceneTable& table) {
  for (const SceneStart& scene : table.scenes) {
    // Names come before numbers, so a scene named with digits would win over that unit.
    if (scene.name == text) return scene.unit;
  }
  if (const std::optional<std::int64_t> unit = wholeNumber(text, table.endUnit)) return *unit;
  return "--start-at '" + std::string(text) + "': must be a scene name from --list-scenes or " +
         unitRange(table);
}

std::optional<Unit> nextSceneStart(const SceneTable& table, Unit unit) {
  for (const SceneStart& scene : table.scenes) {
    // Strictly later, so at a scene's very start the answer is the one after it; in the last scene
    // there is none.
    if (scene.unit > unit) return scene.unit;
  }
  return std::nullopt;
}

// Gives the start before that of the scene now playing: with starts 0, 500, 500 and 900, unit 900
// gives 500 and unit 700 gives 0.
Unit previousSceneStart(const SceneTable& table, Unit unit) {
  Unit current = 0;
  Unit previous = 0;
  for (const SceneStart& scene : table.scenes) {
    if (scene.unit > unit) break;
    // Scenes that share a start count once; otherwise `previous` would become equal to `current`.
    if (scene.unit == current) continue;
    previous = current;
    current = scene.unit;
  }
  return previous;
}

std::string sceneListing(const SceneTable& table) {
  char heading[80];
  std::snprintf(heading, sizeof heading, "%-16s %7s  %9s\n", "scene", "unit", "time");
  std::string listing = heading;
  const auto line = [&](std::string_view name, Unit unit) {
    const double seconds = static_cast<double>(unit) / kUnitsPerSecond;
    const int minutes = static_cast<int>(seconds / 60);
    char text[80];
    // A string_view need not end in a null, so its length is passed as the precision. 151.25
    // seconds print as 2:31.250.
    std::snprintf(text, sizeof text, "%-16.*s %7lld  %2d:%06.3f\n", static_cast<int>(name.size()),
                  name.data(), static_cast<long long>(unit), minutes, seconds - minutes * 60);
    listing += text;
  };
  for (const SceneStart& scene : table.scenes) line(scene.name, scene.unit);
  line("(end)", table.endUnit);
  return listing;
}

}  // namespace turfo
