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
  KeyScript keys;
  std::optional<std::string> scenesPath;
  std::optional<std::string> soundPath;
  std::vector<Snapshot> snapshots;
  PngScale scale = PngScale::Frame;
  std::optional<std::string> framesDirectory;
  int fps = 60;
  std::optional<std::string> wavPath;
  std::optional<std::string> videoPath;
  int holdSeconds = 3;
  bool calm = false;  // the frames and the flash report show the calm presentation
  std::optional<std::string> flashReportPath;

  bool asksForOutput() const {
    return scenesPath || soundPath || !snapshots.empty() || framesDirectory || wavPath ||
           videoPath || flashReportPath;
  }
};

// The tool's long options (--help and --version come with every program).
std::span<const LongOption> renderOptionTable();

// Reads the tool's command line, or gives the one line that says why it is refused.
Outcome<CommandLine<RenderOptions>> parseRenderCommandLine(int argc, const char* const argv[]);

// The text --help prints.
std::string renderUsage();

inline constexpr const char* kRenderVersion = TURFO_VERSION;

inline constexpr int kMinimumFps = 1;
inline constexpr int kMaximumFps = 240;
inline constexpr int kMaximumHoldSeconds = 600;

}  // namespace turfo
