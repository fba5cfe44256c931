// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/render_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>

#include "platform/headless/video_settings.h"
#include "platform/options/long_options.h"
#include "platform/scripted/key_script_text.h"
#include "support/whole_number.h"

namespace turfo {

namespace {

// Turns the render tool's command line into the keys and options of a run, or into one message
// saying why it is refused. The table ties each option name to an id, and the long-option reader
// hands each id and value to a RenderOptionsReader, which checks the value alone and stores it.
// Rules that join several options are checked only after all are read, so their order on the
// command line does not matter. Key scripts are the exception to storing names: they are read from
// their file or standard input as soon as their option is met.
enum RenderOptionId : int {
  kKey,
  kKeys,
  kScenes,
  kSound,
  kPngAt,
  kScale,
  kFrames,
  kFps,
  kWav,
  kVideo,
  kHold,
  kCalm,
  kFlashReport,
  kFrom,
  kTo,
};

// The flag says whether the option takes a value; only --calm takes none. A new option needs an
// id, a row here and a case in RenderOptionsReader::take.
constexpr LongOption kOptions[] = {
    {"key", true, kKey},
    {"keys", true, kKeys},
    {"scenes", true, kScenes},
    {"sound", true, kSound},
    {"png-at", true, kPngAt},
    {"scale", true, kScale},
    {"frames", true, kFrames},
    {"fps", true, kFps},
    {"wav", true, kWav},
    {"video", true, kVideo},
    {"hold", true, kHold},
    {"calm", false, kCalm},
    {"flash-report", true, kFlashReport},
    {"from", true, kFrom},
    {"to", true, kTo},
};

// The same "-" means output or input depending on the option, so each meaning has its own name.
constexpr std::string_view kStandardOutput = "-";
constexpr std::string_view kStandardInput = "-";

// Hands the file `path` ("-": standard input) to `reader` a block at a time, so that a long
// script is never held whole as text; or why it cannot be read, named as `source`.
std::optional<Failure> readKeyLines(const std::string& path, const std::string& source,
                                    KeyLineReader& reader) {
  const bool standardInput = path == kStandardInput;
  const int descriptor = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The message is built at once, while errno still holds the reason open failed.
  if (descriptor < 0) return Failure{source + ": cannot read it: " + std::strerror(errno)};
  struct stat status {};
  // Only a regular file's size tells how much is to come; a pipe or terminal is read without this
  // hint.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    reader.expect(static_cast<std::size_t>(status.st_size));
  }
  // Blocks are cut at 64 KiB wherever that falls, so a line may begin in one block and end in the
  // next.
  std::array<char, 1 << 16> buffer{};
  std::optional<Failure> refused;
  ssize_t got = 0;
  // Stops at a refusal, at the end of the input (0) or at an error (negative); `got` then tells
  // the last two apart.
  while (!refused && (got = ::read(descriptor, buffer.data(), buffer.size())) != 0) {
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    refused = reader.take({buffer.data(), static_cast<std::size_t>(got)});
  }
  // Saved first because close may change errno.
  const int reason = errno;
  // Standard input was not opened here, so it is left open.
  if (!standardInput) ::close(descriptor);
  // A refused line comes before a read error, as the loop stops reading once a line is refused.
  if (refused) return refused;
  if (got < 0) return Failure{source + ": cannot read it: " + std::strerror(reason)};
  // Reached only when the whole input was read, so the reader can deal with what the last block
  // left over.
  return reader.finish();
}

// Reads the options one by one into `options`; the first refusal ends the reading.
class RenderOptionsReader {
 public:
  // An empty result means the option was accepted; a Failure carries the message for the user.
  std::optional<Failure> take(int id, std::string_view value) {
    switch (id) {
      case kKey:
        return takeKey(value);
      case kKeys:
        return takeKeys(value);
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
      case kCalm:
        options.calm = true;
        return std::nullopt;
      case kFlashReport:
        return takeLog("--flash-report", options.flashReportPath, value);
      case kFrom:
        return takeMoment("--from", options.from, value);
      case kTo:
        return takeMoment("--to", options.to, value);
    }
    // Reached only by an id that has no case above.
    return Failure{"unknown option"};
  }

  // Public so that parseRenderCommandLine can check them and move them out once reading is over.
  KeyScript keys;
  RenderOptions options;

 private:
  static Failure badUnit(std::string_view option, std::string_view value) {
    return {badUnitMessage(option, value)};
  }

  std::optional<Failure> takeKey(std::string_view value) {
    const Outcome<ScriptedKey> key = scriptedKeyFrom(value, "--key");
    if (!key) return Failure{key.reason()};
    // Keys are appended in the order of the command line, not sorted by unit here.
    keys.push_back(*key);
    return std::nullopt;
  }

