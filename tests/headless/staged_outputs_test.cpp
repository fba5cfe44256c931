// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/staged_outputs.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace turfo {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, the same as an empty file. Tests that must
// tell the two apart also look at entries() or fs::exists.
std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Truncates a file that is already there, so its mode, owner and links stay as they were. The
// stream is a temporary, so the text is flushed and the file closed by the end of the statement.
void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Follows links, as stat does. The mask drops the file type but keeps the setuid, setgid and
// sticky bits beside the permissions, so a mode such as 02750 can be compared whole.
mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Runs `body` in a child process; returns its exit status, or -1 when it did not exit.
int statusOf(const std::function<int()>& body) {
  // Signal handlers, resource limits, user ids and the working folder that `body` changes belong
  // to the child alone, so the test process goes on unaffected.
  const pid_t child = ::fork();
  if (child == 0) {
    int status = 3;
    try {
      status = body();
    } catch (...) {
      // An exception must not unwind into the copy of the test runner that the child carries. It
      // becomes status 4, which no body here returns by itself.
      status = 4;
    }
    ::_exit(status);
  }
  int status = 0;
  // A child killed by a signal has not exited in the sense of WIFEXITED, so it gives -1. That
  // keeps it apart from a child that caught the signal and exited with 128 plus its number.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

class StagedOutputsTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder. The
  // path is worked out before any fork, so a child uses its parent's folder and not one named
  // after its own id.
  fs::path directory_ = fs::temp_directory_path() / ("turfo-staged-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(directory_); }
  void TearDown() override { fs::remove_all(directory_); }
  // Directory order is unspecified, so the names are sorted to compare with a fixed list. Dot
  // files are included, so a temporary left behind makes such a comparison fail.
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
    // Until commit() the written text is only in the temporaries: the old file still reads as
    // before and the new name does not exist.
    EXPECT_EQ(contentsOf(replaced), "old");
    EXPECT_FALSE(fs::exists(fresh));
    outputs.commit();
  }
  EXPECT_EQ(contentsOf(replaced), "new");
  EXPECT_EQ(contentsOf(fresh), "fresh");
  EXPECT_EQ(entries(), (std::vector<std::string>{"log.tsv", "new.tsv"}));
  EXPECT_EQ(modeOf(replaced), 0640U);
  // The mask can only be read by setting another, so it is set to 0 and put back at once. With a
  // mask of 022, for example, the fresh file must have mode 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(fresh), 0666 & ~mask);
}

TEST_F(StagedOutputsTest, WithoutCommitTheTemporariesGoAndOldFilesStay) {
  const fs::path kept = directory_ / "kept.png";
  put(kept, "the old picture");
  {
    // The block ends without commit(), so the destructor has to remove both temporaries, the one
    // with a target to replace and the one without.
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
  // The reading end is opened first and without blocking, since a plain open of a pipe waits for
  // the other side. Keeping it open also keeps the written bytes in the pipe after the writer has
  // closed.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    StagedOutputs outputs;
    outputs.stage(pipe.string()).write("through the pipe");
    outputs.commit();
  }
  char text[64] = {};
  // "through the pipe" is 16 bytes, and the rest of the zeroed buffer ends the string for the
  // comparison below.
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
  // The reference is kept so that the write can come after the swap, while the file opened by
  // stage() is still in use.
  OutputFile& file = outputs.stage(target.string());
  std::string temporary;
  // The temporary lies in the target's own folder and is known here only by its prefix, so a
  // change of that prefix must be made here too.
  for (const std::string& name : entries()) {
    if (name.starts_with(".turfo-")) temporary = name;
  }
  ASSERT_FALSE(temporary.empty());
  // Removing the name leaves the open file alive. The later write goes to that nameless file, and
  // commit() has to notice that the name now stands for something else.
  fs::remove(directory_ / temporary);
  fs::create_symlink(victim, directory_ / temporary);
  file.write("attacker's choice");
  EXPECT_THROW(outputs.commit(), std::runtime_error);
  EXPECT_EQ(contentsOf(victim), "precious");
  EXPECT_EQ(contentsOf(target), "old");
}

