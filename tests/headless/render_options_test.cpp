// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/render_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/options/command_line.h"
#include "tests/options/documented_options.h"

namespace turfo {
namespace {

// Checks how an argument list becomes a RenderRun, an InfoRequest or a refusal with a reason,
// without starting the tool. Each test goes through parse, which builds an argc and argv pair
// under the tool's name. Lists that must be accepted as a recording go on through runOf, which
// unwraps the result, while the refusal tests read reason() from the failed outcome. The key file
// test also writes a temporary file, because the parser itself reads the files that --keys names.
Outcome<CommandLine<RenderRun>> parse(std::vector<std::string> arguments) {
  const TestCommandLine line("turfomaximatic-render", std::move(arguments));
  return parseRenderCommandLine(line.argc(), line.argv());
}

// A refusal and a request for help or version both count as failures here. They are recorded
// without stopping the test, and the caller gets a default RenderRun to go on with.
RenderRun runOf(std::vector<std::string> arguments) {
  const auto parsed = parse(std::move(arguments));
  if (!parsed) ADD_FAILURE() << parsed.reason();
  // The order matters: a refused outcome holds no variant to look into, so parsed is tested before
  // it is dereferenced.
  const bool read = parsed && std::holds_alternative<RenderRun>(*parsed);
  EXPECT_TRUE(read);
  return read ? std::get<RenderRun>(*parsed) : RenderRun{};
}

TEST(RenderOptions, DefaultsAreSixtyFramesPerSecondFramedPngsAndAThreeSecondHold) {
  // One output has to be named, since an empty command line is refused as having nothing to
  // record.
  const RenderRun run = runOf({"--scenes", "-"});
  EXPECT_TRUE(run.keys.empty());
  const RenderOptions& options = run.options;
  EXPECT_TRUE(options.snapshots.empty());
  EXPECT_EQ(options.scenesPath, "-");
  // The whole expression is true as soon as one of the four paths is set, so this checks that none
  // of them is.
  EXPECT_FALSE(options.soundPath || options.framesDirectory || options.wavPath ||
               options.videoPath);
  EXPECT_EQ(options.fps, 60);
  EXPECT_EQ(options.scale, PngScale::Frame);
  EXPECT_EQ(options.holdSeconds, 3);
}

TEST(RenderOptions, ReadsEveryOption) {
  // Values are given both as a separate argument and after an equals sign, and repeated options
  // must keep their order. The frame rate 240 and the hold 0 are accepted limits: 241 and -1 are
  // refused further down.
  const RenderRun run = runOf({"--key",
                               "0:space",
                               "--key=1500:shift",
                               "--scenes",
                               "s.tsv",
                               "--sound=n.tsv",
                               "--png-at",
                               "1455:a:b.png",
                               "--png-at",
                               "0:first.png",
                               "--scale",
                               "raw",
                               "--frames",
                               "out",
                               "--fps",
                               "240",
                               "--wav",
                               "w.wav",
                               "--video",
                               "v.mkv",
                               "--hold",
                               "0"});
  ASSERT_EQ(run.keys.size(), 2U);
  EXPECT_EQ(run.keys[0], (ScriptedKey{0, *keyNamed("space")}));
  EXPECT_EQ(run.keys[1], (ScriptedKey{1500, *keyNamed("shift")}));
  const RenderOptions& options = run.options;
  EXPECT_EQ(options.scenesPath, "s.tsv");
  EXPECT_EQ(options.soundPath, "n.tsv");
  ASSERT_EQ(options.snapshots.size(), 2U);
  EXPECT_EQ(options.snapshots[0].unit, 1455);
  EXPECT_EQ(options.snapshots[0].path, "a:b.png");  // the first colon ends the unit
  EXPECT_EQ(options.snapshots[1].unit, 0);
  EXPECT_EQ(options.scale, PngScale::Raw);
  EXPECT_EQ(options.framesDirectory, "out");
  EXPECT_EQ(options.fps, 240);
  EXPECT_EQ(options.wavPath, "w.wav");
  EXPECT_EQ(options.videoPath, "v.mkv");
  EXPECT_EQ(options.holdSeconds, 0);
}

TEST(RenderOptions, KeysFromAFileJoinTheOthersInTheOrderGiven) {
  // The process id keeps test programs running at the same time from sharing one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("turfo-keys-" + std::to_string(::getpid()));
  // The unnamed stream is destroyed at the end of the statement, so the lines are on disk before
  // the parser opens the file.
  std::ofstream(file) << "7:a\n3:enter\n";
  const RenderRun run =
      runOf({"--key", "0:space", "--keys", file.string(), "--key=9:up", "--scenes", "-"});
  // Keys stay in command-line order and are not sorted by unit: the file's 7 and 3 stand between
  // the 0 before --keys and the 9 after it.
  const KeyScript expected = {
      {0, *keyNamed("space")}, {7, *keyNamed("a")}, {3, *keyNamed("enter")}, {9, *keyNamed("up")}};
  EXPECT_EQ(run.keys, expected);

  std::ofstream(file) << "7:a\n3:tab\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
      {{"--keys", file.string()}, "--keys " + file.string() + " line 2 '3:tab': unknown key"},
      {{"--keys", "/nonexistent/keys"}, "--keys /nonexistent/keys: cannot read it: No such file"},
      {{"--keys", "/"}, "--keys /: cannot read it: Is a directory"},
      {{"--keys", "-", "--keys", "-"}, "standard input can be read only once"},
  };
  // Each case is copied rather than bound by reference, because its argument list is extended
  // below.
  for (auto [arguments, wanted] : refusals) {
    // With an output named, the refusal cannot be about having nothing to record.
    arguments.insert(arguments.end(), {"--scenes", "-"});
    const auto parsed = parse(arguments);
    ASSERT_FALSE(parsed) << wanted;
    EXPECT_NE(parsed.reason().find(wanted), std::string::npos) << parsed.reason();
  }
  std::filesystem::remove(file);
}

TEST(RenderOptions, HelpAndVersionAreRequestsOfTheirOwn) {
  // These requests need no output beside them. "--he" also shows that a long option may be
  // shortened as long as only one option fits.
  EXPECT_EQ(std::get<InfoRequest>(parse({"--help"}).value()), InfoRequest::Help);
  EXPECT_EQ(std::get<InfoRequest>(parse({"-h"}).value()), InfoRequest::Help);
  EXPECT_EQ(std::get<InfoRequest>(parse({"--he"}).value()), InfoRequest::Help);
  EXPECT_EQ(std::get<InfoRequest>(parse({"--version"}).value()), InfoRequest::Version);
  EXPECT_NE(renderUsage().find("--png-at UNIT:FILE"), std::string::npos);
}

TEST(RenderOptions, EveryOptionIsNamedInTheHelpTheManPageAndTheReadme) {
  // The result is text, so a failure shows it in full; empty means that nothing was found
  // undocumented.
  EXPECT_EQ(
      undocumentedOptions(renderOptionTable(), renderUsage(), "packaging/turfomaximatic-render.6"),
      "");
}

TEST(RenderOptions, RefusesBadOptionsAndValuesWithOneLine) {
  // Several rows sit just outside what is accepted: 0 and 241 frames per second around the range 1
  // to 240, a key name in capitals, and a unit of twenty nines, which does not fit in 64 bits. The
  // empty list and the lone --key name no output at all.
  const std::vector<std::vector<std::string>> refused = {
      {"--bogus"},
      {"-x"},
      {"stray"},
      {"--key"},
      {"--key", "space"},
      {"--key", "-1:space"},
      {"--key", "1.5:space"},
      {"--key", "10:"},
      {"--key", "10:escape"},
      {"--key", "10:A"},
      {"--key", ":a"},
      {"--key", "99999999999999999999:a"},
      {"--png-at", "100"},
      {"--png-at", "100:"},
      {"--png-at", "x:a.png"},
      {"--scale", "big"},
      {"--fps", "0"},
      {"--fps", "241"},
      {"--fps", "sixty"},
      {"--fps", "30", "--fps", "60"},
      {"--scenes", ""},
      {"--scenes", "a", "--scenes", "b"},
      {"--png-at", "1:-"},
      {"--help=yes"},
      {},
      {"--key", "0:space"},
      {"--video", "show.avi"},
      {"--video", "show"},
      {"--wav", "-"},
      {"--scenes", "-", "--sound", "-"},
      {"--hold", "-1"},
      {"--hold", "1.5"},
  };
  for (const auto& arguments : refused) {
    const auto parsed = parse(arguments);
    // The empty list is one of the rows, and front() on an empty vector is undefined, so it gets a
    // label of its own.
    ASSERT_FALSE(parsed) << (arguments.empty() ? "(nothing)" : arguments.front());
    EXPECT_FALSE(parsed.reason().empty());
    // A line break inside the reason would turn the promised single line of error output into two.
    EXPECT_EQ(parsed.reason().find('\n'), std::string::npos) << parsed.reason();
  }
}

TEST(RenderOptions, SaysWhatIsWrong) {
  // "--s" could be the start of --scenes, --sound or --scale, unlike the "--he" accepted above.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--s", "x"}, "ambiguous"},
      {{}, "nothing to record"},
      {{"--video", "out.avi"}, ".mp4, .mkv or .webm"},
  };
  for (const auto& [arguments, wanted] : cases) {
    const auto parsed = parse(arguments);
    ASSERT_FALSE(parsed) << wanted;
    EXPECT_NE(parsed.reason().find(wanted), std::string::npos) << parsed.reason();
  }
}

}  // namespace
}  // namespace turfo
