// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/live_player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/audio_output.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/live_host.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/show_pacer.h"
#include "platform/sdl/show_runner.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/video_drivers.h"

namespace turfo {

namespace {

constexpr std::string_view kProgram = "turfomaximatic";
// Show time runs this far ahead of what is heard: enough for the sound device's buffer and
// for the show's longest burst of drawing, short enough to answer keys at once.
constexpr double kLeadSeconds = 0.060;
// The event loop looks at stop signals at least this often.
constexpr std::int64_t kLongestWaitNanos = 20'000'000;
// After endShow the loop lets what is still ahead of the listener play, at most this long.
constexpr std::int64_t kLongestEndingNanos = 1'000'000'000;
constexpr std::int64_t kNanosPerMilli = 1'000'000;
constexpr int kExitFailure = 1;
constexpr int kSignalStatusBase = 128;

void sayWithoutSound(std::string_view why) {
  std::cerr << kProgram << ": " << why << "; playing without sound, paced by the system clock\n";
}

// The sound device, or nothing (after one line on standard error) when the show has to run
// silently.
std::unique_ptr<AudioOutput> openSound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sayWithoutSound(std::string("no audio device (") + SDL_GetError() + ")");
    return nullptr;
  }
  if (std::string_view(SDL_GetCurrentAudioDriver()) == "dummy") {
    sayWithoutSound("the dummy audio driver has no device");
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<AudioOutput> audio = AudioOutput::open(problem);
  if (!audio) sayWithoutSound("no audio device (" + problem + ")");
  return audio;
}

int noDisplay(std::string_view problem) {
  std::cerr << kProgram << ": no display available (" << problem
            << "); to record the show without a display, use turfomaximatic-render\n";
  return kExitFailure;
}

// The window's side of the show: takes events, hands keys to the show, presents the frame of
// the audible unit, and decides when and how the run ends.
class PlayerLoop {
 public:
  PlayerLoop(Presenter& presenter, ShowPacer& pacer, FrameTimeline& frames, LiveHost& host,
             const ShowRunner& show)
      : presenter_(presenter),
        pacer_(pacer),
        frames_(frames),
        host_(host),
        show_(show),
        frameInterval_(presenter.frameIntervalNanos()) {}

  int run() {
    std::int64_t wait = 0;
    for (;;) {
      takeEvents(wait);
      if (const int signal = stopSignalReceived()) return kSignalStatusBase + signal;
      if (windowClosed_) return EXIT_SUCCESS;
      const std::optional<ShowOutcome> outcome = show_.outcome();
      if (outcome && outcome->kind == ShowOutcome::Kind::Failed) {
        std::cerr << outcome->message << '\n';
        return kExitFailure;
      }
      const std::int64_t now = monotonicNanos();
      const Unit audible = pacer_.audibleUnit(now);
      const bool held = presentFrameAt(audible, now);
      if (outcome && finished(*outcome, audible, now)) return EXIT_SUCCESS;
      wait =
          held ? lastPresent_ + frameInterval_ - now : nanosUntilNextFrame(audible, now, outcome);
    }
  }

 private:
  void takeEvents(std::int64_t waitNanos) {
    SDL_Event event;
    const int millis = static_cast<int>((waitNanos + kNanosPerMilli - 1) / kNanosPerMilli);
    if (SDL_WaitEventTimeout(&event, std::max(1, millis)) == 0) return;
    do {
      handle(event);
    } while (SDL_PollEvent(&event) != 0);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        windowClosed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) windowClosed_ = true;
        needsRefresh_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        needsRefresh_ = true;
        break;
      case SDL_KEYDOWN:
        keyWentDown(event.key);
        break;
      default:
        break;
    }
  }

  void keyWentDown(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    if (togglesFullscreen(key.keysym)) {
      presenter_.toggleFullscreen();
      return;
    }
    host_.keyWentDown(keyPressFor(key.keysym));
  }

  // Presents the frame of `audible` unless the screen was refreshed less than a display
  // frame ago; says whether a frame is still to be presented.
  bool presentFrameAt(Unit audible, std::int64_t now) {
    const std::shared_ptr<const Frame> frame = frames_.frameAt(audible);
    if (!frame || (frame->serial == shownSerial_ && !needsRefresh_)) return false;
    if (now - lastPresent_ < frameInterval_) return true;
    if (frame->serial != shownSerial_) {
      presenter_.present(frame->image);
    } else {
      presenter_.refresh();
    }
    shownSerial_ = frame->serial;
    needsRefresh_ = false;
    lastPresent_ = now;
    return false;
  }

  // After endShow, once the listener has heard everything up to it.
  bool finished(const ShowOutcome& outcome, Unit audible, std::int64_t now) {
    if (!endingSince_) endingSince_ = now;
    return audible >= outcome.endUnit || now - *endingSince_ >= kLongestEndingNanos;
  }

  std::int64_t nanosUntilNextFrame(Unit audible, std::int64_t now,
                                   const std::optional<ShowOutcome>& outcome) const {
    std::int64_t wait = kLongestWaitNanos;
    if (const std::optional<Unit> next = frames_.nextChangeAfter(audible)) {
      wait = std::min(wait, pacer_.nanosUntilAudible(*next, now));
    }
    if (outcome) wait = std::min(wait, pacer_.nanosUntilAudible(outcome->endUnit, now));
    return wait;
  }

  Presenter& presenter_;
  ShowPacer& pacer_;
  FrameTimeline& frames_;
  LiveHost& host_;
  const ShowRunner& show_;
  const std::int64_t frameInterval_;
  bool windowClosed_ = false;
  bool needsRefresh_ = false;
  std::uint64_t shownSerial_ = 0;
  std::int64_t lastPresent_ = 0;
  std::optional<std::int64_t> endingSince_;
};

// SDL is shut down however the run ends.
struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

void chooseVideoDrivers() {
  const bool wayland = isSet("WAYLAND_DISPLAY") || isSet("XDG_RUNTIME_DIR");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriverCandidates(isSet("DISPLAY"), wayland).c_str());
}

void saveScreenshotIfAsked(Presenter& presenter) {
  if (!isSet("TURFO_SCREENSHOT")) return;
  const char* path = std::getenv("TURFO_SCREENSHOT");
  if (!presenter.saveScreenshot(path)) {
    std::cerr << kProgram << ": cannot save the screenshot " << path << ": " << SDL_GetError()
              << '\n';
  }
}

}  // namespace

int runLivePlayer() {
  catchStopSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  chooseVideoDrivers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return noDisplay(SDL_GetError());
  const SdlSession session;
  std::string problem;
  const std::unique_ptr<Presenter> presenter = Presenter::open(problem);
  if (!presenter) return noDisplay(problem);

  const std::unique_ptr<AudioOutput> audio = openSound();
  ShowPacer pacer(audio.get());
  FrameTimeline frames;
  LiveHost host(pacer, audio.get(), frames, leadInUnits(kLeadSeconds));
  pacer.start();
  int status = EXIT_SUCCESS;
  {
    const ShowRunner show(host);
    status = PlayerLoop(*presenter, pacer, frames, host, show).run();
  }
  if (audio) audio->close();
  saveScreenshotIfAsked(*presenter);
  return status;
}

}  // namespace turfo
