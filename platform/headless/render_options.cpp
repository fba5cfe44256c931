// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/render_options.h"

#include <getopt.h>

#include <set>
#include <string_view>

#include "platform/headless/video_settings.h"
#include "platform/scripted/key_script_text.h"
#include "support/whole_number.h"

namespace turfo {

namespace {

enum OptionId : int {
  kKey = 1000,
  kScenes,
  kSound,
  kPngAt,
  kScale,
  kFrames,
  kFps,
  kWav,
  kVideo,
  kHold,
  kHelp,
  kVersion,
};

constexpr option kLongOptions[] = {
    {"key", required_argument, nullptr, kKey},
    {"scenes", required_argument, nullptr, kScenes},
    {"sound", required_argument, nullptr, kSound},
    {"png-at", required_argument, nullptr, kPngAt},
    {"scale", required_argument, nullptr, kScale},
    {"frames", required_argument, nullptr, kFrames},
    {"fps", required_argument, nullptr, kFps},
    {"wav", required_argument, nullptr, kWav},
    {"video", required_argument, nullptr, kVideo},
    {"help", no_argument, nullptr, kHelp},
    {"hold", required_argument, nullptr, kHold},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

constexpr std::string_view kStandardOutput = "-";

// The long options whose names begin with what was typed: more than one makes it ambiguous.
int optionsStartingWith(std::string_view typed) {
  if (!typed.starts_with("--")) return 0;
  typed.remove_prefix(2);
  typed = typed.substr(0, typed.find('='));
  int count = 0;
  for (const option& known : kLongOptions) {
    if (known.name != nullptr && std::string_view(known.name).starts_with(typed)) ++count;
  }
  return count;
}

// Reads the options one by one into `options`; the first refusal ends the reading.
class Reader {
 public:
  std::optional<CommandLineError> take(int id, std::string_view value) {
    switch (id) {
      case kKey:
        return takeKey(value);
      case kScenes:
        return takeLog("--scenes", options.scenesPath, value);
      case kSound:
        return takeLog("--sound", options.soundPath, value);
      case kPngAt:
        return takeSnapshot(value);
      case kScale:
        return takeScale(value);
      case kFrames:
        return takeOutput("--frames", options.framesDirectory, value);
      case kFps:
        return takeFps(value);
      case kWav:
        return takeOutput("--wav", options.wavPath, value);
      case kVideo:
        return takeVideo(value);
      case kHold:
        return takeHold(value);
    }
    return CommandLineError{"unknown option"};
  }

  RenderOptions options;

 private:
  static CommandLineError badUnit(std::string_view option, std::string_view value) {
    return {badUnitMessage(option, value)};
  }

  std::optional<CommandLineError> takeKey(std::string_view value) {
    const Outcome<ScriptedKey> key = scriptedKeyFrom(value, "--key");
    if (!key) return CommandLineError{key.reason()};
    options.keys.push_back(*key);
    return std::nullopt;
  }

  std::optional<CommandLineError> takeSnapshot(std::string_view value) {
    const std::size_t colon = value.find(':');
    const std::optional<Unit> unit = unitFrom(value.substr(0, colon));
    if (colon == std::string_view::npos || !unit) return badUnit("--png-at", value);
    const std::string_view path = value.substr(colon + 1);
    if (path.empty())
      return CommandLineError{"--png-at '" + std::string(value) + "': FILE is missing"};
    if (path == kStandardOutput) return onlyLogsToStandardOutput("--png-at");
    options.snapshots.push_back({*unit, std::string(path)});
    return std::nullopt;
  }

  std::optional<CommandLineError> takeOutput(std::string_view option,
                                             std::optional<std::string>& slot,
                                             std::string_view value) {
    if (slot) return CommandLineError{std::string(option) + " given more than once"};
    if (value.empty()) return CommandLineError{std::string(option) + " needs a non-empty name"};
    if (value == kStandardOutput) return onlyLogsToStandardOutput(option);
    slot = std::string(value);
    return std::nullopt;
  }

  static CommandLineError onlyLogsToStandardOutput(std::string_view option) {
    return {std::string(option) + " '-': only --scenes and --sound can go to standard output"};
  }

  // A log may go to standard output.
  std::optional<CommandLineError> takeLog(std::string_view option, std::optional<std::string>& slot,
                                          std::string_view value) {
    if (value != kStandardOutput) return takeOutput(option, slot, value);
    if (slot) return CommandLineError{std::string(option) + " given more than once"};
    // Two logs on one stream would run into each other.
    if (standardOutputTaken_) return CommandLineError{"only one log can go to standard output"};
    standardOutputTaken_ = true;
    slot = std::string(value);
    return std::nullopt;
  }

  std::optional<CommandLineError> takeVideo(std::string_view value) {
    if (value != kStandardOutput && !value.empty() && !videoContainerFor(value)) {
      return CommandLineError{"--video '" + std::string(value) + "': the name must end in " +
                              knownVideoExtensions()};
    }
    return takeOutput("--video", options.videoPath, value);
  }

  std::optional<CommandLineError> takeHold(std::string_view value) {
    if (auto repeated = once("--hold")) return repeated;
    const std::optional<std::int64_t> seconds = wholeNumber(value, kMaximumHoldSeconds);
    if (!seconds) {
      return CommandLineError{"--hold '" + std::string(value) +
                              "': SECONDS must be a whole number from 0 to " +
                              std::to_string(kMaximumHoldSeconds)};
    }
    options.holdSeconds = static_cast<int>(*seconds);
    return std::nullopt;
  }

  std::optional<CommandLineError> takeScale(std::string_view value) {
    if (auto repeated = once("--scale")) return repeated;
    if (value == "frame") {
      options.scale = PngScale::Frame;
    } else if (value == "raw") {
      options.scale = PngScale::Raw;
    } else {
      return CommandLineError{"--scale '" + std::string(value) + "': must be 'raw' or 'frame'"};
    }
    return std::nullopt;
  }

  std::optional<CommandLineError> takeFps(std::string_view value) {
    if (auto repeated = once("--fps")) return repeated;
    const std::optional<std::int64_t> fps = wholeNumber(value, kMaximumFps);
    if (!fps || *fps < kMinimumFps) {
      return CommandLineError{"--fps '" + std::string(value) + "': must be a whole number from " +
                              std::to_string(kMinimumFps) + " to " + std::to_string(kMaximumFps)};
    }
    options.fps = static_cast<int>(*fps);
    return std::nullopt;
  }

  // Refuses an option that may appear once when it appears again.
  std::optional<CommandLineError> once(const std::string& option) {
    if (!seen_.insert(option).second) return CommandLineError{option + " given more than once"};
    return std::nullopt;
  }

  std::set<std::string> seen_;
  bool standardOutputTaken_ = false;
};

}  // namespace

ParsedCommandLine parseRenderCommandLine(int argc, char* const argv[]) {
  optind = 0;  // GNU: start afresh, so that the reader can be used more than once
  opterr = 0;
  Reader reader;
  for (;;) {
    const int id = getopt_long(argc, argv, ":h", kLongOptions, nullptr);
    if (id == -1) break;
    const std::string_view given = argv[optind - 1];
    if (id == ':') return CommandLineError{"option '" + std::string(given) + "' needs a value"};
    if (id == '?' && optionsStartingWith(given) > 1) {
      return CommandLineError{"option '" + std::string(given) + "' is ambiguous"};
    }
    if (id == '?') return CommandLineError{"unknown option '" + std::string(given) + "'"};
    if (id == kHelp || id == 'h') return InfoRequest::Help;
    if (id == kVersion) return InfoRequest::Version;
    if (auto error = reader.take(id, optarg)) return *error;
  }
  if (optind < argc)
    return CommandLineError{"unexpected argument '" + std::string(argv[optind]) + "'"};
  if (!reader.options.asksForOutput()) {
    return CommandLineError{
        "nothing to record: name at least one of --scenes, --sound, --png-at, --frames, --wav "
        "or --video"};
  }
  return reader.options;
}

std::string renderUsage() {
  return "Usage: turfomaximatic-render [OPTION]...\n"
         "Play the Turfomaximatic show without a window, as fast as possible, and record it.\n"
         "Time is counted in sound units (2048 cycles of the 1193180 Hz timer, 582.607 a second).\n"
         "\n"
         "  --key UNIT:KEY       a key press arriving at UNIT (repeatable); KEY is " +
         keyNameSummary() +
         "\n"
         "  --scenes FILE        write the scene-state log (tab-separated; - for standard output)\n"
         "  --sound FILE         write the sound log (tab-separated; - for standard output)\n"
         "  --png-at UNIT:FILE   write what the viewer sees at UNIT as a PNG (repeatable)\n"
         "  --scale raw|frame    PNGs in a 1600x1200 4:3 frame (default) or as raw pixels\n"
         "  --frames DIR         write a numbered PNG sequence into DIR (new or empty)\n"
         "  --fps N              frames per second for --frames and --video (1 to 240, default "
         "60)\n"
         "  --wav FILE           write the whole audio as 48 kHz 16-bit mono WAV\n"
         "  --video FILE         write a video: FILE.mp4 H.264 and AAC, FILE.mkv lossless\n"
         "                       (FFV1 and FLAC), FILE.webm VP9 and Opus\n"
         "  --hold SECONDS       after the farewell line, the video holds the final picture\n"
         "                       in silence this long (default 3, 0 for none)\n"
         "  -h, --help           show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Outputs are moved into place only when the whole recording succeeded.\n"
         "Exit status: 0 on success, 1 on a failed recording, 2 on a bad command line.\n";
}

}  // namespace turfo
