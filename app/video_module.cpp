// SPDX-License-Identifier: GPL-2.0-or-later
// The render tool's video writer as a module of its own, loaded only by runs that write a
// video, so that every other run starts without FFmpeg's libraries.
#include <type_traits>

#include "platform/headless/video/video_writer.h"

extern "C" __attribute__((visibility("default"))) turfo::VideoSink* turfo_create_video_sink(
    turfo::OutputFile& file, const turfo::VideoSettings& settings) {
  return new turfo::VideoWriter(file, settings);
}

static_assert(std::is_same_v<decltype(turfo_create_video_sink), turfo::CreateVideoSink>,
              "the entry point has the type the render tool calls it with");