// A link is followed to the file it names, a relative one from the folder that holds it, and
// stays a link.
TEST_F(StagedOutputsTest, ALinkIsFollowedFromTheFolderThatHoldsIt) {
  fs::create_directories(directory_ / "real");
  fs::create_directories(directory_ / "sub");
  put(directory_ / "real" / "x.tsv", "old");
  // Read from sub, "../real/x.tsv" leads to real/x.tsv; read from directory_ or from the working
  // folder it would lead elsewhere. chain.tsv adds a second link, so each step must start from its
  // own link's folder.
  fs::create_symlink("../real/x.tsv", directory_ / "sub" / "link.tsv");
  fs::create_symlink("sub/link.tsv", directory_ / "chain.tsv");
  {
    StagedOutputs outputs;
    outputs.stage((directory_ / "chain.tsv").string()).write("new");
    outputs.commit();
  }
  EXPECT_EQ(contentsOf(directory_ / "real" / "x.tsv"), "new");
  EXPECT_TRUE(fs::is_symlink(directory_ / "sub" / "link.tsv"));
  EXPECT_TRUE(fs::is_symlink(directory_ / "chain.tsv"));
  EXPECT_EQ(entries(directory_ / "real"), std::vector<std::string>{"x.tsv"});
}

TEST_F(StagedOutputsTest, OneFileUnderTwoNamesIsRefused) {
  put(directory_ / "x.tsv", "");
  fs::create_symlink(directory_ / "x.tsv", directory_ / "link.tsv");
  fs::create_hard_link(directory_ / "x.tsv", directory_ / "hard.tsv");
  fs::create_directories(directory_ / "sub");
  const std::string d = directory_.string();
  // The pairs with x.tsv name one existing file by another spelling, a symbolic link and a hard
  // link. new.tsv does not exist, so its pairs can only be matched by their folder and last name.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {d + "/x.tsv", d + "/./x.tsv"},    {d + "/x.tsv", d + "/link.tsv"},
      {d + "/x.tsv", d + "/hard.tsv"},   {d + "/new.tsv", d + "/sub/../new.tsv"},
      {d + "/new.tsv", d + "//new.tsv"},
  };
  for (const auto& [first, second] : pairs) {
    // Each pair gets its own outputs, since x.tsv and new.tsv come up in several pairs and would
    // conflict with an earlier one.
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
  // The first target lies in a folder that does not exist, the second is itself a folder. Both
  // must be refused at staging, with the target named in the message.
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
  // 251 + 4 = 255 bytes, the usual limit for one name on Linux. A temporary named by adding to the
  // target's name would be too long to create.
  const fs::path target = directory_ / (std::string(251, 'n') + ".tsv");
  StagedOutputs outputs;
  outputs.stage(target.string()).write("long");
  outputs.commit();
  EXPECT_EQ(contentsOf(target), "long");
}

// What changes while the show runs is found before the first file is replaced.
TEST_F(StagedOutputsTest, EveryTargetIsCheckedBeforeTheFirstIsReplaced) {
  const fs::path first = directory_ / "a.tsv";
  const fs::path sub = directory_ / "sub";
  // Each change is made between staging and commit(). A file cannot be renamed over a folder, and
  // once sub has moved, the path given no longer leads to the folder in which b.tsv was staged.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a folder appears at the target", [&] { fs::create_directory(sub / "b.tsv"); }},
      {"the target's folder is moved", [&] { fs::rename(sub, directory_ / "moved"); }},
  };
  for (const auto& [change, make] : changes) {
    put(first, "old a");
    fs::create_directory(sub);
    {
      StagedOutputs outputs;
      // The good target is staged first, so a commit that checked and replaced one file at a time
      // would already have changed a.tsv when b.tsv failed.
      outputs.stage(first.string()).write("new a");
      outputs.stage((sub / "b.tsv").string()).write("new b");
      make();
      EXPECT_THROW(outputs.commit(), std::runtime_error) << change;
    }
    EXPECT_EQ(contentsOf(first), "old a") << change;
    EXPECT_FALSE(fs::exists(directory_ / "moved" / "b.tsv")) << change;
    // remove_all accepts a path that does not exist, so the same two lines tidy up after either
    // change and the next round can create sub again.
    fs::remove_all(sub);
    fs::remove_all(directory_ / "moved");
  }
}

