// SPDX-License-Identifier: GPL-2.0-or-later
// The video writer through FFmpeg: containers, codecs and encoders.
#pragma once

#include <memory>
#include <span>

#include "platform/headless/video_sink.h"

namespace turfo {

// Encodes a video through FFmpeg's libraries into an open file, which FFmpeg never opens by
// name.
class VideoWriter final : public VideoSink {
 public:
  VideoWriter(OutputFile& file, const VideoSettings& settings);
  ~VideoWriter() override;

  void addFrame(const RgbImage& view, std::int64_t index) override;
  void addAudio(std::span<const float> samples) override;
  void finish(std::int64_t frameCount) override;

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
};

}  // namespace turfo
