// SPDX-License-Identifier: GPL-2.0-or-later
// Video files through FFmpeg: containers, codecs and the writer.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "display/screen_image.h"
#include "platform/files/output_file.h"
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

// Encodes a video through FFmpeg's libraries into an open file, which FFmpeg never opens by
// name. The picture has a variable frame rate: a frame is added only when the picture
// changes, at its place on the 1/fps clock, and stays until the next one. Audio arrives as
// mono float samples at settings.sampleRate. Throws std::runtime_error with a clear message on
// failure.
class VideoWriter {
 public:
  VideoWriter(OutputFile& file, const VideoSettings& settings);
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // `view` (the screen's image, enlarged here to the frame in whole pixels) is seen from
  // frame `index` on; indexes grow from one call to the next.
  void addFrame(const RgbImage& view, std::int64_t index);
  void addAudio(std::span<const float> samples);
  // Ends the picture after `frameCount` frames, flushes the encoders and completes the file.
  void finish(std::int64_t frameCount);

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
};

}  // namespace turfo
