// SPDX-License-Identifier: GPL-2.0-or-later
// How the built turfomaximatic-render treats the files it is asked to write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/headless/render_tool.h"

namespace turfo {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::kTool;
using testing::Scratch;
using testing::ToolRun;

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(RenderOutputs, OneFileNamedTwiceIsRefusedBeforeAnythingRuns) {
  Scratch scratch;
  put(scratch / "old.tsv", "old");
  fs::create_symlink("old.tsv", scratch / "link.tsv");
  fs::create_directory(scratch / "frames");
  fs::create_directory(scratch / "sub");
  for (const std::string arguments :
       {"--scenes x.tsv --sound ./x.tsv", "--scenes old.tsv --sound link.tsv",
        "--wav a.wav --png-at 5:sub/../a.wav", "--frames frames --png-at 5:frames/frame_000001.png",
        "--scenes - --sound -"}) {
    const ToolRun run = scratch.run("--key 0:space " + arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(scratch.entries(),
              (std::vector<std::string>{"frames", "link.tsv", "old.tsv", "sub"}))
        << arguments;
    EXPECT_TRUE(fs::is_empty(scratch / "frames"));
    EXPECT_EQ(contentsOf(scratch / "old.tsv"), "old");
  }
}

TEST(RenderOutputs, FramesGoOnlyIntoANewOrEmptyFolderWhoseParentExists) {
  Scratch scratch;
  fs::create_directory(scratch / "used");
  put(scratch / "used" / "frame_000000.png", "an earlier run's frame");
  const ToolRun used = scratch.run("--key 0:space --fps 1 --frames used");
  EXPECT_EQ(used.status, 1);
  EXPECT_NE(used.errors.find("already holds files"), std::string::npos) << used.errors;
  EXPECT_EQ(contentsOf(scratch / "used" / "frame_000000.png"), "an earlier run's frame");
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "used"), {}), 1);

  const ToolRun deep = scratch.run("--key 0:space --fps 1 --frames a/b/c");
  EXPECT_EQ(deep.status, 1);
  EXPECT_FALSE(fs::exists(scratch / "a"));

  const ToolRun fresh = scratch.run("--key 0:space --fps 1 --frames fresh/");
  EXPECT_EQ(fresh.status, 0) << fresh.errors;
  EXPECT_TRUE(fs::exists(scratch / "fresh" / "frame_000000.png"));
}

// Names that FFmpeg would read as protocols, and the longest name a folder allows.
TEST(RenderOutputs, AnyLegalNameIsAFile) {
  Scratch scratch;
  fs::create_directory(scratch / "a:b");
  const std::string longName = std::string(251, 'n') + ".wav";
  const ToolRun run = scratch.run(
      "--key 0:space --fps 1 --video pipe:x.mp4 --png-at 9:a:b/c.png --wav " + longName);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_GT(fs::file_size(scratch / "pipe:x.mp4"), 1000U);
  EXPECT_TRUE(fs::exists(scratch / "a:b" / "c.png"));
  EXPECT_GT(fs::file_size(scratch / longName), 44U);
}

TEST(RenderOutputs, LogsGoToStandardOutputAndDevicesAreWrittenInPlace) {
  Scratch scratch;
  const ToolRun run = scratch.run("--key 0:space --scenes - --sound /dev/null --wav /dev/null");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with("step\tscene\tunit")) << run.output.substr(0, 80);
  EXPECT_TRUE(scratch.entries().empty());
}

TEST(RenderOutputs, InformationThatCannotBeWrittenIsAFailure) {
  for (const std::string option : {"--help", "--version"}) {
    const std::string command = "'" + kTool + "' " + option + " >/dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << option;
  }
}

// Interrupted while writing a picture sequence, the tool leaves no trace: the folder it
// created, its temporaries and its other outputs go, and earlier files stay as they were.
TEST(RenderOutputs, ASignalEndsTheRunWithItsStatusAndNoTemporaries) {
  Scratch scratch;
  put(scratch / "scenes.tsv", "old");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(scratch.path().c_str()) != 0) ::_exit(126);
      ::execl(kTool.c_str(), kTool.c_str(), "--scenes", "scenes.tsv", "--frames", "frames",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Wait until frames are being written, then interrupt.
    for (int tries = 0; tries < 2000; ++tries) {
      std::error_code error;
      if (fs::exists(scratch / "frames", error) && !fs::is_empty(scratch / "frames", error)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(::kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(scratch.entries(), std::vector<std::string>{"scenes.tsv"}) << signal;
    EXPECT_EQ(contentsOf(scratch / "scenes.tsv"), "old");
  }
}

}  // namespace
}  // namespace turfo
