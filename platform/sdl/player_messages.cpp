// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_messages.h"

#include <filesystem>

#include "platform/scripted/show_moment.h"
#include "platform/sdl/message_text.h"

namespace turfo {

namespace {

// Composes the short texts the player lays over the picture, one string for each line on the
// display. Scene lines pair a name looked up in the scene table with the time of the unit, and
// longer texts go through wrapped, which may split them over several lines.
constexpr std::string_view kHint =
    "Space is part of the show - Pause pauses, Ctrl+Q quits, F1 lists the keys";

// The scene seen from `unit`: of the scenes that start at the same unit, the last, as the
// earlier ones draw nothing there.
std::string_view scenePlaying(const SceneTable& scenes, Unit unit) {
  std::string_view playing;
  for (const SceneStart& scene : scenes.scenes) {
    // The last match wins, which needs the table in order of start: with starts 0, 500 and 500,
    // unit 500 gives the third name.
    if (scene.unit <= unit) playing = scene.name;
  }
  return playing;
}

}  // namespace

std::vector<std::string> startMessage(const SceneTable& scenes, Unit unit) {
  std::vector<std::string> lines =
      unit == 0 ? std::vector<std::string>{} : sceneMessage(scenes, unit);
  for (std::string& line : wrapped(kHint)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> sceneMessage(const SceneTable& scenes, Unit unit) {
  return {std::string(scenePlaying(scenes, unit)) + " " + showTime(unit)};
}

std::vector<std::string> savedMessage(const std::string& path, bool inPicturesFolder) {
  const std::filesystem::path saved(path);
  std::vector<std::string> lines{"Saved " + saved.filename().string()};
  if (inPicturesFolder) return lines;
  // A bare file name has an empty parent path, so the path is made absolute before its folder is
  // taken.
  const std::string folder = std::filesystem::absolute(saved).parent_path().string();
  for (std::string& line : wrapped("in " + folder)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> closingMessage() {
  return {"Press any key to close"};
}

}  // namespace turfo
