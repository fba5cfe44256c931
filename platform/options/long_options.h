// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a command line of GNU-style long options against a program's own table.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "support/outcome.h"

namespace turfo {

// One long option a program takes.
struct LongOption {
  std::string_view name;  // as typed after "--"
  bool takesValue = false;
  int id = 0;  // the program's own number for it
};

// The two requests every program answers alike: -h or --help, and --version.
enum class InfoRequest { Help, Version };

// What a program's command line asks: a run with these options, or its help or version.
template <typename Options>
using CommandLine = std::variant<Options, InfoRequest>;

// Takes one option with its value ("" for an option without one): nothing when it is taken,
// otherwise why not.
using OptionTaker =
    std::function<std::optional<Failure>(const LongOption& option, std::string_view value)>;

// Reads argv[1] to argv[argc - 1] in order, handing each option of `table` to `take`; a value
// is given as `--name=VALUE` or as the next argument, and a name may be shortened to any
// beginning that fits one option only. Gives nothing when every argument was taken, the
// request when -h, --help or --version comes first, or the one line that says why the command
// line is refused (the first refusal ends the reading).
Outcome<std::optional<InfoRequest>> readLongOptions(std::span<const LongOption> table, int argc,
                                                    const char* const argv[],
                                                    const OptionTaker& take);

// Every option a program with `table` takes, as "--name", --help and --version included.
std::vector<std::string> longOptionNames(std::span<const LongOption> table);

}  // namespace turfo
