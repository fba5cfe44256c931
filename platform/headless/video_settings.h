// SPDX-License-Identifier: GPL-2.0-or-later
// What a video holds, chosen by the file's name, and how it is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png/frame_scaling.h"

namespace turfo {

// What a video file holds, chosen by its name's extension: .mp4 is H.264 and AAC with its
// index at the front, for playing while it downloads; .mkv is lossless (FFV1 in RGB, FLAC);
// .webm is VP9 and Opus.
enum class VideoContainer { Mp4, Matroska, WebM };

std::optional<VideoContainer> videoContainerFor(std::string_view path);

// The extensions videoContainerFor knows, for messages: ".mp4, .mkv or .webm".
std::string knownVideoExtensions();

// A stretch of the video that players list and jump to, in nanoseconds from its start.
struct VideoChapter {
  std::string title;
  std::int64_t startNanos = 0;
  std::int64_t endNanos = 0;
};

// What the file says about itself.
struct VideoTags {
  std::string title;
  std::string version;  // of the program that wrote it
  std::string comment;
};

struct VideoSettings {
  int fps = 60;
  int width = kFrameWidth;
  int height = kFrameHeight;
  int sampleRate = 48000;
  VideoContainer container = VideoContainer::Mp4;
  VideoTags tags{};
  std::vector<VideoChapter> chapters{};  // in time order
};

}  // namespace turfo
