// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/wasm/browser_host.h"

#include <emscripten/emscripten.h>

#include <cmath>

#include "display/screen_image.h"

// The page's side of the host, in platform/web/site/page.js.
// NOLINTBEGIN
EM_JS(void, turfo_page_frame, (double fromUnit, const std::uint8_t* rgb, int width, int height), {
  Module.turfoPage.frame(fromUnit, HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
EM_JS(void, turfo_page_sound, (double unit, int kind, int frequency, int length),
      { Module.turfoPage.sound(unit, kind, frequency, length); });
EM_JS(void, turfo_page_complete_before, (double unit), { Module.turfoPage.completeBefore(unit); });
EM_JS(void, turfo_page_audio_position, (double* out), {
  const position = Module.turfoPage.audioPosition();
  HEAPF64[out >> 3] = position.before;
  HEAPF64[(out >> 3) + 1] = position.after;
  HEAPF64[(out >> 3) + 2] = position.atMilliseconds;
});
EM_ASYNC_JS(void, turfo_page_wait, (double milliseconds),
            { await Module.turfoPage.wait(milliseconds); });
// NOLINTEND

namespace turfo {

namespace {

// A free-running clock's rate: any serves; this one keeps its steps far below a unit.
constexpr int kClockRate = 48'000;
// How long to wait before looking again while the worklet is held up.
constexpr std::int64_t kRecheckNanos = 2'000'000;
constexpr double kNanosPerMillisecond = 1e6;
// The entry kinds as the page and its worklet number them; a stop is kStopped.
constexpr int kStopped = -1;

}  // namespace

std::int64_t pageNanos() {
  return std::llround(emscripten_get_now() * kNanosPerMillisecond);
}

BrowserHost::BrowserHost(int sampleRate, Unit lead) : sampleRate_(sampleRate), lead_(lead) {}

void BrowserHost::attach(const Display& display, KeyBuffer& keys) {
  display_ = &display;
  keys_ = &keys;
  freeRunning_ = freeRunningFrom(pageNanos());
  recordFrame(0);
}

void BrowserHost::finish(Unit unit) {
  recordFrame(unit);
  // Nothing sounds after the end, so the sound is complete beyond it too: the clock runs on
  // far enough for the last picture to become due at any sample rate.
  turfo_page_complete_before(static_cast<double>(unit + 1 + lead_));
}

void BrowserHost::advanceTo(Unit unit) {
  // What was drawn during the previous unit is final now; so are its speaker changes.
  recordFrame(unit - 1);
  turfo_page_complete_before(static_cast<double>(unit));
  waitUntilDue(unit);
  deliverKeys(unit);
}

void BrowserHost::soundStarted(Unit unit, const ToneEntry& entry) {
  turfo_page_sound(static_cast<double>(unit), static_cast<int>(entry.kind), entry.frequency,
                   entry.length);
}

void BrowserHost::soundStopped(Unit unit) {
  turfo_page_sound(static_cast<double>(unit), kStopped, 0, 0);
}

void BrowserHost::recordFrame(Unit fromUnit) {
  if (!shown_.update(*display_)) return;
  const RgbImage image = screenImage(*display_);
  turfo_page_frame(static_cast<double>(fromUnit), image.rgb.data(), image.width, image.height);
}

void BrowserHost::waitUntilDue(Unit unit) {
  for (;;) {
    const std::int64_t wait =
        nanosUntilSample(position(), firstSampleOfUnit(unit - lead_, clockRate()), pageNanos(),
                         clockRate(), kRecheckNanos);
    if (wait == 0) return;
    turfo_page_wait(static_cast<double>(wait) / kNanosPerMillisecond);
  }
}

void BrowserHost::deliverKeys(Unit unit) {
  for (const std::optional<KeyPress>& press : arrivedKeys_) {
    if (press) {
      keys_->press(*press, unit);
    } else {
      keys_->keyDown(unit);
    }
  }
  arrivedKeys_.clear();
}

AudioPosition BrowserHost::position() const {
  if (sampleRate_ == 0) return freeRunning_;
  double reported[3] = {};
  turfo_page_audio_position(reported);
  return AudioPosition{static_cast<std::int64_t>(reported[0]),
                       static_cast<std::int64_t>(reported[1]),
                       std::llround(reported[2] * kNanosPerMillisecond)};
}

int BrowserHost::clockRate() const {
  return sampleRate_ == 0 ? kClockRate : sampleRate_;
}

}  // namespace turfo