  std::optional<Failure> takeKeys(std::string_view value) {
    const bool standardInput = value == kStandardInput;
    // A second read of standard input would find it already used up, so it is refused rather than
    // taken as an empty script.
    if (standardInput && standardInputTaken_) {
      return Failure{"--keys '-' given more than once: standard input can be read only once"};
    }
    // Once set, the flag stays set, even when a later --keys names an ordinary file.
    standardInputTaken_ = standardInputTaken_ || standardInput;
    const std::string source = "--keys " + std::string(value);
    // The reader gets `keys` itself, so the keys of several --keys and --key options gather in one
    // script.
    KeyLineReader reader(keys, source);
    return readKeyLines(std::string(value), source, reader);
  }

  std::optional<Failure> takeSnapshot(std::string_view value) {
    const std::size_t colon = value.find(':');
    // Without a colon, substr takes the whole value; the next line refuses that case whether or
    // not the text is a unit.
    const std::optional<Unit> unit = unitFrom(value.substr(0, colon));
    if (colon == std::string_view::npos || !unit) return badUnit("--png-at", value);
    // Only the first colon separates, so "600:a:b.png" means unit 600 and the file "a:b.png".
    const std::string_view path = value.substr(colon + 1);
    if (path.empty()) return Failure{"--png-at '" + std::string(value) + "': FILE is missing"};
    if (path == kStandardOutput) return onlyLogsToStandardOutput("--png-at");
    // Snapshots may repeat, so they go into a list and are not checked for being given before.
    options.snapshots.push_back({*unit, std::string(path)});
    return std::nullopt;
  }

  std::optional<Failure> takeOutput(std::string_view option, std::optional<std::string>& slot,
                                    std::string_view value) {
    // The slot itself remembers that the option was given, so these options need no entry in
    // seen_.
    if (slot) return Failure{std::string(option) + " given more than once"};
    if (value.empty()) return Failure{std::string(option) + " needs a non-empty name"};
    if (value == kStandardOutput) return onlyLogsToStandardOutput(option);
    slot = std::string(value);
    return std::nullopt;
  }

  static Failure onlyLogsToStandardOutput(std::string_view option) {
    return {std::string(option) + " '-': only --scenes and --sound can go to standard output"};
  }

  // A log may go to standard output.
  std::optional<Failure> takeLog(std::string_view option, std::optional<std::string>& slot,
                                 std::string_view value) {
    // Ordinary names follow the same rules as any other output; only "-" is treated apart.
    if (value != kStandardOutput) return takeOutput(option, slot, value);
    if (slot) return Failure{std::string(option) + " given more than once"};
    // Two logs on one stream would run into each other.
    if (standardOutputTaken_) return Failure{"only one log can go to standard output"};
    // One flag serves all the logs. It is set only after both checks, so it marks a log that was
    // accepted.
    standardOutputTaken_ = true;
    // The "-" is kept as the log's path, to be understood when the output is opened.
    slot = std::string(value);
    return std::nullopt;
  }

  std::optional<Failure> takeVideo(std::string_view value) {
    // An empty name and "-" are let through here, so that takeOutput refuses them with its own,
    // clearer messages.
    if (value != kStandardOutput && !value.empty() && !videoContainerFor(value)) {
      return Failure{"--video '" + std::string(value) + "': the name must end in " +
                     knownVideoExtensions()};
    }
    return takeOutput("--video", options.videoPath, value);
  }

  // Read against the scenes only once the run's keys are all known.
  static std::optional<Failure> takeMoment(std::string_view option,
                                           std::optional<std::string>& slot,
                                           std::string_view value) {
    // The value is kept as text; an unknown scene name is therefore not noticed here but when the
    // clip is worked out.
    if (slot) return Failure{std::string(option) + " given more than once"};
    if (value.empty()) return Failure{std::string(option) + " needs a scene, a unit or a time"};
    slot = std::string(value);
    return std::nullopt;
  }

  std::optional<Failure> takeHold(std::string_view value) {
    if (auto repeated = once("--hold")) return repeated;
    // Zero is accepted: the final picture then stays for a single frame.
    const std::optional<std::int64_t> seconds = wholeNumber(value, kMaximumHoldSeconds);
    if (!seconds) {
      return Failure{"--hold '" + std::string(value) +
                     "': SECONDS must be a whole number from 0 to " +
                     std::to_string(kMaximumHoldSeconds)};
    }
    options.holdSeconds = static_cast<int>(*seconds);
    return std::nullopt;
  }

  std::optional<Failure> takeScale(std::string_view value) {
    if (auto repeated = once("--scale")) return repeated;
    // The names must match exactly, in lower case.
    if (value == "frame") {
      options.scale = PngScale::Frame;
    } else if (value == "raw") {
      options.scale = PngScale::Raw;
    } else {
      return Failure{"--scale '" + std::string(value) + "': must be 'raw' or 'frame'"};
    }
    return std::nullopt;
  }

  std::optional<Failure> takeFps(std::string_view value) {
    if (auto repeated = once("--fps")) return repeated;
    const std::optional<std::int64_t> fps = wholeNumber(value, kMaximumFps);
    // wholeNumber is given only the upper limit, so the lower one is tested here. A rate of 0
    // would make the frame clock divide by zero.
    if (!fps || *fps < kMinimumFps) {
      return Failure{"--fps '" + std::string(value) + "': must be a whole number from " +
                     std::to_string(kMinimumFps) + " to " + std::to_string(kMaximumFps)};
    }
    options.fps = static_cast<int>(*fps);
    return std::nullopt;
  }

