// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scene_log.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scripted/sha256.h"
#include "show/show.h"

namespace turfo {

namespace {

// Builds a tab-separated table in memory, one line for each call from the show. sceneEnded and
// showEnding both go through addLine, which writes the step, scene, time and random count and
// takes the remaining columns from displayColumns. The names here must stay in the order in which
// those two functions append. Screens are hashed as the line is added, so it keeps the state the
// display had at that moment.
constexpr std::string_view kHeader =
    "step\tscene\tunit\trandoms\tmode\tactive\tvisible\tforeground\tbackground\tcursor_row\t"
    "cursor_col\tpage0\tpage1\tpage2\tpage3\tpage4\tpage5\tpage6\tpage7\ttext\n";
// Stands where the current mode has no such screen, so that every line has the same number of
// columns.
constexpr std::string_view kNoHash = "-";

// Each cell as its character code followed by its attribute byte, row-major.
std::string textScreenHash(const TextScreen& screen, const SceneLog::Sha256Text& hash) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(screen.size() * 2);
  for (const TextCell& cell : screen) {
    bytes.push_back(cell.character);
    bytes.push_back(cell.attribute);
  }
  return hash(bytes);
}

// The tab goes before the value, so the first column of a line is written without this function
// and no line ends in a tab.
void appendColumn(std::string& line, std::string_view value) {
  line += '\t';
  line += value;
}

}  // namespace

std::string_view screenModeName(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Console:
      return "Console";
    case ScreenMode::Graphics320:
      return "Graphics320";
    case ScreenMode::Text40:
      return "Text40";
  }
  // A value that no case names is logged as Console.
  return "Console";
}

std::string displayColumns(const Display& display, const SceneLog::Sha256Text& hash) {
  std::string columns(screenModeName(display.mode()));
  for (const int value : {display.activePage(), display.visiblePage(), display.foreground(),
                          display.background(), display.cursor().row, display.cursor().column}) {
    appendColumn(columns, std::to_string(value));
  }
  // Pages are hashed only in Graphics320 and the text screen only in Text40, so in Console all
  // nine of these columns hold "-".
  const bool graphics = display.mode() == ScreenMode::Graphics320;
  for (int page = 0; page < kPageCount; ++page) {
    appendColumn(columns, graphics ? hash(display.page(page)) : std::string(kNoHash));
  }
  const bool text = display.mode() == ScreenMode::Text40;
  appendColumn(columns, text ? textScreenHash(display.textScreen(), hash) : std::string(kNoHash));
  return columns;
}

SceneLog::SceneLog(Sha256Text hash) : hash_(std::move(hash)), text_(kHeader) {}

void SceneLog::sceneEnded(int step, std::string_view scene, const Show& show) {
  addLine(std::to_string(step), scene, show);
}

void SceneLog::showEnding(const Show& show) {
  addLine("end", "endShow", show);
}

void SceneLog::addLine(std::string_view step, std::string_view scene, const Show& show) {
  text_ += step;
  appendColumn(text_, scene);
  appendColumn(text_, std::to_string(show.clock().now()));
  appendColumn(text_, std::to_string(show.random().drawn()));
  appendColumn(text_, displayColumns(show.display(), hash_));
  text_ += '\n';
}

}  // namespace turfo
