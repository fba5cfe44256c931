// SPDX-License-Identifier: GPL-2.0-or-later
// Videos written by the built turfomaximatic-render, decoded and compared with its PNGs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/frame_clock.h"
#include "tests/headless/png_reader.h"
#include "tests/headless/render_tool.h"
#include "tests/headless/video_reader.h"

namespace turfo {
namespace {

using testing::contentsOf;
using testing::kTool;
using testing::readPng;
using testing::Scratch;
using testing::tableOf;
using testing::ToolRun;
using testing::unitOf;
using testing::VideoReader;

Unit endUnitOf(const Scratch& scratch) {
  return unitOf(tableOf(scratch / "scenes.tsv").back().at(2));
}

// Frames on the clock up to and including the show's last unit.
std::int64_t framesUpTo(Unit end, int fps) {
  std::int64_t frames = 0;
  while (FrameClock::unitOfFrame(frames, fps) <= end) ++frames;
  return frames;
}

// The lossless video holds, at every frame of the clock, exactly what --png-at shows at that
// frame's unit, whether the frame was written or repeats an earlier one.
TEST(RenderVideo, LosslessFramesEqualThePngsOfTheirUnits) {
  constexpr int kFps = 4;
  Scratch scratch;
  const ToolRun video = scratch.run("--key 0:space --scenes scenes.tsv --video show.mkv --fps " +
                                    std::to_string(kFps));
  ASSERT_EQ(video.status, 0) << video.errors;
  VideoReader reader((scratch / "show.mkv").string());
  ASSERT_TRUE(reader.ok());
  const std::vector<VideoReader::Picture> pictures = reader.pictures();
  const std::int64_t frames = framesUpTo(endUnitOf(scratch), kFps);
  ASSERT_GT(frames, 20);
  ASSERT_LT(pictures.size(), static_cast<std::size_t>(frames));  // unchanged frames are left out
  std::string snapshots;
  std::vector<std::int64_t> chosen;
  for (std::int64_t frame = 0; frame < frames; frame += 3) {
    chosen.push_back(frame);
    snapshots += " --png-at " + std::to_string(FrameClock::unitOfFrame(frame, kFps)) + ":f" +
                 std::to_string(frame) + ".png";
  }
  const ToolRun pngs = scratch.run("--key 0:space" + snapshots);
  ASSERT_EQ(pngs.status, 0) << pngs.errors;
  for (const std::int64_t frame : chosen) {
    // The picture on screen at this frame's time: the last one that started by then.
    const double at = static_cast<double>(frame) / kFps + 1e-4;
    const VideoReader::Picture* shown = nullptr;
    for (const auto& picture : pictures) {
      if (picture.seconds <= at) shown = &picture;
    }
    ASSERT_NE(shown, nullptr) << frame;
    const auto png = readPng((scratch / ("f" + std::to_string(frame) + ".png")).string());
    ASSERT_TRUE(png);
    std::vector<std::uint8_t> rgb;
    const std::vector<std::uint8_t>& bgr0 = shown->planes.at(0);
    for (std::size_t i = 0; i < bgr0.size(); i += 4) {
      rgb.insert(rgb.end(), {bgr0[i + 2], bgr0[i + 1], bgr0[i]});
    }
    EXPECT_EQ(rgb, png->rgb) << "frame " << frame;
  }
}

// A farewell end holds the final picture in silence (3 s unless asked otherwise); a space
// during the growth ends the video at once.
TEST(RenderVideo, OnlyAFarewellEndHoldsTheFinalPicture) {
  constexpr int kFps = 1;
  const std::vector<std::pair<std::string, double>> cases = {
      {"--key 0:space", 0.0}, {"", 3.0}, {"--hold 1", 1.0}};
  for (const auto& [arguments, held] : cases) {
    Scratch scratch;
    const ToolRun run = scratch.run(arguments + " --scenes scenes.tsv --video show.mp4 --fps 1");
    ASSERT_EQ(run.status, 0) << run.errors;
    VideoReader reader((scratch / "show.mp4").string());
    ASSERT_TRUE(reader.ok());
    const Unit end = endUnitOf(scratch);
    const double picture = static_cast<double>(framesUpTo(end, kFps)) / kFps + held;
    const double sound = static_cast<double>(firstSampleOfUnit(end, 48000)) / 48000.0 + held;
    EXPECT_NEAR(reader.seconds(reader.video()), picture, 1e-3) << arguments;
    EXPECT_NEAR(reader.seconds(reader.audio()), sound, 1024.0 / 48000.0) << arguments;
  }
}

// The video writer is loaded only for a video; a copy of the tool without it, or with a
// damaged one beside it, fails in one line naming the module once, and replaces no output.
TEST(RenderVideo, AMissingOrBrokenVideoModuleFailsBeforeAnyOutput) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken module" : "missing module");
    const Scratch scratch;
    std::filesystem::create_directory(scratch / "bin");
    const std::string tool = (scratch / "bin" / "turfomaximatic-render").string();
    std::filesystem::copy_file(kTool, tool);
    if (broken) std::ofstream(scratch / "bin" / "turfomaximatic-video.so") << "not a module";
    std::ofstream(scratch / "old.mp4") << "old";

    const ToolRun run = scratch.run("--scenes scenes.tsv --video old.mp4", tool);
    EXPECT_EQ(run.status, 1);
    const std::size_t named = run.errors.find("turfomaximatic-video.so");
    EXPECT_NE(named, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("turfomaximatic-video.so", named + 1), std::string::npos)
        << "the module named twice: " << run.errors;
    EXPECT_EQ(std::ranges::count(run.errors, '\n'), 1) << run.errors;
    EXPECT_EQ(contentsOf(scratch / "old.mp4"), "old");
    EXPECT_FALSE(std::filesystem::exists(scratch / "scenes.tsv"));
  }
}

// A run that writes no video does not need the module at all.
TEST(RenderVideo, RunsWithoutAVideoNeedNoVideoModule) {
  const Scratch scratch;
  std::filesystem::create_directory(scratch / "bin");
  const std::string tool = (scratch / "bin" / "turfomaximatic-render").string();
  std::filesystem::copy_file(kTool, tool);
  const ToolRun run = scratch.run("--scenes scenes.tsv", tool);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(tableOf(scratch / "scenes.tsv").empty());
}

}  // namespace
}  // namespace turfo
