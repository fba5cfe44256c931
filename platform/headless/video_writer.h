// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <span>
#include <string>

#include "display/screen_image.h"
#include "platform/png/frame_scaling.h"

namespace turfo {

struct VideoSettings {
  int fps = 60;
  int width = kFrameWidth;
  int height = kFrameHeight;
  int sampleRate = 48000;
};

// Encodes an .mp4 (H.264 picture, AAC sound) through FFmpeg's libraries. Frames arrive at
// exactly settings.width x height, one per 1/fps second; audio arrives as mono float samples
// at settings.sampleRate. Throws std::runtime_error with a clear message on failure.
class VideoWriter {
 public:
  VideoWriter(const std::string& path, const VideoSettings& settings);
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  void addFrame(const RgbImage& frame);
  void addAudio(std::span<const float> samples);
  // Flushes the encoders and writes the trailer; the file is complete only after this.
  void finish();

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
};

}  // namespace turfo
