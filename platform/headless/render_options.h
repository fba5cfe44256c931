// SPDX-License-Identifier: GPL-2.0-or-later
// The render tool's command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/snapshot_recorder.h"
#include "platform/options/long_options.h"
#include "platform/png/png_file.h"
#include "platform/scripted/key_script_text.h"

namespace turfo {

// What one run of turfomaximatic-render records.
struct RenderOptions {
  std::optional<std::string> scenesPath;
  std::optional<std::string> soundPath;
  std::vector<Snapshot> snapshots;
  PngScale scale = PngScale::Frame;
  std::optional<std::string> framesDirectory;
  int fps = 60;
  std::optional<std::string> wavPath;
  std::optional<std::string> videoPath;
  int holdSeconds = 3;
  // The clip's first and last moments, as given (SCENE, UNIT or M:SS).
  std::optional<std::string> from;
  std::optional<std::string> to;
  bool calm = false;  // the frames and the flash report show the calm presentation
  std::optional<std::string> flashReportPath;

  // Whether anything but --png-at pictures, which name their own units, is asked for.
  bool asksForMoreThanPictures() const {
    return scenesPath || soundPath || framesDirectory || wavPath || videoPath || flashReportPath;
  }
  bool asksForOutput() const { return asksForMoreThanPictures() || !snapshots.empty(); }
};

// A run as its command line asks for it: the keys pressed, which the run takes for its own, and
// what it records.
struct RenderRun {
  KeyScript keys;
  RenderOptions options;
};

// The tool's long options (--help and --version come with every program).
std::span<const LongOption> renderOptionTable();

// Reads the tool's command line, or gives the one line that says why it is refused.
Outcome<CommandLine<RenderRun>> parseRenderCommandLine(int argc, const char* const argv[]);

// The text --help prints.
std::string renderUsage();

inline constexpr const char* kRenderVersion = TURFO_VERSION;

inline constexpr int kMinimumFps = 1;
inline constexpr int kMaximumFps = 240;
inline constexpr int kMaximumHoldSeconds = 600;

}  // namespace turfo
