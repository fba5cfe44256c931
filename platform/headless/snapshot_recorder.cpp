// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/snapshot_recorder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace turfo {

// Writes the snapshots in one forward pass: they are sorted by unit here, and both advancing and
// finishing go through writeBefore, which writes those below its limit and leaves next_ at the
// first still waiting.
SnapshotRecorder::SnapshotRecorder(const Display& display, std::vector<OpenSnapshot> snapshots,
                                   PngScale scale)
    : display_(display), snapshots_(std::move(snapshots)), scale_(scale) {
  std::ranges::stable_sort(snapshots_, {}, &OpenSnapshot::unit);
}

void SnapshotRecorder::advanceTo(Unit unit) {
  // The display still holds the final state of unit - 1.
  writeBefore(unit);
}

void SnapshotRecorder::finish() {
  writeBefore(std::numeric_limits<Unit>::max());
}

void SnapshotRecorder::writeBefore(Unit limit) {
  // Built at most once per call, so snapshots due together share one picture.
  std::optional<RgbImage> view;
  for (; next_ < snapshots_.size() && snapshots_[next_].unit < limit; ++next_) {
    if (!view) view = screenImage(display_);
    writeViewPng(*snapshots_[next_].file, *view, scale_);
  }
}

}  // namespace turfo
