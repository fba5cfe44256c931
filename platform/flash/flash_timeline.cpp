// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/flash_timeline.h"

#include <algorithm>
#include <cstdio>

namespace turfo {

namespace {

// Folds the analyser's counts over the second ending at each noted tick into a worst count per
// whole second and a list of merged passages, then prints both as tab-separated text. Six
// transitions still pass; seven of either kind open or extend a passage. Notes must come in tick
// order, because only the last passage is ever extended.
bool tooMany(FlashCounts counts) {
  return std::max(counts.general, counts.red) > kSafeTransitionsPerSecond;
}

FlashCounts worseOf(FlashCounts a, FlashCounts b) {
  return FlashCounts{std::max(a.general, b.general), std::max(a.red, b.red)};
}

}  // namespace

void FlashTimeline::note(std::int64_t tick, FlashAnalyser& analyser) {
  const FlashCounts worst = analyser.worst();
  ++frames_;
  const auto second = static_cast<std::size_t>(tick / ticksPerSecond_);
  // Seconds skipped between notes are filled with zero counts. At 60 ticks a second, tick 119
  // lands in second 1.
  if (seconds_.size() <= second) seconds_.resize(second + 1);
  seconds_[second] = worseOf(seconds_[second], worst);
  if (!tooMany(worst)) return;
  const std::int64_t from = analyser.firstCountedTick();
  const std::int64_t to = analyser.lastCountedTick();
  // Each note looks back over a second, so neighbouring ones share transitions: a span that begins
  // at or before the last passage's end extends it instead of listing the same flashes twice.
  if (passages_.empty() || passages_.back().toTick < from) {
    passages_.push_back(FlashPassage{from, to, worst});
  } else {
    passages_.back().toTick = to;
    passages_.back().worst = worseOf(passages_.back().worst, worst);
  }
}

std::string runTime(std::int64_t tick, std::int64_t ticksPerSecond, bool roundUp) {
  // Adding ticksPerSecond - 1 makes the integer division round up: at 60 ticks a second, tick 1219
  // gives 203 tenths, 0:20.3, and rounded up 204, 0:20.4.
  const std::int64_t tenths = (tick * 10 + (roundUp ? ticksPerSecond - 1 : 0)) / ticksPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

std::string flashesOf(int transitions) {
  // An odd transition is half a flash: 7 gives "3.5".
  return std::to_string(transitions / 2) + (transitions % 2 != 0 ? ".5" : "");
}

std::string flashReport(const FlashTimeline& timeline, const std::vector<TickSpan>* held) {
  std::string report =
      "# The worst window's flashes in each second (a flash is two opposing transitions)\n"
      "second\tgeneral\tred\n";
  for (std::size_t second = 0; second < timeline.seconds().size(); ++second) {
    const FlashCounts counts = timeline.seconds()[second];
    report += std::to_string(second) + '\t' + flashesOf(counts.general) + '\t' +
              flashesOf(counts.red) + '\n';
  }
  report +=
      "# Passages with more than three flashes in a second\n"
      "from\tto\tgeneral\tred\n";
  const std::int64_t perSecond = timeline.ticksPerSecond();
  // toTick is the last tick inside the passage, so the printed end is the start of the tick after
  // it.
  for (const FlashPassage& passage : timeline.passages()) {
    report += runTime(passage.fromTick, perSecond) + '\t' +
              runTime(passage.toTick + 1, perSecond, true) + '\t' +
              flashesOf(passage.worst.general) + '\t' + flashesOf(passage.worst.red) + '\n';
  }
  // Only null leaves this section out; an empty list still gets its headings and a summary of
  // zeros.
  if (held == nullptr) return report;
  report +=
      "# Frames the calm presentation held back\n"
      "from\tto\tframes\n";
  std::int64_t frames = 0;
  std::int64_t longest = 0;
  for (const TickSpan& span : *held) {
    const std::int64_t length = span.to - span.from + 1;
    report += runTime(span.from, perSecond) + '\t' + runTime(span.to + 1, perSecond, true) + '\t' +
              std::to_string(length) + '\n';
    frames += length;
    longest = std::max(longest, length);
  }
  char summary[160];
  std::snprintf(summary, sizeof summary,
                "# %lld of %lld frames held back (%.2f s in all), at most %lld in a row (%.2f s)\n",
                static_cast<long long>(frames), static_cast<long long>(timeline.frames()),
                static_cast<double>(frames) / static_cast<double>(perSecond),
                static_cast<long long>(longest),
                static_cast<double>(longest) / static_cast<double>(perSecond));
  return report + summary;
}

}  // namespace turfo