  // Refuses an option that may appear once when it appears again.
  std::optional<Failure> once(const std::string& option) {
    // insert reports false when the name is already in the set.
    if (!seen_.insert(option).second) return Failure{option + " given more than once"};
    return std::nullopt;
  }

  // Needed for --hold, --scale and --fps, whose fields have defaults: the value alone cannot show
  // whether the option was given.
  std::set<std::string> seen_;
  bool standardOutputTaken_ = false;
  bool standardInputTaken_ = false;
};

}  // namespace

// The span views a constant table that lasts as long as the program.
std::span<const LongOption> renderOptionTable() {
  return kOptions;
}

// Gives a Failure, a result the option reader reached by itself, or a complete RenderRun.
Outcome<CommandLine<RenderRun>> parseRenderCommandLine(int argc, const char* const argv[]) {
  RenderOptionsReader reader;
  const auto read = readLongOptions(kOptions, argc, argv,
                                    [&reader](const LongOption& option, std::string_view value) {
                                      return reader.take(option.id, value);
                                    });
  if (!read) return Failure{read.reason()};
  // A result reached during reading is returned before the checks below, so it does not need an
  // output to be named.
  if (*read) return CommandLine<RenderRun>(**read);
  if (!reader.options.asksForOutput()) {
    return Failure{
        "nothing to record: name at least one of --scenes, --sound, --png-at, --frames, --wav, "
        "--video or --flash-report"};
  }
  const RenderOptions& options = reader.options;
  // Snapshots are not affected by --calm, so with --png-at, --wav or the scene and sound logs
  // alone it would do nothing; refusing it tells the user so.
  if (options.calm && !options.framesDirectory && !options.videoPath && !options.flashReportPath) {
    return Failure{"--calm changes only what --frames, --video and --flash-report show"};
  }
  // Snapshots already name their own unit, so a clip has no effect on a run that asks for nothing
  // else.
  if ((options.from || options.to) && !options.asksForMoreThanPictures()) {
    return Failure{"--from and --to choose what the outputs other than --png-at keep"};
  }
  // Moves the keys, as a script may be long. `options` refers to the reader's own copy and must
  // not be used after this.
  return CommandLine<RenderRun>(RenderRun{std::move(reader.keys), std::move(reader.options)});
}

// The key names come from the script parser, but the limits and defaults are written out as text:
// a change to kMaximumFps or to a default must be repeated here.
std::string renderUsage() {
  return "Usage: turfomaximatic-render [OPTION]...\n"
         "Play the Turfomaximatic show without a window, as fast as possible, and record it.\n"
         "Time is counted in sound units (2048 cycles of the 1193180 Hz timer, 582.607 a second).\n"
         "\n"
         "  --key UNIT:KEY       a key press arriving at UNIT (repeatable); KEY is " +
         keyNameSummary() +
         "\n"
         "  --keys FILE          key presses from FILE, one UNIT:KEY a line (- for standard\n"
         "                       input), added to those of --key\n"
         "  --scenes FILE        write the scene-state log (tab-separated; - for standard output)\n"
         "  --sound FILE         write the sound log (tab-separated; - for standard output)\n"
         "  --png-at UNIT:FILE   write what the viewer sees at UNIT as a PNG (repeatable)\n"
         "  --scale raw|frame    PNGs in a 1600x1200 4:3 frame (default) or as raw pixels\n"
         "  --frames DIR         write a numbered PNG sequence into DIR (new or empty)\n"
         "  --fps N              frames per second of --frames, --video and --flash-report\n"
         "                       (1 to 240, default 60)\n"
         "  --wav FILE           write the whole audio as 48 kHz 16-bit mono WAV\n"
         "  --video FILE         write a video: FILE.mp4 H.264 and AAC, FILE.mkv lossless\n"
         "                       (FFV1 and FLAC), FILE.webm VP9 and Opus\n"
         "  --hold SECONDS       however the show ends, the video holds its final picture\n"
         "                       in silence this long (default 3; 0: for one frame)\n"
         "  --calm               --frames, --video and --flash-report show the calm\n"
         "                       presentation: a picture that would make a fourth flash\n"
         "                       within a second waits until it may be shown\n"
         "  --flash-report FILE  write the flashes of each second of the frames at --fps\n"
         "                       and the passages with more than three (- for standard output)\n"
         "  --from MOMENT        record only from MOMENT on (a scene name, a unit or a time such\n"
         "                       as 1:05.5): every output but --png-at, the logs' lines too\n"
         "  --to MOMENT          ... and only up to MOMENT: the frames up to it, the sound\n"
         "                       before it\n"
         "  -h, --help           show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Outputs are moved into place only when the whole recording succeeded.\n"
         "Exit status: 0 on success, 1 on a failed recording, 2 on a bad command line.\n";
}

}  // namespace turfo
