// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/progress_bar.h"

#include <algorithm>
#include <string>

namespace turfo {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::FILE* terminal, Unit endUnit)
    : terminal_(terminal), endUnit_(std::max<Unit>(endUnit, 1)) {
  draw(0);
}

void ProgressBar::advanceTo(Unit unit) {
  const auto permille = static_cast<int>(std::min<Unit>(unit * 1000 / endUnit_, 1000));
  if (permille != shown_) draw(permille);
}

void ProgressBar::finish() {
  if (shown_ != 1000) draw(1000);
  std::fputc('\n', terminal_);
  std::fflush(terminal_);
}

void ProgressBar::draw(int permille) {
  shown_ = permille;
  const int filled = permille * kBarWidth / 1000;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kBarWidth - filled), '-');
  const std::string left = timeLeftText(std::chrono::steady_clock::now() - started_, permille);
  std::fprintf(terminal_, "\rrecording [%s] %3d.%d%% %s", bar.c_str(), permille / 10, permille % 10,
               left.c_str());
  std::fflush(terminal_);
}

std::string timeLeftText(std::chrono::steady_clock::duration elapsed, int permille) {
  if (permille <= 0) return "-:-- left";
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      elapsed * (1000 - std::min(permille, 1000)) / permille);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld left", static_cast<long long>(seconds.count() / 60),
                static_cast<long long>(seconds.count() % 60));
  return text;
}

}  // namespace turfo
