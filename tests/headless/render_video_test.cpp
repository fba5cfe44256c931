// SPDX-License-Identifier: GPL-2.0-or-later
// Videos written by the built turfomaximatic-render, decoded and compared with its PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/frame_clock.h"
#include "platform/headless/recording_work.h"
#include "platform/scripted/key_script_text.h"
#include "platform/scripted/scene_table.h"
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

// The frames of a whole show: up to the one that shows the end unit.
std::int64_t framesOfShow(Unit end, int fps) {
  return firstFrameFrom(end, fps) + 1;
}

// The lossless video holds, at every frame of the clock, exactly what --png-at shows at that
// frame's unit, whether the frame was written or repeats an earlier one, to the final picture.
TEST(RenderVideo, LosslessFramesEqualThePngsOfTheirUnits) {
  constexpr int kFps = 4;
  Scratch scratch;
  const ToolRun video = scratch.run("--key 0:space --scenes scenes.tsv --video show.mkv --fps " +
                                    std::to_string(kFps));
  ASSERT_EQ(video.status, 0) << video.errors;
  VideoReader reader((scratch / "show.mkv").string());
  ASSERT_TRUE(reader.ok());
  const std::vector<VideoReader::Picture> pictures = reader.pictures();
  const std::int64_t frames = framesOfShow(endUnitOf(scratch), kFps);
  ASSERT_GT(frames, 20);
  ASSERT_LT(pictures.size(), static_cast<std::size_t>(frames));  // unchanged frames are left out
  // The progress bar's measure of the work: every changed picture, and the held one repeated.
  const KeyScript keys = {*scriptedKeyFrom("0:space", "--key")};
  EXPECT_EQ(plannedWork(keys, kFps, true, false).total() + 1,
            static_cast<std::int64_t>(pictures.size()));
  std::string snapshots;
  std::vector<std::int64_t> chosen;
  for (std::int64_t frame = frames - 1; frame >= 0; frame -= 3) {
    chosen.push_back(frame);
    snapshots += " --png-at " + std::to_string(unitOfFrame(frame, kFps)) + ":f" +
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

double squaredDistance(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const double difference = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    sum += difference * difference;
  }
  return sum;
}

// Whatever ended the show, every container's last picture is the final one (exactly so in the
// lossless video; nearer to it than to the picture before it in the others), first shown at
// the frame of the end unit and held --hold seconds (its own frame for 0), the sound as long.
TEST(RenderVideo, EveryEndingEndsOnItsFinalPictureHeldAsAsked) {
  constexpr int kFps = 1;
  struct Case {
    std::string keys;
    std::string video;
    std::string hold;
    double held;
  };
  const std::vector<Case> cases = {
      {"--key 0:space", "show.mkv", "", 3.0},
      {"", "show.mkv", "--hold 0", 1.0 / kFps},
      {"", "show.mp4", "", 3.0},
      {"--key 0:space", "show.mp4", "--hold 1", 1.0},
      {"--key 0:space", "show.webm", "", 3.0},
      {"", "show.webm", "--hold 2", 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + " " + c.video + " " + c.hold);
    Scratch scratch;
    const ToolRun run = scratch.run(c.keys + " --scenes scenes.tsv --fps " + std::to_string(kFps) +
                                    " --video " + c.video + " " + c.hold);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Unit end = endUnitOf(scratch);
    const ToolRun pngs =
        scratch.run(c.keys + " --png-at " + std::to_string(end) + ":end.png --png-at " +
                    std::to_string(end - 1) + ":before.png");
    ASSERT_EQ(pngs.status, 0) << pngs.errors;
    const auto final = readPng((scratch / "end.png").string());
    const auto before = readPng((scratch / "before.png").string());
    ASSERT_TRUE(final && before);
    ASSERT_NE(final->rgb, before->rgb) << "the end unit draws nothing new";

    VideoReader reader((scratch / c.video).string());
    ASSERT_TRUE(reader.ok());
    const bool lossless = c.video.ends_with(".mkv");
    double heldFrom = -1;  // when the trailing pictures like the final one began
    bool lastIsFinal = false;
    reader.eachRgb([&](double seconds, const std::vector<std::uint8_t>& rgb) {
      lastIsFinal = lossless ? rgb == final->rgb
                             : squaredDistance(rgb, final->rgb) < squaredDistance(rgb, before->rgb);
      if (!lastIsFinal) heldFrom = -1;
      if (lastIsFinal && heldFrom < 0) heldFrom = seconds;
    });
    EXPECT_TRUE(lastIsFinal);
    EXPECT_NEAR(heldFrom, static_cast<double>(firstFrameFrom(end, kFps)) / kFps, 1e-3);
    const VideoReader::Ends ends = reader.ends();
    EXPECT_NEAR(ends.video - heldFrom, c.held, 1e-3);
    EXPECT_NEAR(ends.audio, ends.video, 0.1);
  }
}

// What ffprobe says of a file: the lines of `-show_entries ENTRIES` in `format`.
std::vector<std::string> probed(const Scratch& scratch, const std::string& file,
                                const std::string& entries, const std::string& format = "csv=p=0") {
  const ToolRun run =
      scratch.run("-v error -show_entries " + entries + " -of " + format + " " + file, "ffprobe");
  EXPECT_EQ(run.status, 0) << "ffprobe (Debian's ffmpeg) is needed: " << run.errors;
  std::vector<std::string> lines;
  std::istringstream text(run.output);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Every container lists the scenes that are on screen as chapters, named as the scene table
// names them, from their start times to the next one's, and tags itself with a title, the
// program's version and a comment.
TEST(RenderVideo, EveryContainerHasTheScenesAsChaptersAndItsTags) {
  const KeyScript keys = {*scriptedKeyFrom("0:space", "--key")};
  const SceneTable table = playedSceneTable(keys);
  std::vector<std::pair<std::string, double>> scenes;
  for (const SceneStart& scene : table.scenes) {
    const double start = static_cast<double>(scene.unit) / kUnitsPerSecond;
    if (!scenes.empty() && scenes.back().second == start) scenes.pop_back();  // took no time
    scenes.emplace_back(scene.name, start);
  }
  ASSERT_GT(scenes.size(), 3U);
  for (const std::string video : {"show.mkv", "show.mp4", "show.webm"}) {
    SCOPED_TRACE(video);
    const Scratch scratch;
    const ToolRun run = scratch.run("--key 0:space --fps 1 --hold 2 --video " + video);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> chapters =
        probed(scratch, video, "chapter=start_time,end_time:chapter_tags=title");
    ASSERT_EQ(chapters.size(), scenes.size());
    const double length = static_cast<double>(firstFrameFrom(table.endUnit, 1) + 2);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      double start = 0;
      double end = 0;
      char title[64] = {};
      ASSERT_EQ(std::sscanf(chapters[i].c_str(), "%lf,%lf,%63s", &start, &end, title), 3)
          << chapters[i];
      EXPECT_EQ(title, scenes[i].first);
      EXPECT_NEAR(start, scenes[i].second, 1e-3) << title;
      EXPECT_NEAR(end, i + 1 < scenes.size() ? scenes[i + 1].second : length, 1e-3) << title;
    }
    // Matroska's tags are upper case, MP4's lower.
    std::map<std::string, std::string> tags;
    for (const std::string& line : probed(scratch, video, "format_tags", "default=nw=1")) {
      const std::size_t equals = line.find('=');
      std::string key = line.substr(0, equals);
      std::ranges::transform(key, key.begin(), [](unsigned char c) { return std::tolower(c); });
      tags[key] = line.substr(equals + 1);
    }
    EXPECT_EQ(tags["tag:title"], "Turfomaximatic");
    EXPECT_EQ(tags["tag:version"], TURFO_VERSION);
    EXPECT_NE(tags["tag:comment"].find("turfomaximatic-render"), std::string::npos);
  }
}

// A clip's video starts with the first frame of its first unit and ends with the last at or
// before its last, each exactly the picture of its unit, with the sound as long, and lists
// the scenes it shows from its own start.
TEST(RenderVideo, AClipHoldsItsStretchWithItsScenesAsChapters) {
  constexpr int kFps = 2;
  const SceneTable table = playedSceneTable();
  const Unit from = table.scenes.at(5).unit;  // the credits
  const Unit to = static_cast<Unit>(90 * kUnitsPerSecond);
  const Scratch scratch;
  const ToolRun run = scratch.run("--from creditsScene --to 1:30 --fps 2 --video clip.mkv");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::int64_t first = firstFrameFrom(from, kFps);
  const std::int64_t end = firstFrameFrom(to + 1, kFps);
  const ToolRun pngs =
      scratch.run("--png-at " + std::to_string(unitOfFrame(first, kFps)) + ":first.png --png-at " +
                  std::to_string(unitOfFrame(end - 1, kFps)) + ":last.png");
  ASSERT_EQ(pngs.status, 0) << pngs.errors;

  VideoReader reader((scratch / "clip.mkv").string());
  ASSERT_TRUE(reader.ok());
  std::vector<std::pair<double, std::vector<std::uint8_t>>> pictures;
  reader.eachRgb([&](double seconds, const std::vector<std::uint8_t>& rgb) {
    if (pictures.empty() || pictures.back().second != rgb) pictures.emplace_back(seconds, rgb);
  });
  ASSERT_GE(pictures.size(), 2U);
  EXPECT_NEAR(pictures.front().first, 0.0, 1e-6);
  EXPECT_EQ(pictures.front().second, readPng((scratch / "first.png").string())->rgb);
  EXPECT_EQ(pictures.back().second, readPng((scratch / "last.png").string())->rgb);
  const double length = static_cast<double>(end - first) / kFps;
  const VideoReader::Ends ends = reader.ends();
  EXPECT_NEAR(ends.video, length, 1e-3);
  EXPECT_NEAR(ends.audio, length, 0.1);

  const double start = static_cast<double>(first) / kFps;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < table.scenes.size(); ++i) {
    const SceneStart& scene = table.scenes[i];
    const double at = static_cast<double>(scene.unit) / kUnitsPerSecond - start;
    const bool tookTime = i + 1 == table.scenes.size() || table.scenes[i + 1].unit > scene.unit;
    if (tookTime && scene.unit >= from && scene.unit <= to && at < length) {
      char line[96];
      std::snprintf(line, sizeof line, "%.3f,%.*s", std::max(at, 0.0),
                    static_cast<int>(scene.name.size()), scene.name.data());
      expected.emplace_back(line);
    }
  }
  std::vector<std::string> chapters;
  for (const std::string& chapter :
       probed(scratch, "clip.mkv", "chapter=start_time:chapter_tags=title")) {
    double at = 0;
    char title[64] = {};
    std::sscanf(chapter.c_str(), "%lf,%63s", &at, title);
    char line[96];
    std::snprintf(line, sizeof line, "%.3f,%s", at, title);
    chapters.emplace_back(line);
  }
  EXPECT_EQ(chapters, expected);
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
