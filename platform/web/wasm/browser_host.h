// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's live host.
#pragma once

#include <optional>
#include <vector>

#include "display/display.h"
#include "platform/live/pacing.h"
#include "platform/live/visible_screen.h"
#include "sound/host.h"
#include "support/key_buffer.h"

namespace turfo {

// The web page's live host: holds show time a fixed lead ahead of the samples the audio
// worklet has rendered (or of the page's monotonic clock when there is no sound), hands the
// speaker's changes to the worklet, gives the page a frame for every change of the picture,
// and delivers the keys that went down, stamped with the unit at which they arrive. It waits
// by suspending the show until the page's clock moves on.
class BrowserHost final : public Host {
 public:
  // `sampleRate` is the worklet's, 0 when the show runs silent.
  BrowserHost(int sampleRate, Unit lead);

  // Before the show starts: what the host reads and fills; the clock starts now.
  void attach(const Display& display, KeyBuffer& keys);
  // After the show ended at `unit`: its last picture and sound are complete.
  void finish(Unit unit);

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  // A key went down; no press for a key that makes no entry in the key buffer.
  void keyWentDown(std::optional<KeyPress> press) { arrivedKeys_.push_back(press); }

 private:
  void recordFrame(Unit fromUnit);
  void waitUntilDue(Unit unit);
  void deliverKeys(Unit unit);
  AudioPosition position() const;
  int clockRate() const;

  const int sampleRate_;
  const Unit lead_;
  const Display* display_ = nullptr;
  KeyBuffer* keys_ = nullptr;
  VisibleScreen shown_;
  AudioPosition freeRunning_;
  std::vector<std::optional<KeyPress>> arrivedKeys_;
};

// Nanoseconds on the page's monotonic clock (performance.now).
std::int64_t pageNanos();

}  // namespace turfo