TEST_F(StagedOutputsTest, TheSequenceFolderIsNewOrEmptyAndOnlyItsLastPartIsCreated) {
  const fs::path frames = directory_ / "frames";
  {
    StagedOutputs outputs;
    // A trailing slash still names the folder frames. The frame is then closed before the block
    // ends, so a file already closed must be cleaned up as well.
    outputs.prepareDirectory(frames.string() + "/");
    OutputFile& frame = outputs.stageInDirectory("frame_000000.png");
    frame.write("x");
    frame.close();
  }
  EXPECT_FALSE(fs::exists(frames));  // created for a run that failed, so removed again
  {
    StagedOutputs outputs;
    // Creating a/b would need a as well, and only the last part may be created. The refusal leaves
    // no a behind, and the same object can still prepare another folder.
    EXPECT_THROW(outputs.prepareDirectory((directory_ / "a" / "b").string()), std::runtime_error);
    EXPECT_FALSE(fs::exists(directory_ / "a"));
    outputs.prepareDirectory(frames.string());
    outputs.stageInDirectory("frame_000000.png").write("x");
    // Once a folder is prepared for the sequence, stage() refuses other outputs inside it; frames
    // go through stageInDirectory().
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
      // By the time of the signal the child holds one staged file, one created folder and one
      // staged frame, so the cleanup has to cover all three kinds.
      StagedOutputs outputs;
      outputs.stage(kept.string()).write("new");
      outputs.prepareDirectory((directory_ / "frames").string());
      outputs.stageInDirectory("frame_000000.png").write("frame");
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have exited, not been killed. For SIGINT, which is 2, the status is 130; a 0
    // would mean that the child ran on past the raise.
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(entries(), std::vector<std::string>{"kept.tsv"}) << signal;
    EXPECT_EQ(contentsOf(kept), "old");
  }
}

// A run under nohup (SIGHUP ignored), or with any of them ignored, goes on to the end.
TEST_F(StagedOutputsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const fs::path target = directory_ / "out.tsv";
  for (const int signal : kSignals) {
    put(target, "old");
    const int status = statusOf([&] {
      ::signal(signal, SIG_IGN);
      {
        StagedOutputs outputs;
        outputs.stage(target.string()).write("new");
        ::raise(signal);
        outputs.commit();
      }
      // Read after the outputs are gone, so this also covers what their destructor puts back.
      // Status 5 means that the signal was no longer ignored.
      struct sigaction after {};
      ::sigaction(signal, nullptr, &after);
      return after.sa_handler == SIG_IGN ? 0 : 5;
    });
    EXPECT_EQ(status, 0) << signal;
    EXPECT_EQ(contentsOf(target), "new") << signal;
    EXPECT_EQ(entries(), std::vector<std::string>{"out.tsv"}) << signal;
  }
}

// The status tells the truth: a signal that came before the first replace ends the run with
// nothing replaced; one that comes once the files are being replaced, or later, does not fail
// the run.
TEST_F(StagedOutputsTest, ASignalAroundTheRenamesGivesAStatusThatMatchesTheFiles) {
  const fs::path first = directory_ / "a.tsv";
  const fs::path second = directory_ / "b.tsv";
  for (const int signal : kSignals) {
    put(first, "old a");
    put(second, "old b");
    const int before = statusOf([&] {
      StagedOutputs outputs;
      outputs.stage(first.string()).write("new a");
      outputs.stage(second.string()).write("new b");
      const CleanupSignalsHeld held;
      ::raise(signal);  // arrives while the run is committing
      outputs.commit();
      return 0;
    });
    EXPECT_EQ(before, 128 + signal);
    EXPECT_EQ(contentsOf(first), "old a");
    EXPECT_EQ(contentsOf(second), "old b");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.tsv", "b.tsv"}));

    const int during = statusOf([&] {
      StagedOutputs outputs;
      outputs.stage(first.string()).write("new a");
      outputs.stage(second.string()).write("new b");
      int ready[2];
      // The pipe tells the committing thread that the watch is in place. Were the commit to start
      // earlier, its renames could pass unseen and the sender would wait for an event that does
      // not come.
      if (::pipe(ready) != 0) return 6;
      std::thread sender;
      {
        const CleanupSignalsHeld held;  // the signal must reach this thread, as in the tool
        // A new thread inherits the signal mask of the one that creates it, so the sender is
        // started while `held` exists. The block then closes, so that the main thread commits
        // without it.
        sender = std::thread([&] {
          const int watch = ::inotify_init1(IN_CLOEXEC);
          ::inotify_add_watch(watch, directory_.c_str(), IN_MOVED_TO);
          ::write(ready[1], "r", 1);
          char event[4096];
          // The read blocks until a file is renamed into the folder, so the signal is sent only
          // after the first replace has happened.
          if (::read(watch, event, sizeof event) > 0) ::kill(::getpid(), signal);
          ::close(watch);
        });
      }
      char byte = 0;
      if (::read(ready[0], &byte, 1) != 1) return 6;
      outputs.commit();
      // Joining before the return makes sure that the signal has been sent while the child still
      // runs. Destroying a thread that was not joined would also end the process.
      sender.join();
      return 0;
    });
    EXPECT_EQ(during, 0) << signal;
    EXPECT_EQ(contentsOf(first), "new a");
    EXPECT_EQ(contentsOf(second), "new b");

    const int ending = statusOf([&] {
      {
        StagedOutputs outputs;
        outputs.stage(first.string()).write("new a");
        outputs.commit();
      }
      ::raise(signal);  // arrives while the process is ending
      return 5;
    });
    // The outputs are committed and destroyed before the raise, and the signal then ends the child
    // with status 0. A 5 would mean that it ran on past the signal.
    EXPECT_EQ(ending, 0) << signal;
  }
}

