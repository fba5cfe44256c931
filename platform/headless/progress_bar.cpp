// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/progress_bar.h"

#include <algorithm>
#include <string>

namespace turfo {

namespace {

// Draws a recording's progress as a single line that rewrites itself. The bar follows the position
// in the clip, while the time left follows the planned work, because equal stretches of the show
// can cost very different amounts. Both are measured from the clip's start.
constexpr int kBarWidth = 40;

}  // namespace

// The length is at least 1 because advanceTo divides by it. RecordingWork::before leaves out the
// unit it is given, so `to + 1` counts the work at the clip's last unit too.
ProgressBar::ProgressBar(std::FILE* terminal, RecordingWork work, const Clip& clip)
    : terminal_(terminal),
      work_(std::move(work)),
      from_(clip.from),
      length_(std::max<Unit>(clip.to.value_or(work_.endUnit()) - clip.from, 1)),
      workBefore_(work_.before(clip.from)),
      workTotal_((clip.to ? work_.before(*clip.to + 1) : work_.total()) - workBefore_) {
  draw(0, 0);
}

void ProgressBar::advanceTo(Unit unit) {
  const auto permille =
      static_cast<int>(std::clamp<Unit>((unit - from_) * 1000 / length_, 0, 1000));
  // Skips the terminal output until the bar moves by at least a thousandth.
  if (permille != shown_) draw(permille, work_.before(unit) - workBefore_);
}

void ProgressBar::finish() {
  if (shown_ != 1000) draw(1000, workTotal_);
  std::fputc('\n', terminal_);
  std::fflush(terminal_);
}

void ProgressBar::draw(int permille, std::int64_t workDone) {
  shown_ = permille;
  // Each '#' stands for 25 thousandths, so 499 draws 19 of them.
  const int filled = permille * kBarWidth / 1000;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kBarWidth - filled), '-');
  const std::string left =
      timeLeftText(std::chrono::steady_clock::now() - started_, workDone, workTotal_);
  // The carriage return takes the cursor back to the line's start, so each drawing covers the
  // last.
  std::fprintf(terminal_, "\rrecording [%s] %3d.%d%% %s", bar.c_str(), permille / 10, permille % 10,
               left.c_str());
  std::fflush(terminal_);
}

std::string timeLeftText(std::chrono::steady_clock::duration elapsed, std::int64_t done,
                         std::int64_t total) {
  // Also keeps the division below from dividing by zero.
  if (done <= 0) return "-:-- left";
  // Ten seconds for 25 of 100 steps gives 10 * 75 / 25, or "0:30 left". Work beyond the total
  // counts as none left.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      elapsed * std::max<std::int64_t>(total - done, 0) / done);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld left", static_cast<long long>(seconds.count() / 60),
                static_cast<long long>(seconds.count() % 60));
  return text;
}

}  // namespace turfo
