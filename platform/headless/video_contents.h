// SPDX-License-Identifier: GPL-2.0-or-later
// What a video of the show says about itself: its tags, and its scenes as chapters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/video_settings.h"
#include "platform/scripted/scene_table.h"

namespace turfo {

// The scenes of `table` that a video shows for some time, as chapters named as the table names
// them, each from its scene's start to the next one's (or the end of the video). The video's
// first frame
// is frame `firstFrame` of the show's clock at `fps`, and it lasts `lengthNanos`.
std::vector<VideoChapter> sceneChapters(const SceneTable& table, std::int64_t firstFrame, int fps,
                                        std::int64_t lengthNanos);

// The nanoseconds from the start of the show to the start of `unit`.
constexpr std::int64_t nanosOfUnit(Unit unit) {
  return unit * kTimerCyclesPerUnit * 1'000'000'000 / kTimerClockHz;
}

// The nanoseconds from the start of the show to frame `frame` at `fps`.
constexpr std::int64_t nanosOfFrame(std::int64_t frame, int fps) {
  return frame * 1'000'000'000 / fps;
}

}  // namespace turfo
