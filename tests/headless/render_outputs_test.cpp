// SPDX-License-Identifier: GPL-2.0-or-later
// How the built turfomaximatic-render treats the files it is asked to write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/headless/render_tool.h"
#include "tests/headless/video_reader.h"

namespace turfo {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::kTool;
using testing::Scratch;
using testing::ToolRun;
using testing::VideoReader;

// Runs the built tool against real files, links, devices, pipes and sockets, and checks both its
// exit status and what is left in the folder afterwards. Simple runs go through Scratch::run, and
// shellStatus serves commands that need shell features such as limits or background jobs. Runs
// that must be signalled or raced are started by startTool, which returns at once, and are later
// collected by exitStatusOf. Before sending a signal the tests poll the folder, since the files
// there are their only sign of how far the tool has come.
void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The status of a shell command run in the scratch folder, its errors in `errors`.
int shellStatus(const Scratch& scratch, const std::string& command, std::string* errors = nullptr) {
  // The messages lie inside the scratch folder for a moment and are removed before returning,
  // because Scratch::entries would list them too.
  const fs::path messages = scratch / ".errors";
  // The parentheses make the redirection cover the whole command, even one made of several parts,
  // and && keeps it from running in the wrong folder if cd fails.
  const std::string line =
      "cd '" + scratch.path().string() + "' && (" + command + ") 2>'" + messages.string() + "'";
  const int status = std::system(line.c_str());
  if (errors != nullptr) *errors = contentsOf(messages);
  fs::remove(messages);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool started in the scratch folder with `prepare` run in the child first.
pid_t startTool(const Scratch& scratch, const std::vector<std::string>& arguments,
                void (*prepare)() = nullptr) {
  // Going through fork and exec instead of a shell makes the returned id the tool's own, so a
  // signal sent to it reaches the tool directly.
  const pid_t child = ::fork();
  if (child != 0) return child;
  // 126 and 127 tell a failed start from the statuses the tool itself gives in these tests. _exit
  // skips exit handlers and buffered output that the child has inherited from the test program.
  if (::chdir(scratch.path().c_str()) != 0) ::_exit(126);
  // A signal set to be ignored stays ignored across exec, while a handler would not survive it, so
  // this is where a caller's settings can be imitated.
  if (prepare != nullptr) prepare();
  // execv takes pointers to non-const characters but does not change them. The pointers borrow
  // from kTool and the arguments, which outlive the call, and the list has to end with a null.
  std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(kTool.c_str(), argv.data());
  ::_exit(127);
}

// A process killed by a signal gives the negative signal number. Death by SIGTERM is therefore -15
// and cannot pass for 143, the 128 + 15 of a tool that caught the signal and exited by itself.
int exitStatusOf(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Frames are written into a hidden folder beside the one asked for until the run ends.
bool writingFrames(const Scratch& scratch) {
  // The tool may rename or remove entries while they are being looked at; the forms taking an
  // error_code report that instead of throwing.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(scratch.path(), error)) {
    // The folder must hold something already: an empty one would only show that the tool is about
    // to write.
    if (entry.path().filename().string().starts_with(".turfo-") && entry.is_directory(error) &&
        !fs::is_empty(entry.path(), error)) {
      return true;
    }
  }
  return false;
}

void waitUntilWritingFrames(const Scratch& scratch) {
  // Gives up after 2000 waits of 5 ms, about ten seconds, without reporting it; the caller's
  // checks then decide.
  for (int tries = 0; tries < 2000 && !writingFrames(scratch); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::size_t entriesIn(const fs::path& folder) {
  // The empty braces become a default-made iterator, which is the end of any folder. Subfolders
  // count as one entry and are not entered.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(RenderOutputs, OneFileNamedTwiceIsRefusedBeforeAnythingRuns) {
  Scratch scratch;
  put(scratch / "old.tsv", "old");
  fs::create_symlink("old.tsv", scratch / "link.tsv");
  fs::create_directory(scratch / "frames");
  fs::create_directory(scratch / "sub");
  // Each pair reaches one target by two routes: a spelling of a file that does not exist yet, a
  // symbolic link, a detour through "..", a picture named like a frame of the sequence, and
  // standard output twice. Comparing the names as text would catch only the last.
  for (const std::string arguments :
       {"--scenes x.tsv --sound ./x.tsv", "--scenes old.tsv --sound link.tsv",
        "--wav a.wav --png-at 5:sub/../a.wav", "--frames frames --png-at 5:frames/frame_000001.png",
        "--scenes - --sound -"}) {
    const ToolRun run = scratch.run("--key 0:space " + arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    // The sorted listing must equal what was set up above, so neither a new output nor a temporary
    // may have appeared.
    EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"frames", "link.tsv", "old.tsv", "sub"}))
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
  // Status 1 marks a run that failed, as against 2 for a command line that is refused.
  EXPECT_EQ(used.status, 1);
  EXPECT_NE(used.errors.find("already holds files"), std::string::npos) << used.errors;
  EXPECT_EQ(contentsOf(scratch / "used" / "frame_000000.png"), "an earlier run's frame");
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "used"), {}), 1);

