// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/options/command_line.h"
#include "tests/options/documented_options.h"

namespace turfo {
namespace {

// The argument strings live in `line`, which is gone when this returns, so the result must not
// point into them.
Outcome<CommandLine<PlayerOptions>> parse(std::vector<std::string> arguments) {
  const TestCommandLine line("turfomaximatic", std::move(arguments));
  return parsePlayerCommandLine(line.argc(), line.argv());
}

// For command lines that should be accepted: a refusal is recorded as a failure with its reason,
// and default options are returned so that the calling test can go on.
PlayerOptions optionsOf(std::vector<std::string> arguments) {
  const auto parsed = parse(std::move(arguments));
  if (!parsed) ADD_FAILURE() << parsed.reason();
  // The order matters: a refusal has no value to look into, and std::get throws when the answer is
  // an InfoRequest instead of options.
  return parsed && std::holds_alternative<PlayerOptions>(*parsed) ? std::get<PlayerOptions>(*parsed)
                                                                  : PlayerOptions{};
}

TEST(PlayerOptions, NothingAskedPlaysInAWindowAtFullVolumeAndHoldsTheEnd) {
  const PlayerOptions options = optionsOf({});
  EXPECT_FALSE(options.fullscreen || options.mute || options.listScenes || options.exitAtEnd);
  // Neither has a default value; empty means it was not asked for.
  EXPECT_FALSE(options.scale || options.startAt);
  EXPECT_EQ(options.volumePercent, 100);
}

TEST(PlayerOptions, ReadsEveryOption) {
  // Mixes both ways to give a value, as the next argument and after an equals sign.
  const PlayerOptions options =
      optionsOf({"--fullscreen", "--scale", "3", "--volume=0", "--mute", "--start-at",
                 "greetingsScene", "--list-scenes", "--exit-at-end"});
  EXPECT_TRUE(options.fullscreen && options.mute && options.listScenes && options.exitAtEnd);
  EXPECT_EQ(options.scale, 3);
  // Zero is a volume of its own, not a missing value that falls back to 100.
  EXPECT_EQ(options.volumePercent, 0);
  EXPECT_EQ(options.startAt, "greetingsScene");
}

TEST(PlayerOptions, HelpAndVersionAreAnswered) {
  // If the parser returned options here, std::get would throw and fail the test.
  EXPECT_EQ(std::get<InfoRequest>(parse({"--help"}).value()), InfoRequest::Help);
  EXPECT_EQ(std::get<InfoRequest>(parse({"-h"}).value()), InfoRequest::Help);
  EXPECT_EQ(std::get<InfoRequest>(parse({"--version"}).value()), InfoRequest::Version);
}

TEST(PlayerOptions, EveryOptionIsNamedInTheHelpTheManPageAndTheReadme) {
  // Comparing with an empty string instead of a flag lets a failure print what the check returned.
  EXPECT_EQ(undocumentedOptions(playerOptionTable(), playerUsage(), "packaging/turfomaximatic.6"),
            "");
}

// The message is compared whole, so a change of wording in the parser has to be made here too.
struct Refusal {
  std::vector<std::string> arguments;
  std::string message;
};

class PlayerOptionsRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(PlayerOptionsRefusal, SaysWhatIsAccepted) {
  const auto parsed = parse(GetParam().arguments);
  // Must stop here if the line was accepted, as there is then no reason to read.
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.reason(), GetParam().message);
}

// 0 and 17 lie just outside the range of 1 to 16, and "2x" shows that a number with something
// after it is refused whole. "-1" after --volume is read as its value, not as an option. An empty
// value still reaches the option's own check, while a missing one is refused before it. "--s"
// begins two option names, so neither is chosen.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, PlayerOptionsRefusal,
    ::testing::Values(
        Refusal{{"--scale", "0"}, "--scale '0': must be a whole number from 1 to 16"},
        Refusal{{"--scale=17"}, "--scale '17': must be a whole number from 1 to 16"},
        Refusal{{"--scale", "2x"}, "--scale '2x': must be a whole number from 1 to 16"},
        Refusal{{"--volume", "-1"}, "--volume '-1': must be a whole number from 0 to 100"},
        Refusal{{"--volume", ""}, "--volume '': must be a whole number from 0 to 100"},
        Refusal{{"--start-at="}, "--start-at needs a scene name or a unit"},
        Refusal{{"--scale"}, "option '--scale' needs a value"},
        Refusal{{"--mute", "--mute"}, "--mute given more than once"},
        Refusal{{"--loud"}, "unknown option '--loud'"},
        Refusal{{"--s", "2"}, "option '--s' is ambiguous: --scale, --start-at"},
        Refusal{{"show"}, "unexpected argument 'show'"}));

}  // namespace
}  // namespace turfo