// In a sticky folder (as /tmp) a file of someone else's cannot be replaced: that is found
// before anything is, so every old file stays.
TEST_F(StagedOutputsTest, AFileThatCannotBeReplacedStopsTheCommitBeforeAnyReplace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  constexpr uid_t kUser = 65534;
  constexpr uid_t kSomeoneElse = 12345;
  const fs::path sticky = directory_ / "st";
  // In a sticky folder open to all, kUser can create temporaries but may rename only over its own
  // files: a.tsv can be replaced, b.tsv cannot. directory_ is opened up too, so that kUser can
  // pass through it.
  fs::create_directory(sticky);
  ::chmod(directory_.c_str(), 0755);
  ::chmod(sticky.c_str(), 01777);
  put(sticky / "a.tsv", "old a");
  put(sticky / "b.tsv", "old b");
  ASSERT_EQ(::chown((sticky / "a.tsv").c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chown((sticky / "b.tsv").c_str(), kSomeoneElse, kSomeoneElse), 0);
  const int status = statusOf([&] {
    // The group is changed first, because a process that has given up root may no longer change
    // it. Only the child does so; the parent stays root and can clean up.
    if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) return 6;
    StagedOutputs outputs;
    outputs.stage((sticky / "a.tsv").string()).write("new a");
    outputs.stage((sticky / "b.tsv").string()).write("new b");
    try {
      outputs.commit();
    } catch (const std::runtime_error& error) {
      // The message must name the file that blocks the commit and give the system's reason. Status
      // 6 stands for a failed setup, 7 for another message and 8 for a commit that went through.
      return std::string(error.what()).find("b.tsv: Operation not permitted") != std::string::npos
                 ? 0
                 : 7;
    }
    return 8;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(contentsOf(sticky / "a.tsv"), "old a");
  EXPECT_EQ(contentsOf(sticky / "b.tsv"), "old b");
  EXPECT_EQ(entries(sticky), (std::vector<std::string>{"a.tsv", "b.tsv"}));
}

// Sets the attribute flags of `path` (chattr); returns whether the file system took them.
bool setAttributes(const fs::path& path, int flags) {
  // Opened for reading only, since an immutable file cannot be opened for writing. The call sets
  // the whole set of flags, so passing 0 clears what an earlier call set.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool set = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  if (descriptor >= 0) ::close(descriptor);
  return set;
}

// Not even root may rename over an immutable or append-only file: that is found before the
// first replace, so every old file stays.
TEST_F(StagedOutputsTest, AnImmutableOrAppendOnlyFileStopsTheCommitBeforeAnyReplace) {
  const fs::path first = directory_ / "a.tsv";
  const fs::path locked = directory_ / "b.tsv";
  for (const int flag : {FS_IMMUTABLE_FL, FS_APPEND_FL}) {
    put(first, "old a");
    put(locked, "old b");
    if (!setAttributes(locked, flag)) GTEST_SKIP() << "needs root and a file system with chattr";
    {
      StagedOutputs outputs;
      outputs.stage(first.string()).write("new a");
      outputs.stage(locked.string()).write("new b");
      try {
        outputs.commit();
        ADD_FAILURE() << "committed over a locked file";
      } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("b.tsv: Operation not permitted")) << flag;
      }
    }
    // The flag has to go before the next round rewrites b.tsv and before TearDown removes the
    // folder, as both would be refused. That is why the checks up to here do not leave the test
    // early.
    setAttributes(locked, 0);
    EXPECT_EQ(contentsOf(first), "old a") << flag;
    EXPECT_EQ(contentsOf(locked), "old b") << flag;
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.tsv", "b.tsv"})) << flag;
  }
}