  const ToolRun deep = scratch.run("--key 0:space --fps 1 --frames a/b/c");
  EXPECT_EQ(deep.status, 1);
  // Not even the first of the missing parents may be created on the way to the failure.
  EXPECT_FALSE(fs::exists(scratch / "a"));

  // The trailing slash must not keep the new folder from being made under its plain name.
  const ToolRun fresh = scratch.run("--key 0:space --fps 1 --frames fresh/");
  EXPECT_EQ(fresh.status, 0) << fresh.errors;
  EXPECT_TRUE(fs::exists(scratch / "fresh" / "frame_000000.png"));
}

// Names that FFmpeg would read as protocols, and the longest name a folder allows.
TEST(RenderOutputs, AnyLegalNameIsAFile) {
  Scratch scratch;
  fs::create_directory(scratch / "a:b");
  // 251 + 4 is 255 bytes, the usual limit for one name. A temporary name made by adding to this
  // one would be too long.
  const std::string longName = std::string(251, 'n') + ".wav";
  const ToolRun run = scratch.run(
      "--key 0:space --fps 1 --video pipe:x.mp4 --png-at 9:a:b/c.png --wav " + longName);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_GT(fs::file_size(scratch / "pipe:x.mp4"), 1000U);
  EXPECT_TRUE(fs::exists(scratch / "a:b" / "c.png"));
  // A WAV header takes 44 bytes, so anything larger holds samples.
  EXPECT_GT(fs::file_size(scratch / longName), 44U);
}

TEST(RenderOutputs, LogsGoToStandardOutputAndDevicesAreWrittenInPlace) {
  Scratch scratch;
  // A device has to be opened and written as it is, since putting a finished file in its place
  // would replace the device.
  const ToolRun run = scratch.run("--key 0:space --scenes - --sound /dev/null --wav /dev/null");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with("step\tscene\tunit")) << run.output.substr(0, 80);
  EXPECT_TRUE(scratch.entries().empty());
}

TEST(RenderOutputs, InformationThatCannotBeWrittenIsAFailure) {
  for (const std::string option : {"--help", "--version"}) {
    // /dev/full can be opened, but every write to it fails for lack of space. The tool notices
    // only if it checks its output after writing or flushing.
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
    // With no --key the whole show is recorded, which leaves time for the signal to arrive in the
    // middle of it.
    const pid_t child = startTool(scratch, {"--scenes", "scenes.tsv", "--frames", "frames"});
    waitUntilWritingFrames(scratch);
    ASSERT_EQ(::kill(child, signal), 0);
    EXPECT_EQ(exitStatusOf(child), 128 + signal);
    EXPECT_EQ(scratch.entries(), std::vector<std::string>{"scenes.tsv"}) << signal;
    EXPECT_EQ(contentsOf(scratch / "scenes.tsv"), "old");
  }
}

// As under nohup: a hang-up the caller ignores does not stop the run.
TEST(RenderOutputs, AHangUpIgnoredByTheCallerLetsTheRunFinish) {
  Scratch scratch;
  const pid_t child = startTool(scratch, {"--key", "0:space", "--fps", "2", "--frames", "frames"},
                                [] { ::signal(SIGHUP, SIG_IGN); });
  // A signal sent straight after the fork could reach the child before it ignores SIGHUP and end
  // it. Once the folder exists, the tool itself is running.
  for (int tries = 0; tries < 2000 && !fs::exists(scratch / "frames"); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // This succeeds even if the run has just finished, because the child keeps its id until
  // exitStatusOf collects it.
  ASSERT_EQ(::kill(child, SIGHUP), 0);
  EXPECT_EQ(exitStatusOf(child), 0);
  EXPECT_GT(entriesIn(scratch / "frames"), 10U);
}

TEST(RenderOutputs, AFileSizeLimitIsOneLineNamingTheFileAndLeavesNoTemporaries) {
  Scratch scratch;
  std::string errors;
  // Beyond the limit the kernel sends SIGXFSZ, which by default kills the process, and the write
  // fails with "File too large" only when that signal is ignored or handled. Status 1 with a
  // message therefore needs the tool to outlive the signal.
  const int status = shellStatus(
      scratch, "ulimit -f 1024; '" + kTool + "' --key 0:space --wav w.wav --scenes s.tsv", &errors);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("w.wav: File too large"), std::string::npos) << errors;
  EXPECT_TRUE(scratch.entries().empty());
}

