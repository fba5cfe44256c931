// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/long_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/options/command_line.h"

namespace turfo {
namespace {

enum { kScenes, kSound, kMute, kHold, kHoldFast };

constexpr LongOption kTable[] = {
    {"scenes", true, kScenes}, {"sound", true, kSound},         {"mute", false, kMute},
    {"hold", true, kHold},     {"hold-fast", false, kHoldFast},
};

// What reading `arguments` gives, in one line: each option taken as name=value, "help",
// "version", or the refusal.
std::string reading(std::vector<std::string> arguments) {
  const TestCommandLine line("program", std::move(arguments));
  std::string taken;
  const auto read = readLongOptions(
      kTable, line.argc(), line.argv(),
      [&taken](const LongOption& option, std::string_view value) -> std::optional<Failure> {
        if (value == "refuse") return Failure{"refused " + std::string(option.name)};
        taken += (taken.empty() ? "" : " ") + std::string(option.name) + "=" + std::string(value);
        return std::nullopt;
      });
  if (!read) return read.reason();
  if (*read) return **read == InfoRequest::Help ? "help" : "version";
  return taken;
}

struct Case {
  std::vector<std::string> arguments;
  std::string reading;
  friend void PrintTo(const Case& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) *out << argument << ' ';
  }
};

class LongOptionReading : public ::testing::TestWithParam<Case> {};

TEST_P(LongOptionReading, GivesWhatTheCommandLineAsks) {
  EXPECT_EQ(reading(GetParam().arguments), GetParam().reading);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, LongOptionReading,
    ::testing::Values(
        Case{{}, ""}, Case{{"--scenes", "a", "--sound=b", "--mute"}, "scenes=a sound=b mute="},
        // A value may look like an option or be empty; an option may come twice (the program
        // decides whether it may).
        Case{{"--scenes", "-", "--sound", "--mute", "--scenes="}, "scenes=- sound=--mute scenes="},
        Case{{"--sc", "a", "--so=b", "--m"}, "scenes=a sound=b mute="},
        // An exact name wins over the longer names it begins.
        Case{{"--hold", "3"}, "hold=3"}, Case{{"--hold-"}, "hold-fast="}, Case{{"-h"}, "help"},
        Case{{"--help"}, "help"}, Case{{"--he"}, "help"}, Case{{"--version"}, "version"},
        Case{{"--v"}, "version"},
        // The first request or refusal ends the reading.
        Case{{"--help", "--bogus"}, "help"},
        Case{{"--mute", "--scenes", "refuse", "--help"}, "refused scenes"},
        Case{{"--s", "a"}, "option '--s' is ambiguous: --scenes, --sound"},
        Case{{"--h"}, "option '--h' is ambiguous: --hold, --hold-fast, --help"},
        Case{{"--bogus"}, "unknown option '--bogus'"},
        Case{{"--bogus=1"}, "unknown option '--bogus'"}, Case{{"--=1"}, "unknown option '--'"},
        Case{{"-x"}, "unknown option '-x'"}, Case{{"-hx"}, "unknown option '-hx'"},
        Case{{"--scenes"}, "option '--scenes' needs a value"},
        Case{{"--mute=yes"}, "option '--mute' takes no value"},
        Case{{"--help=yes"}, "option '--help' takes no value"},
        Case{{"show"}, "unexpected argument 'show'"}, Case{{"-"}, "unexpected argument '-'"},
        // "--" ends the options; what follows is no option, and no program takes arguments.
        Case{{"--mute", "--"}, "mute="}, Case{{"--scenes", "--"}, "scenes=--"},
        Case{{"--", "--mute"}, "unexpected argument '--mute'"}));

TEST(LongOptionNames, AreTheTablesOwnAndTheTwoEveryProgramAnswers) {
  EXPECT_EQ(longOptionNames(kTable),
            (std::vector<std::string>{"--scenes", "--sound", "--mute", "--hold", "--hold-fast",
                                      "--help", "--version"}));
}

}  // namespace
}  // namespace turfo
