// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scene_table.h"

#include <cstdio>
#include <span>

#include "platform/scripted/show_moment.h"
#include "platform/scripted/unattended_run.h"

namespace turfo {

namespace {

// Notes the unit at which each scene hands over to the next.
class SceneRecorder final : public ShowObserver {
 public:
  SceneRecorder(SceneTable& table, std::span<const std::string_view> names)
      : table_(table), names_(names) {}

  void sceneEnded(int step, std::string_view, const Show& show) override {
    // The row added is for the scene that follows, which starts where this one ends. The first
    // scene is already in the table, so step 1 adds names_[1], the second name; step must stay
    // below the number of names.
    table_.scenes.push_back({names_[static_cast<std::size_t>(step)], show.clock().now()});
  }
  void showEnding(const Show&) override {}

 private:
  SceneTable& table_;
  std::span<const std::string_view> names_;
};

}  // namespace

SceneTable playedSceneTable(const KeyScript& keys) {
  SceneTable table;
  const std::span names = Show::sceneNames();
  // No scene ends before the first one, so its row is added here and the recorder adds the others.
  table.scenes.push_back({names.front(), 0});
  SceneRecorder recorder(table, names);
  table.endUnit = UnattendedRun(keys, &recorder).play().unit;
  return table;
}

std::optional<Unit> nextSceneStart(const SceneTable& table, Unit unit) {
  for (const SceneStart& scene : table.scenes) {
    // The rows must be in order of unit. With starts 0, 100 and 250, unit 100 gives 250, and unit
    // 250 gives nothing.
    if (scene.unit > unit) return scene.unit;
  }
  return std::nullopt;
}

Unit previousSceneStart(const SceneTable& table, Unit unit) {
  Unit current = 0;
  Unit previous = 0;
  for (const SceneStart& scene : table.scenes) {
    if (scene.unit > unit) break;
    // Scenes that share a start count as one, or previous would become the current start. With
    // starts 0, 100, 100 and 250, unit 120 gives 0, not 100.
    if (scene.unit == current) continue;
    previous = current;
    current = scene.unit;
  }
  return previous;
}

std::string sceneListing(const SceneTable& table) {
  const auto line = [](std::string_view name, std::string_view unit, std::string_view time) {
    char text[80];
    // Each length is passed as the precision because a string_view need not end in a NUL.
    std::snprintf(text, sizeof text, "%-16.*s %7.*s  %9.*s\n", static_cast<int>(name.size()),
                  name.data(), static_cast<int>(unit.size()), unit.data(),
                  static_cast<int>(time.size()), time.data());
    return std::string(text);
  };
  std::string listing = line("scene", "unit", "time");
  const auto scene = [&](std::string_view name, Unit unit) {
    listing += line(name, std::to_string(unit), showTime(unit));
  };
  for (const SceneStart& start : table.scenes) scene(start.name, start.unit);
  scene("(end)", table.endUnit);
  return listing;
}

}  // namespace turfo