TEST_F(StagedOutputsTest, TheReplacedFilesOwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  const fs::path target = directory_ / "m.tsv";
  const fs::path frames = directory_ / "frames";
  put(target, "old");
  fs::create_directory(frames);
  // Files made by root would get other ids, so finding 12345 and 23456 afterwards shows that they
  // were carried over to the new file and left alone on the existing empty folder.
  for (const fs::path& path : {target, frames}) ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ::chmod(frames.c_str(), 02750);
  {
    StagedOutputs outputs;
    outputs.prepareDirectory(frames.string());
    outputs.stageInDirectory("frame_000000.png").write("x");
    outputs.stage(target.string()).write("new");
    outputs.commit();
  }
  for (const fs::path& path : {target, frames}) {
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 12345U) << path;
    EXPECT_EQ(status.st_gid, 23456U) << path;
  }
  EXPECT_EQ(modeOf(frames), 02750U);
  EXPECT_EQ(contentsOf(target), "new");
}

// A file-size limit fails the write that meets it, naming the file, instead of ending the
// process unseen; the temporaries then go as after any failure.
TEST_F(StagedOutputsTest, AFileSizeLimitIsAWriteError) {
  const fs::path target = directory_ / "w.wav";
  const int status = statusOf([&] {
    // A write past the limit raises SIGXFSZ, which by default kills the process; statusOf would
    // then give -1. The limit is lowered in a child because the hard limit cannot be raised again
    // without privilege.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    StagedOutputs outputs;
    try {
      outputs.stage(target.string()).write(std::string(5000, 'w'));
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      return message.find(target.string()) != std::string::npos &&
                     message.find("File too large") != std::string::npos
                 ? 0
                 : 7;
    }
    return 8;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(entries().empty());
}

// Two runs into one folder: the one that finishes first has it, the other fails, and the
// folder holds exactly the first one's frames.
TEST_F(StagedOutputsTest, TwoRunsIntoOneSequenceFolderNeverMixTheirFrames) {
  const fs::path frames = directory_ / "frames";
  StagedOutputs first;
  StagedOutputs second;
  // Both runs prepare the folder before either has put a frame in it, so neither is refused here
  // and the conflict has to be found at commit.
  first.prepareDirectory(frames.string());
  second.prepareDirectory(frames.string());
  for (const char* name : {"frame_000000.png", "frame_000001.png"}) {
    first.stageInDirectory(name).write("first");
  }
  // The second run has one frame more and another text, so a mixture would show either as a third
  // name or as the wrong contents.
  for (const char* name : {"frame_000000.png", "frame_000001.png", "frame_000002.png"}) {
    second.stageInDirectory(name).write("second");
  }
  first.commit();
  EXPECT_THROW(second.commit(), std::runtime_error);
  EXPECT_EQ(entries(frames), (std::vector<std::string>{"frame_000000.png", "frame_000001.png"}));
  EXPECT_EQ(contentsOf(frames / "frame_000001.png"), "first");
}

// A working folder deeper than any path can be: everything is opened relative to the folder.
TEST_F(StagedOutputsTest, OutputsAreWrittenFromAWorkingFolderDeeperThanAPathCanBe) {
  const std::string step(200, 'd');
  constexpr int kSteps = 25;  // 5,025 bytes, beyond PATH_MAX
  const int status = statusOf([&] {
    if (::chdir(directory_.c_str()) != 0) return 6;
    // The folders are made and entered one at a time by relative name, since no single path could
    // name the deepest one.
    for (int i = 0; i < kSteps; ++i) {
      if (::mkdir(step.c_str(), 0700) != 0 || ::chdir(step.c_str()) != 0) return 6;
    }
    put("x.tsv", "old");
    {
      StagedOutputs outputs;
      outputs.stage("x.tsv").write("new");
      outputs.stage("y.tsv").write("fresh");
      outputs.prepareDirectory("frames");
      outputs.stageInDirectory("frame_000000.png").write("frame");
      outputs.commit();
    }
    // The result is kept before the files are removed, so the cleanup can run whether or not the
    // outputs were right.
    const bool written = contentsOf("x.tsv") == "new" && contentsOf("y.tsv") == "fresh" &&
                         contentsOf("frames/frame_000000.png") == "frame";
    ::unlink("x.tsv");
    ::unlink("y.tsv");
    ::unlink("frames/frame_000000.png");
    ::rmdir("frames");
    // Each round steps up and removes the folder just left. rmdir takes only empty folders, so a
    // temporary left in the deepest one ends the child with 7.
    for (int i = 0; i < kSteps; ++i) {
      if (::chdir("..") != 0 || ::rmdir(step.c_str()) != 0) return 7;
    }
    return written ? 0 : 8;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace turfo
