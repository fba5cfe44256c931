// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_options.h"

#include <getopt.h>

#include <cstdint>
#include <set>
#include <string_view>

#include "support/whole_number.h"

namespace turfo {

namespace {

enum OptionId : int {
  kFullscreen = 1000,
  kScale,
  kVolume,
  kMute,
  kStartAt,
  kListScenes,
  kExitAtEnd,
  kHelp,
  kVersion,
};

constexpr option kLongOptions[] = {
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"scale", required_argument, nullptr, kScale},
    {"volume", required_argument, nullptr, kVolume},
    {"mute", no_argument, nullptr, kMute},
    {"start-at", required_argument, nullptr, kStartAt},
    {"list-scenes", no_argument, nullptr, kListScenes},
    {"exit-at-end", no_argument, nullptr, kExitAtEnd},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

PlayerCommandLineError mustBeWholeNumber(std::string_view option, std::string_view value,
                                         int lowest, int highest) {
  return {std::string(option) + " '" + std::string(value) + "': must be a whole number from " +
          std::to_string(lowest) + " to " + std::to_string(highest)};
}

// Reads the options one by one into `options`; the first refusal ends the reading.
class Reader {
 public:
  std::optional<PlayerCommandLineError> take(int id, std::string_view name,
                                             std::string_view value) {
    if (!seen_.insert(id).second)
      return PlayerCommandLineError{std::string(name) + " given more than once"};
    switch (id) {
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
          return PlayerCommandLineError{std::string(name) + " needs a scene name or a unit"};
        }
        options.startAt = std::string(value);
        return std::nullopt;
      case kListScenes:
        options.listScenes = true;
        return std::nullopt;
      case kExitAtEnd:
        options.exitAtEnd = true;
        return std::nullopt;
    }
    return PlayerCommandLineError{"unknown option '" + std::string(name) + "'"};
  }

  PlayerOptions options;

 private:
  template <typename Store>
  static std::optional<PlayerCommandLineError> takeNumber(std::string_view option,
                                                          std::string_view value, int lowest,
                                                          int highest, Store store) {
    const std::optional<std::int64_t> number = wholeNumber(value, highest);
    if (!number || *number < lowest) return mustBeWholeNumber(option, value, lowest, highest);
    store(static_cast<int>(*number));
    return std::nullopt;
  }

  std::set<int> seen_;
};

}  // namespace

ParsedPlayerCommandLine parsePlayerCommandLine(int argc, char* const argv[]) {
  optind = 0;  // GNU: start afresh, so that the reader can be used more than once
  opterr = 0;
  Reader reader;
  for (;;) {
    int index = 0;
    const int id = getopt_long(argc, argv, ":", kLongOptions, &index);
    if (id == -1) break;
    const std::string_view given = argv[optind - 1];
    if (id == ':') {
      return PlayerCommandLineError{"option '" + std::string(given) + "' needs a value"};
    }
    if (id == '?') return PlayerCommandLineError{"unknown option '" + std::string(given) + "'"};
    if (id == kHelp) return PlayerInfoRequest::Help;
    if (id == kVersion) return PlayerInfoRequest::Version;
    const std::string name = std::string("--") + kLongOptions[index].name;
    if (auto error = reader.take(id, name, optarg != nullptr ? optarg : "")) return *error;
  }
  if (optind < argc) {
    return PlayerCommandLineError{"unexpected argument '" + std::string(argv[optind]) + "'"};
  }
  return reader.options;
}

std::string playerUsage() {
  return "Usage: turfomaximatic [OPTION]...\n"
         "Plays the Turfomaximatic show in a window, with its sound.\n"
         "\n"
         "  --fullscreen         start in fullscreen\n"
         "  --scale N            a window of N x 320 by N x 240 pixels (1 to 16; default: sized\n"
         "                       to the screen)\n"
         "  --volume PERCENT     sound volume, 0 to 100 (default 100)\n"
         "  --mute               play without sound, paced by the system clock\n"
         "  --start-at SCENE     start at a scene (a name from --list-scenes) or at a unit of\n"
         "                       show time (582.607 units a second)\n"
         "  --list-scenes        print each scene's name, start unit and time, and exit\n"
         "  --exit-at-end        close as soon as the show ends, instead of keeping its last\n"
         "                       picture until a key is pressed\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Keys:\n"
         "  Space                during the grass growth: end the show;\n"
         "                       during the greetings: skip the rest of them\n"
         "  any other key        end a pause of the show early; after the end: close\n"
         "  Pause, Ctrl+P        pause and resume\n"
         "  Ctrl+Right           jump to the start of the next scene\n"
         "  Ctrl+Left            jump to the start of the previous scene\n"
         "  F12                  save the picture as a PNG in the pictures folder\n"
         "  F11, Alt+Enter       toggle fullscreen\n"
         "  Escape               in fullscreen: back to the window\n"
         "  Ctrl+Q, Ctrl+W       quit\n"
         "None of the player's keys reaches the show. Closing the window ends the show.\n"
         "\n"
         "To record the show without a display, use turfomaximatic-render.\n";
}

}  // namespace turfo
