// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/wasm/browser_host.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <string>

#include "display/screen_image.h"
#include "platform/scripted/code_page_437.h"

// The page's side of the host, in platform/web/site/page.js.
// NOLINTBEGIN
EM_JS(void, turfo_page_frame, (double fromUnit, const std::uint8_t* rgb, int width, int height), {
  Module.turfoPage.frame(fromUnit, HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
// Pointers arrive as byte addresses, while HEAPU32 is indexed in 4-byte words, hence the shift:
// address 4096 is index 1024. The subarrays are views of the module's memory, not copies.
EM_JS(void, turfo_page_page_frame,
      (double fromUnit, const std::uint8_t* pixels, int width, int height,
       const std::uint32_t* palette),
      {
        Module.turfoPage.pageFrame(fromUnit, HEAPU8.subarray(pixels, pixels + width * height),
                                   width, height,
                                   HEAPU32.subarray(palette >> 2, (palette >> 2) + 16));
      });
EM_JS(void, turfo_page_sound, (double unit, int kind, int frequency, int length),
      { Module.turfoPage.sound(unit, kind, frequency, length); });
// Unlike subarray, slice copies, so the page's array outlives the caller's vector. `count` is in
// changes, each four doubles of 8 bytes.
EM_JS(void, turfo_page_take_over, (double unit, double sample, const double* prelude, int count), {
  Module.turfoPage.takeOver(unit, sample, HEAPF64.slice(prelude >> 3, (prelude >> 3) + count * 4));
});
EM_JS(void, turfo_page_complete_before, (double unit), { Module.turfoPage.completeBefore(unit); });
EM_JS(void, turfo_page_line, (double unit, const char* text, int length),
      { Module.turfoPage.line(unit, UTF8ToString(text, length)); });
EM_JS(void, turfo_page_set_paused, (bool paused), { Module.turfoPage.setPaused(paused); });
EM_JS(void, turfo_page_wake, (), { Module.turfoPage.wake(); });
// `out` must have room for three doubles: two sample positions, then a time in milliseconds.
EM_JS(void, turfo_page_audio_position, (double* out), {
  const position = Module.turfoPage.audioPosition();
  HEAPF64[out >> 3] = position.before;
  HEAPF64[(out >> 3) + 1] = position.after;
  HEAPF64[(out >> 3) + 2] = position.atMilliseconds;
});
// Suspends the calling C++ until the promise settles. The page's other events run meanwhile, so
// stop() or setPaused() can be called in the middle of a wait.
EM_ASYNC_JS(void, turfo_page_wait, (double milliseconds),
            { await Module.turfoPage.wait(milliseconds); });
// NOLINTEND

namespace turfo {

namespace {

constexpr double kNanosPerMillisecond = 1e6;
// The entry kinds as the page and its worklet number them; a stop is kStopped.
constexpr int kStopped = -1;
// The fields of a speaker change as the worklet takes them: unit, kind, frequency, length.
constexpr std::size_t kChangeFields = 4;

// Lays the changes end to end, four doubles each. A stop has no entry to read, so its last two
// fields are filled with 0: a stop at unit 500 becomes 500, -1, 0, 0.
std::vector<double> changeFields(std::span<const SoundEvent> changes) {
  std::vector<double> fields;
  fields.reserve(changes.size() * kChangeFields);
  for (const SoundEvent& change : changes) {
    const bool started = change.started.has_value();
    fields.push_back(static_cast<double>(change.unit));
    fields.push_back(started ? static_cast<double>(change.started->kind) : kStopped);
    fields.push_back(started ? change.started->frequency : 0);
    fields.push_back(started ? change.started->length : 0);
  }
  return fields;
}

}  // namespace

std::int64_t pageNanos() {
  return std::llround(emscripten_get_now() * kNanosPerMillisecond);
}

BrowserHost::BrowserHost(int sampleRate, Unit lead, Unit from)
    : PacedHost(lead, from), sampleRate_(sampleRate) {
  // Started with sound too, but position() reads this clock only when sampleRate_ is 0.
  freeRunning_.start(pageNanos());
}

void BrowserHost::stop() {
  // Set before the wake, so that a sleep() resumed by it finds the flag and throws.
  stopped_ = true;
  // A paused show waits until something happens: this.
  turfo_page_wake();
}

// The page is told either way: a paused show waits without a timer until it is resumed.
void BrowserHost::setPaused(bool paused) {
  // With sound the position comes from the page, so this clock has nothing to hold.
  if (sampleRate_ == 0) freeRunning_.setPaused(paused, pageNanos());
  turfo_page_set_paused(paused);
}

Unit BrowserHost::audibleUnit() const {
  // The last argument is the output delay in samples, which is 0 here. position() and clockRate()
  // choose their source by the same test, so samples and rate belong to one clock.
  return audibleUnitAt(position(), pageNanos(), clockRate(), 0);
}

std::int64_t BrowserHost::nanosUntilAudible(Unit unit) {
  return nanosUntilUnitAudible(position(), unit, pageNanos(), clockRate(), 0);
}

void BrowserHost::sleep(std::int64_t nanos) {
  // Once stopped, no new wait begins, since the wake may already have passed. 2,500,000 ns is a
  // wait of 2.5 ms.
  if (nanos > 0 && !stopped_) turfo_page_wait(static_cast<double>(nanos) / kNanosPerMillisecond);
  // Looked at again after the wait, during which stop() may have run, and also when `nanos` is 0
  // or less. The exception unwinds the show.
  if (stopped_) throw ShowStopped{};
}

void BrowserHost::takeOver(Unit from, std::span<const SoundEvent> prelude) {
  // Without sound there is no synthesis to prepare: the prelude is dropped and only the clock
  // moves to `from`.
  if (sampleRate_ == 0) {
    freeRunning_.restartAt(from, pageNanos());
    return;
  }
  const std::vector<double> fields = changeFields(prelude);
  turfo_page_take_over(static_cast<double>(from),
                       static_cast<double>(firstSampleOfUnit(from, sampleRate_)), fields.data(),
                       static_cast<int>(prelude.size()));
}

bool BrowserHost::post(const SoundEvent& change) {
  // Views the one change as a span of length 1, so it gets the same field order as a prelude.
  const std::vector<double> fields = changeFields({&change, 1});
  turfo_page_sound(fields[0], static_cast<int>(fields[1]), static_cast<int>(fields[2]),
                   static_cast<int>(fields[3]));
  // The page's call returns nothing, so no change is ever reported as refused.
  return true;
}

void BrowserHost::completeBefore(Unit unit) {
  turfo_page_complete_before(static_cast<double>(unit));
}

// The picture changes far more often than the page shows one, so a Graphics320 picture goes
// as its page's pixel values and colours, made an image only if shown; Text40 (the end) as RGB.
void BrowserHost::showFrame(Unit fromUnit, const Display& display) {
  if (display.mode() == ScreenMode::Graphics320) {
    const std::array<std::uint32_t, 16> palette = graphicsPalette(display);
    // The palette is a local array, so the page's view of it holds good only during this call.
    turfo_page_page_frame(static_cast<double>(fromUnit), display.page(display.visiblePage()).data(),
                          kScreenWidth, kScreenHeight, palette.data());
    return;
  }
  const RgbImage image = screenImage(display);
  turfo_page_frame(static_cast<double>(fromUnit), image.rgb.data(), image.width, image.height);
}

void BrowserHost::sayLine(Unit unit, std::string_view line) {
  // The length passed on is that of the converted text: a character beyond ASCII takes two or more
  // bytes in UTF-8.
  const std::string text = utf8FromCodePage437(line);
  turfo_page_line(static_cast<double>(unit), text.data(), static_cast<int>(text.size()));
}

AudioPosition BrowserHost::position() const {
  if (sampleRate_ == 0) return freeRunning_.position();
  double reported[3] = {};
  turfo_page_audio_position(reported);
  // The casts drop any fraction of a sample; the time becomes nanoseconds, as pageNanos() counts
  // them.
  return AudioPosition{static_cast<std::int64_t>(reported[0]),
                       static_cast<std::int64_t>(reported[1]),
                       std::llround(reported[2] * kNanosPerMillisecond)};
}

int BrowserHost::clockRate() const {
  return sampleRate_ == 0 ? FreeRunningClock::kRate : sampleRate_;
}

}  // namespace turfo
