// SPDX-License-Identifier: GPL-2.0-or-later
// What a video holds, chosen by the file's name, and how it is made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/png/frame_scaling.h"

namespace turfo {

// What a video file holds, chosen by its name's extension: .mp4 is H.264 and AAC with its
// index at the front, for playing while it downloads; .mkv is lossless (FFV1 in RGB, FLAC);
// .webm is VP9 and Opus.
enum class VideoContainer { Mp4, Matroska, WebM };

std::optional<VideoContainer> videoContainerFor(std::string_view path);

// The extensions videoContainerFor knows, for messages: ".mp4, .mkv or .webm".
std::string knownVideoExtensions();

struct VideoSettings {
  int fps = 60;
  int width = kFrameWidth;
  int height = kFrameHeight;
  int sampleRate = 48000;
  VideoContainer container = VideoContainer::Mp4;
};

}  // namespace turfo
