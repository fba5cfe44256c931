// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_contents.h"

#include <algorithm>
#include <string>

namespace turfo {

std::vector<VideoChapter> sceneChapters(const SceneTable& table, std::int64_t firstFrame, int fps,
                                        std::int64_t lengthNanos) {
  const std::int64_t videoStart = nanosOfFrame(firstFrame, fps);
  std::vector<VideoChapter> chapters;
  for (std::size_t i = 0; i < table.scenes.size(); ++i) {
    const std::int64_t start = nanosOfUnit(table.scenes[i].unit) - videoStart;
    const std::int64_t end = i + 1 < table.scenes.size()
                                 ? nanosOfUnit(table.scenes[i + 1].unit) - videoStart
                                 : lengthNanos;
    const std::int64_t from = std::clamp<std::int64_t>(start, 0, lengthNanos);
    const std::int64_t to = std::clamp<std::int64_t>(end, 0, lengthNanos);
    // A scene that takes no time is never on screen, and players drop a chapter that starts
    // where the next one does.
    if (to > from) chapters.push_back({std::string(table.scenes[i].name), from, to});
  }
  return chapters;
}

}  // namespace turfo
