// SPDX-License-Identifier: GPL-2.0-or-later
// The volume the viewer sets.
#pragma once

#include <algorithm>
#include <string>

namespace turfo {

// 0 to 100 percent of the full level, in steps of 10 from where it started, and whether the
// sound is muted; muting keeps the volume for when the sound comes back.
struct SoundLevel {
  static constexpr int kStep = 10;

  int percent = 100;
  bool muted = false;

  float gain() const { return muted ? 0.0F : static_cast<float>(percent) / 100.0F; }
  void louder() { percent = std::min(100, percent + kStep); }
  void softer() { percent = std::max(0, percent - kStep); }
  void toggleMute() { muted = !muted; }
  // As the player's message says it.
  std::string description() const {
    return "Volume " + std::to_string(percent) + " %" + (muted ? " (muted)" : "");
  }
};

}  // namespace turfo
