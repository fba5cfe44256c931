// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_options.h"

#include <cstdint>
#include <set>
#include <string_view>

#include "platform/options/long_options.h"
#include "platform/sdl/player_key_table.h"
#include "support/whole_number.h"

namespace turfo {

namespace {

// Turns the player's command line into PlayerOptions, or into one line that says why it is
// refused. The ids tie each entry of the option table to its case in the reader's switch;
// readLongOptions hands an option and its value to that reader, which checks them and fills in the
// matching field. Fields that no option touches keep their defaults. The usage text is put
// together here too, from a fixed part and the key table's own help.
enum PlayerOptionId : int {
  kFullscreen,
  kScale,
  kVolume,
  kMute,
  kStartAt,
  kListScenes,
  kExitAtEnd,
  kCalm,
  kNoWarning,
};

// The flag says whether the option takes a value; it has to agree with the case in the reader,
// which uses `value` for scale, volume and start-at alone.
constexpr LongOption kOptions[] = {
    {"fullscreen", false, kFullscreen}, {"scale", true, kScale},
    {"volume", true, kVolume},          {"mute", false, kMute},
    {"start-at", true, kStartAt},       {"list-scenes", false, kListScenes},
    {"exit-at-end", false, kExitAtEnd}, {"calm", false, kCalm},
    {"no-warning", false, kNoWarning},
};

// The option's name comes with its dashes, so a line reads: --scale '17': must be a whole number
// from 1 to 16.
Failure mustBeWholeNumber(std::string_view option, std::string_view value, int lowest,
                          int highest) {
  return {std::string(option) + " '" + std::string(value) + "': must be a whole number from " +
          std::to_string(lowest) + " to " + std::to_string(highest)};
}

// Reads the options one by one into `options`; the first refusal ends the reading.
class PlayerOptionsReader {
 public:
  std::optional<Failure> take(const LongOption& option, std::string_view value) {
    const std::string name = "--" + std::string(option.name);
    // insert reports false for an id already in the set, so a repeated option is refused before
    // its value is looked at, even when both values agree.
    if (!seen_.insert(option.id).second)
      return Failure{std::string(name) + " given more than once"};
    switch (option.id) {
      case kFullscreen:
        options.fullscreen = true;
        return std::nullopt;
      case kScale:
        return takeNumber(name, value, 1, kLargestScale, [this](int n) { options.scale = n; });
      case kVolume:
        return takeNumber(name, value, 0, 100, [this](int n) { options.volumePercent = n; });
      case kMute:
        options.mute = true;
        return std::nullopt;
      case kStartAt:
        if (value.empty()) {
          return Failure{std::string(name) + " needs a scene name or a unit"};
        }
        // Kept as text, since the scene names and the show's last unit are not known here; a wrong
        // name is therefore not refused at this point.
        options.startAt = std::string(value);
        return std::nullopt;
      case kListScenes:
        options.listScenes = true;
        return std::nullopt;
      case kExitAtEnd:
        options.exitAtEnd = true;
        return std::nullopt;
      case kCalm:
        options.calm = true;
        return std::nullopt;
      case kNoWarning:
        options.warning = false;
        return std::nullopt;
    }
    // Each id in kOptions has a case that returns, so this is reached only by a table entry added
    // without one.
    return Failure{"unknown option '" + std::string(name) + "'"};
  }

  PlayerOptions options;

 private:
  // `store` runs only once the number has passed both bounds, so a refused value leaves the option
  // as it was.
  template <typename Store>
  static std::optional<Failure> takeNumber(std::string_view option, std::string_view value,
                                           int lowest, int highest, Store store) {
    const std::optional<std::int64_t> number = wholeNumber(value, highest);
    // The upper bound went to wholeNumber, the lower one is checked here: a scale of 0 is refused
    // because it is below 1.
    if (!number || *number < lowest) return mustBeWholeNumber(option, value, lowest, highest);
    store(static_cast<int>(*number));
    return std::nullopt;
  }

  // The ids taken so far. Nothing clears them, so a reader serves one command line.
  std::set<int> seen_;
};

// Written by hand, not derived from kOptions or kLargestScale: a new option or a changed range has
// to be entered here as well.
constexpr std::string_view kOptionHelp =
    "Usage: turfomaximatic [OPTION]...\n"
    "Plays the Turfomaximatic show in a window, with its sound.\n"
    "\n"
    "  --fullscreen         start in fullscreen\n"
    "  --scale N            a window of N x 320 by N x 240 pixels (1 to 16; default: sized\n"
    "                       to the screen)\n"
    "  --volume PERCENT     the volume to start with, 0 to 100 (default 100)\n"
    "  --mute               start with the sound muted (Ctrl+M brings it back)\n"
    "  --start-at SCENE|UNIT|M:SS|Ns\n"
    "                       start at a scene (a name from --list-scenes), a unit of show\n"
    "                       time (582.607 units a second) or a time (2:31, 151s)\n"
    "  --list-scenes        print each scene's name, start unit and time, and exit\n"
    "  --exit-at-end        close as soon as the show ends, instead of keeping its last\n"
    "                       picture until a key is pressed\n"
    "  --calm               the calm presentation: a picture that would make a fourth\n"
    "                       flash within a second waits until it may be shown\n"
    "  --no-warning         leave out the photosensitivity warning before the show\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n";

}  // namespace

std::span<const LongOption> playerOptionTable() {
  return kOptions;
}

Outcome<CommandLine<PlayerOptions>> parsePlayerCommandLine(int argc, const char* const argv[]) {
  PlayerOptionsReader reader;
  // The reader is captured by reference because the options it gathers are taken from it after the
  // reading.
  const auto read = readLongOptions(kOptions, argc, argv,
                                    [&reader](const LongOption& option, std::string_view value) {
                                      return reader.take(option, value);
                                    });
  if (!read) return Failure{read.reason()};
  // A result that came out of the reading itself goes to the caller in place of the options
  // gathered so far.
  if (*read) return CommandLine<PlayerOptions>(**read);
  return CommandLine<PlayerOptions>(reader.options);
}

std::string playerUsage() {
  return std::string(kOptionHelp) + "\nKeys:\n" + keyHelpText() +
         "None of the player's keys reaches the show, nor the modifiers held for them.\n"
         "Closing the window ends the show.\n"
         "\n"
         "To record the show without a display, use turfomaximatic-render.\n";
}

}  // namespace turfo
