// SPDX-License-Identifier: GPL-2.0-or-later
// Where the video recorder sends its pictures and sound: the video writer, which lives in a
// module of its own so that only runs that write a video load FFmpeg.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "display/screen_image.h"
#include "platform/files/output_file.h"
#include "platform/headless/video_settings.h"

namespace turfo {

// A video being written into an open file. The picture has a variable frame rate: a frame is
// added only when the picture changes, at its place on the 1/fps clock, and stays until the
// next one. Audio arrives as mono float samples at the settings' sample rate. Every call
// throws std::runtime_error with a clear message on failure.
class VideoSink {
 public:
  VideoSink() = default;
  virtual ~VideoSink() = default;
  VideoSink(const VideoSink&) = delete;
  VideoSink& operator=(const VideoSink&) = delete;

  // `view` (the screen's image, enlarged to the frame in whole pixels) is seen from frame
  // `index` on; indexes grow from one call to the next.
  virtual void addFrame(const RgbImage& view, std::int64_t index) = 0;
  virtual void addAudio(std::span<const float> samples) = 0;
  // Ends the picture after `frameCount` frames, flushes the encoders and completes the file.
  virtual void finish(std::int64_t frameCount) = 0;
};

// The module's one entry point, found by this name. Both sides are built together, so C++
// types and exceptions cross it; C linkage only keeps the name plain.
using CreateVideoSink = VideoSink*(OutputFile& file, const VideoSettings& settings);
inline constexpr const char* kCreateVideoSinkName = "turfo_create_video_sink";

// Loads the video module (beside the program in the build tree, else at its installed place)
// and opens a video into `file`. Throws std::runtime_error naming the module when it is
// missing or broken.
std::unique_ptr<VideoSink> openVideoSink(OutputFile& file, const VideoSettings& settings);

}  // namespace turfo
