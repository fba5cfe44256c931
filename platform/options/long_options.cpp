// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/long_options.h"

#include <algorithm>

namespace turfo {

namespace {

// The options the reader answers itself, told apart from a program's own by their address.
constexpr LongOption kInfoOptions[] = {{"help"}, {"version"}};
constexpr const LongOption* kHelp = &kInfoOptions[0];
constexpr const LongOption* kVersion = &kInfoOptions[1];

std::string spelled(std::string_view name) {
  return "--" + std::string(name);
}

// The options a program takes, its own and the two every program answers, in that order.
std::vector<const LongOption*> allOptions(std::span<const LongOption> table) {
  std::vector<const LongOption*> options;
  for (const LongOption& option : table) options.push_back(&option);
  for (const LongOption& option : kInfoOptions) options.push_back(&option);
  return options;
}

// The option `typed` names: its exact name, else the one option it is the beginning of.
Outcome<const LongOption*> optionNamed(std::span<const LongOption> table, std::string_view typed) {
  std::vector<const LongOption*> fitting;
  for (const LongOption* option : allOptions(table)) {
    if (option->name == typed) return option;
    if (!typed.empty() && option->name.starts_with(typed)) fitting.push_back(option);
  }
  if (fitting.size() == 1) return fitting.front();
  if (fitting.empty()) return Failure{"unknown option '" + spelled(typed) + "'"};
  std::string candidates;
  for (const LongOption* option : fitting) {
    candidates += (candidates.empty() ? "" : ", ") + spelled(option->name);
  }
  return Failure{"option '" + spelled(typed) + "' is ambiguous: " + candidates};
}

std::optional<InfoRequest> infoRequested(const LongOption* option) {
  if (option == kHelp) return InfoRequest::Help;
  if (option == kVersion) return InfoRequest::Version;
  return std::nullopt;
}

Failure unexpected(std::string_view argument) {
  return Failure{"unexpected argument '" + std::string(argument) + "'"};
}

// An argument before "--" that is no long option: the programs take no other arguments.
Failure refusal(std::string_view argument) {
  if (argument.size() > 1 && argument.front() == '-') {
    return Failure{"unknown option '" + std::string(argument) + "'"};
  }
  return unexpected(argument);
}

// One option as the command line gives it.
struct GivenOption {
  const LongOption* option;
  std::string_view value;
};

// Walks the arguments one by one; each step reads one option, with its value if it has one.
class ArgumentReader {
 public:
  ArgumentReader(std::span<const LongOption> table, int argc, const char* const argv[])
      : table_(table), arguments_(argv + std::min(argc, 1), argv + std::max(argc, 1)) {}

  // Whether the options are over: after the last argument, or at "--", which ends them (as a
  // value of the option before it, it is read as one).
  bool done() {
    if (!exhausted() && std::string_view(arguments_[next_]) == "--") {
      operands_ = arguments_.subspan(next_ + 1);
      next_ = arguments_.size();
    }
    return exhausted();
  }

  // The arguments after "--", which are no options.
  std::span<const char* const> operands() const { return operands_; }

  // The next option and its value, or why the argument is refused.
  Outcome<GivenOption> next() {
    const std::string_view argument = arguments_[next_++];
    if (argument == "-h") return GivenOption{kHelp, std::string_view()};
    if (!argument.starts_with("--")) return refusal(argument);
    const std::size_t equals = argument.find('=');
    const std::string_view typed =
        argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
    const Outcome<const LongOption*> option = optionNamed(table_, typed);
    if (!option) return Failure{option.reason()};
    const std::string name = spelled((*option)->name);
    if (equals != std::string_view::npos) {
      if (!(*option)->takesValue) return Failure{"option '" + name + "' takes no value"};
      return GivenOption{*option, argument.substr(equals + 1)};
    }
    if (!(*option)->takesValue) return GivenOption{*option, std::string_view()};
    if (exhausted()) return Failure{"option '" + name + "' needs a value"};
    return GivenOption{*option, arguments_[next_++]};
  }

 private:
  bool exhausted() const { return next_ == arguments_.size(); }

  std::span<const LongOption> table_;
  std::span<const char* const> arguments_;
  std::span<const char* const> operands_;
  std::size_t next_ = 0;
};

}  // namespace

Outcome<std::optional<InfoRequest>> readLongOptions(std::span<const LongOption> table, int argc,
                                                    const char* const argv[],
                                                    const OptionTaker& take) {
  ArgumentReader reader(table, argc, argv);
  while (!reader.done()) {
    const auto given = reader.next();
    if (!given) return Failure{given.reason()};
    const auto& [option, value] = *given;
    if (const std::optional<InfoRequest> request = infoRequested(option)) return request;
    if (std::optional<Failure> refused = take(*option, value)) return *std::move(refused);
  }
  if (!reader.operands().empty()) return unexpected(reader.operands().front());
  return std::optional<InfoRequest>();
}

std::vector<std::string> longOptionNames(std::span<const LongOption> table) {
  std::vector<std::string> names;
  for (const LongOption* option : allOptions(table)) names.push_back(spelled(option->name));
  return names;
}

}  // namespace turfo
