// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder of PNG snapshots at chosen units.
#pragma once

#include <string>
#include <vector>

#include "display/display.h"
#include "platform/files/output_file.h"
#include "platform/png/png_file.h"
#include "sound/scripted_host.h"

namespace turfo {

struct Snapshot {
  Unit unit = 0;
  std::string path;
};

// A snapshot with the file it is written to.
struct OpenSnapshot {
  Unit unit = 0;
  OutputFile* file = nullptr;
};

// Writes a PNG of what the viewer sees at each requested unit: the display after everything
// drawn at times up to that unit, taken when time moves past it. Units at or after the end of
// the show get its final picture.
class SnapshotRecorder final : public Recorder {
 public:
  SnapshotRecorder(const Display& display, std::vector<OpenSnapshot> snapshots, PngScale scale);

  void advanceTo(Unit unit) override;

  // The show has ended: writes every snapshot not written yet.
  void finish();

 private:
  void writeBefore(Unit limit);

  const Display& display_;
  std::vector<OpenSnapshot> snapshots_;  // by unit
  std::size_t next_ = 0;
  PngScale scale_;
};

}  // namespace turfo
