// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/staged_outputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace turfo {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class StagedOutputsTest : public ::testing::Test {
 protected:
  fs::path directory_ = fs::temp_directory_path() / ("turfo-staged-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(directory_); }
  void TearDown() override { fs::remove_all(directory_); }
  std::vector<std::string> entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> entries() const { return entries(directory_); }
};

TEST_F(StagedOutputsTest, CommitMovesEachFileIntoPlaceKeepingTheReplacedFilesMode) {
  const fs::path replaced = directory_ / "log.tsv";
  const fs::path fresh = directory_ / "new.tsv";
  put(replaced, "old");
  ::chmod(replaced.c_str(), 0640);
  {
    StagedOutputs outputs;
    outputs.stage(replaced.string()).write("new");
    outputs.stage(fresh.string()).write("fresh");
    EXPECT_EQ(contentsOf(replaced), "old");
    EXPECT_FALSE(fs::exists(fresh));
    outputs.commit();
  }
  EXPECT_EQ(contentsOf(replaced), "new");
  EXPECT_EQ(contentsOf(fresh), "fresh");
  EXPECT_EQ(entries(), (std::vector<std::string>{"log.tsv", "new.tsv"}));
  EXPECT_EQ(modeOf(replaced), 0640U);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(fresh), 0666 & ~mask);
}

TEST_F(StagedOutputsTest, WithoutCommitTheTemporariesGoAndOldFilesStay) {
  const fs::path kept = directory_ / "kept.png";
  put(kept, "the old picture");
  {
    StagedOutputs outputs;
    outputs.stage(kept.string()).write("half a pict");
    outputs.stage((directory_ / "fresh.png").string()).write("x");
  }
  EXPECT_EQ(contentsOf(kept), "the old picture");
  EXPECT_EQ(entries(), std::vector<std::string>{"kept.png"});
}

TEST_F(StagedOutputsTest, APipeIsOpenedOnceAndWrittenInPlace) {
  const fs::path pipe = directory_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    StagedOutputs outputs;
    outputs.stage(pipe.string()).write("through the pipe");
    outputs.commit();
  }
  char text[64] = {};
  EXPECT_EQ(::read(reader, text, sizeof text), 16);
  EXPECT_STREQ(text, "through the pipe");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
}

// Another user who can write to the folder swaps the temporary for a link to a file of
// theirs (or of anyone's): the data still goes to the file first opened, and nothing is moved.
TEST_F(StagedOutputsTest, ATemporarySwappedForALinkIsNeitherFollowedNorMovedIntoPlace) {
  const fs::path victim = directory_ / "victim";
  const fs::path target = directory_ / "out.tsv";
  put(victim, "precious");
  put(target, "old");
  StagedOutputs outputs;
  OutputFile& file = outputs.stage(target.string());
  std::string temporary;
  for (const std::string& name : entries()) {
    if (name.starts_with(".turfo-")) temporary = name;
  }
  ASSERT_FALSE(temporary.empty());
  fs::remove(directory_ / temporary);
  fs::create_symlink(victim, directory_ / temporary);
  file.write("attacker's choice");
  EXPECT_THROW(outputs.commit(), std::runtime_error);
  EXPECT_EQ(contentsOf(victim), "precious");
  EXPECT_EQ(contentsOf(target), "old");
}

TEST_F(StagedOutputsTest, OneFileUnderTwoNamesIsRefused) {
  put(directory_ / "x.tsv", "");
  fs::create_symlink(directory_ / "x.tsv", directory_ / "link.tsv");
  fs::create_hard_link(directory_ / "x.tsv", directory_ / "hard.tsv");
  fs::create_directories(directory_ / "sub");
  const std::string d = directory_.string();
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {d + "/x.tsv", d + "/./x.tsv"},    {d + "/x.tsv", d + "/link.tsv"},
      {d + "/x.tsv", d + "/hard.tsv"},   {d + "/new.tsv", d + "/sub/../new.tsv"},
      {d + "/new.tsv", d + "//new.tsv"},
  };
  for (const auto& [first, second] : pairs) {
    StagedOutputs outputs;
    outputs.stage(first);
    EXPECT_THROW(outputs.stage(second), OutputConflict) << first << " and " << second;
  }
  StagedOutputs devices;
  devices.stage("/dev/null");
  EXPECT_NO_THROW(devices.stage("/dev/null"));  // writing nowhere twice is harmless
}

TEST_F(StagedOutputsTest, RefusesTargetsThatCannotBeWritten) {
  StagedOutputs outputs;
  for (const fs::path& target : {directory_ / "missing" / "x.wav", directory_}) {
    try {
      outputs.stage(target.string());
      ADD_FAILURE() << "staged " << target;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
    }
  }
}

TEST_F(StagedOutputsTest, ANameOfTheLongestLegalLengthWorks) {
  const fs::path target = directory_ / (std::string(251, 'n') + ".tsv");
  StagedOutputs outputs;
  outputs.stage(target.string()).write("long");
  outputs.commit();
  EXPECT_EQ(contentsOf(target), "long");
}

TEST_F(StagedOutputsTest, EveryTargetIsCheckedBeforeTheFirstIsReplaced) {
  const fs::path first = directory_ / "a.tsv";
  const fs::path second = directory_ / "b.tsv";
  put(first, "old a");
  StagedOutputs outputs;
  outputs.stage(first.string()).write("new a");
  outputs.stage(second.string()).write("new b");
  fs::create_directory(second);  // appears while the show runs
  EXPECT_THROW(outputs.commit(), std::runtime_error);
  EXPECT_EQ(contentsOf(first), "old a");
}

TEST_F(StagedOutputsTest, TheSequenceFolderIsNewOrEmptyAndOnlyItsLastPartIsCreated) {
  const fs::path frames = directory_ / "frames";
  {
    StagedOutputs outputs;
    outputs.prepareDirectory(frames.string() + "/");
    OutputFile& frame = outputs.stageInDirectory("frame_000000.png");
    frame.write("x");
    frame.close();
  }
  EXPECT_FALSE(fs::exists(frames));  // created for a run that failed, so removed again
  {
    StagedOutputs outputs;
    EXPECT_THROW(outputs.prepareDirectory((directory_ / "a" / "b").string()), std::runtime_error);
    EXPECT_FALSE(fs::exists(directory_ / "a"));
    outputs.prepareDirectory(frames.string());
    outputs.stageInDirectory("frame_000000.png").write("x");
    EXPECT_THROW(outputs.stage((frames / "other.png").string()), OutputConflict);
    outputs.commit();
  }
  EXPECT_EQ(contentsOf(frames / "frame_000000.png"), "x");
  StagedOutputs again;
  EXPECT_THROW(again.prepareDirectory(frames.string()), std::runtime_error);  // holds a frame
}

// SIGINT, SIGTERM and SIGHUP end a run with 128 + the signal, leaving the old files alone.
TEST_F(StagedOutputsTest, ASignalRemovesEveryTemporaryAndEndsWithItsStatus) {
  const fs::path kept = directory_ / "kept.tsv";
  put(kept, "old");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StagedOutputs outputs;
      outputs.stage(kept.string()).write("new");
      outputs.prepareDirectory((directory_ / "frames").string());
      outputs.stageInDirectory("frame_000000.png").write("frame");
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(entries(), std::vector<std::string>{"kept.tsv"}) << signal;
    EXPECT_EQ(contentsOf(kept), "old");
  }
}

}  // namespace
}  // namespace turfo