// Whichever run ends first has the folder; the other fails, and the frames are all one run's.
TEST(RenderOutputs, TwoRunsIntoOneFramesFolderNeverMixTheirFrames) {
  Scratch scratch;
  // The two frame rates give different numbers of files, so the count shows whose frames the
  // folder holds.
  const pid_t slow = startTool(scratch, {"--key", "0:space", "--fps", "2", "--frames", "fr"});
  const pid_t fast = startTool(scratch, {"--key", "0:space", "--fps", "1", "--frames", "fr"});
  // Both children are collected before the checks, so a failed check leaves neither behind.
  const int slowStatus = exitStatusOf(slow);
  const int fastStatus = exitStatusOf(fast);
  // Smallest 0 and largest 1 together mean one success and one ordinary failure, whichever run was
  // first.
  ASSERT_EQ(std::min(slowStatus, fastStatus), 0);
  ASSERT_EQ(std::max(slowStatus, fastStatus), 1);
  const std::string winner = slowStatus == 0 ? "2" : "1";
  // A run by itself at the winner's rate supplies the number of frames to expect.
  ASSERT_EQ(scratch.run("--key 0:space --fps " + winner + " --frames alone").status, 0);
  EXPECT_EQ(entriesIn(scratch / "fr"), entriesIn(scratch / "alone"));
  EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"alone", "fr"}));
}

// Written through the descriptor the tool was given, never by opening the name again: a
// socket, which cannot be opened by name, shows the difference.
TEST(RenderOutputs, StandardStreamsAndOpenDescriptorsAreWrittenThroughTheirDescriptor) {
  Scratch scratch;
  for (const auto& [name, descriptor] : std::vector<std::pair<std::string, int>>{
           {"/dev/stdout", STDOUT_FILENO}, {"/dev/stderr", STDERR_FILENO}, {"/dev/fd/5", 5}}) {
    // The test reads from ends[0]; ends[1] becomes the child's descriptor of the number being
    // tried.
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(ends[1], descriptor);
      ::execl(kTool.c_str(), kTool.c_str(), "--key", "0:space", "--scenes", name.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ends[1]);
    std::string received;
    char buffer[4096];
    // A read returns 0 only when no process holds the other end any more, which is why the parent
    // closes its copy first. Reading before waiting also keeps the tool from blocking on a full
    // socket.
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
      received.append(buffer, got);
    ::close(ends[0]);
    EXPECT_EQ(exitStatusOf(child), 0) << name << ": " << received;
    EXPECT_TRUE(received.starts_with("step\tscene\tunit"))
        << name << ": " << received.substr(0, 80);
  }
}

// A video into a pipe: the containers that stream are written as streams (a fragmented MP4),
// and what comes out of the pipe plays as the same pictures as the file.
TEST(RenderOutputs, AVideoIntoAPipeIsWholeAndPlays) {
  Scratch scratch;
  for (const std::string extension : {"mkv", "webm", "mp4"}) {
    const std::string pipe = "pipe." + extension;
    const std::string copy = "copy." + extension;
    const std::string file = "file." + extension;
    ASSERT_EQ(::mkfifo((scratch / pipe).c_str(), 0600), 0);
    std::string errors;
    // Opening a pipe for writing waits for a reader, so cat starts first, in the background. s
    // keeps the tool's status while wait lets cat finish the copy; without wait the copy could be
    // read too early.
    const int status =
        shellStatus(scratch,
                    "cat " + pipe + " > " + copy + " & '" + kTool +
                        "' --key 0:space --fps 1 --video " + pipe + "; s=$?; wait; exit $s",
                    &errors);
    ASSERT_EQ(status, 0) << extension << ": " << errors;
    // The same show goes into an ordinary file, where the writer can seek, to give the number of
    // pictures to expect.
    ASSERT_EQ(scratch.run("--key 0:space --fps 1 --video " + file).status, 0);
    VideoReader streamed((scratch / copy).string());
    VideoReader seekable((scratch / file).string());
    ASSERT_TRUE(streamed.ok()) << extension;
    const std::size_t pictures = streamed.pictures().size();
    EXPECT_GT(pictures, 10U) << extension;
    EXPECT_EQ(pictures, seekable.pictures().size()) << extension;
  }
}

}  // namespace
}  // namespace turfo
