// SPDX-License-Identifier: GPL-2.0-or-later
// The render tool's progress bar on a terminal.
#pragma once

#include <cstdio>

#include "platform/scripted/scripted_host.h"

namespace turfo {

// A one-line bar on a terminal showing how much of the show has been recorded, redrawn only
// when it grows by a step.
class ProgressBar final : public Recorder {
 public:
  ProgressBar(std::FILE* terminal, Unit endUnit);

  void advanceTo(Unit unit) override;

  // Draws the full bar and ends its line.
  void finish();

 private:
  void draw(int permille);

  std::FILE* terminal_;
  Unit endUnit_;
  int shown_ = -1;
};

}  // namespace turfo
