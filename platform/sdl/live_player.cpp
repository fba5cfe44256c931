// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/live_player.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sdl/audio_output.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/live_host.h"
#include "platform/sdl/picture_file.h"
#include "platform/scripted/scene_table.h"
#include "platform/sdl/show_pacer.h"
#include "platform/sdl/show_runner.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/video_drivers.h"
#include "platform/sdl/window_icon.h"

namespace turfo {

namespace {

constexpr std::string_view kProgram = "turfomaximatic";
// Show time runs this far ahead of what is heard (17 units, under 30 ms): enough for the sound
// device's next buffer and for the show's longest burst of drawing, short enough to answer keys
// at once.
constexpr double kLeadSeconds = 0.029;
// What the show thread may fall behind by, beyond the device's two buffers, without a gap.
constexpr double kLeadMarginSeconds = 0.008;
// The event loop looks at stop signals at least this often.
constexpr std::int64_t kLongestWaitNanos = 20'000'000;
// After endShow the loop lets what is still ahead of the listener play, at most this long.
constexpr std::int64_t kLongestEndingNanos = 1'000'000'000;
// The mouse pointer disappears after this long without moving.
constexpr std::int64_t kCursorIdleNanos = 2'000'000'000;
constexpr std::int64_t kNanosPerMilli = 1'000'000;
constexpr int kExitFailure = 1;
constexpr int kSignalStatusBase = 128;
// The packaged icon is 256 pixels wide, but an X server refuses a window icon that large (the
// property exceeds its largest request), so the window carries the same picture at half size.
constexpr int kWindowIconSize = 128;

void sayWithoutSound(std::string_view why) {
  std::cerr << kProgram << ": " << why << "; playing without sound, paced by the system clock\n";
}

// The sound device, or nothing (after one line on standard error) when the show has to run
// silently.
std::unique_ptr<AudioOutput> openSound(int volumePercent) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sayWithoutSound(std::string("no audio device (") + SDL_GetError() + ")");
    return nullptr;
  }
  if (std::string_view(SDL_GetCurrentAudioDriver()) == "dummy") {
    sayWithoutSound("the dummy audio driver has no device");
    return nullptr;
  }
  Outcome<std::unique_ptr<AudioOutput>> opened = AudioOutput::open(volumePercent);
  if (!opened) {
    sayWithoutSound("no audio device (" + opened.reason() + ")");
    return nullptr;
  }
  return std::move(*opened);
}

// The lead the sound needs: the device's next buffer must be complete while the one before it
// still plays.
Unit leadFor(const AudioOutput* audio) {
  if (!audio) return leadInUnits(kLeadSeconds);
  const double buffers =
      (2.0 * audio->bufferFrames() + SquareWaveSynth::kLookaheadSamples) / audio->sampleRate();
  return leadInUnits(std::max(kLeadSeconds, buffers + kLeadMarginSeconds));
}

int noDisplay(std::string_view problem) {
  std::cerr << kProgram << ": no display available (" << problem
            << "); to record the show without a display, use turfomaximatic-render\n";
  return kExitFailure;
}

// The window's side of the show: takes events, claims the player's keys and hands the others
// to the show, presents the frame of the audible unit, restarts the show for jumps, and decides
// when and how the run ends.
class PlayerLoop {
 public:
  PlayerLoop(Presenter& presenter, ShowPacer& pacer, AudioOutput* audio,
             const LiveSettings& settings)
      : presenter_(presenter),
        pacer_(pacer),
        audio_(audio),
        settings_(settings),
        lead_(leadFor(audio)),
        frameInterval_(presenter.frameIntervalNanos()) {}

  int run() {
    restart(settings_.startAt);
    std::int64_t wait = 0;
    for (;;) {
      takeEvents(wait);
      if (const int signal = stopSignalReceived()) return kSignalStatusBase + signal;
      if (quit_) return EXIT_SUCCESS;
      if (jumpTo_) {
        restart(*jumpTo_);
        jumpTo_.reset();
      }
      const std::optional<ShowOutcome> outcome = run_->runner.outcome();
      if (outcome && outcome->kind == ShowOutcome::Kind::Failed) {
        std::cerr << outcome->message << '\n';
        return kExitFailure;
      }
      const std::int64_t now = monotonicNanos();
      const Unit audible = pacer_.audibleUnit(now);
      const bool held = presentFrameAt(audible, now);
      if (outcome && !holding_ && finished(*outcome, audible, now)) {
        // The farewell line is the show's punchline: it stays until the viewer is done.
        if (!outcome->byFarewellLine || settings_.exitAtEnd) return EXIT_SUCCESS;
        holding_ = true;
      }
      updateCursor(now);
      wait = std::min(
          held ? lastPresent_ + frameInterval_ - now : nanosUntilNextFrame(audible, now, outcome),
          nanosUntilCursorHides(now));
    }
  }

 private:
  void restart(Unit from) {
    run_.reset();  // the running show stops before the next takes over the sound
    run_ = std::make_unique<ShowRun>(pacer_, audio_, lead_, from);
    shownSerial_ = 0;
    endingSince_.reset();
    holding_ = false;
  }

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
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        windowChanged(event.window.event);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        needsRefresh_ = true;
        break;
      case SDL_MOUSEMOTION:
        lastMotion_ = monotonicNanos();
        break;
      case SDL_KEYDOWN:
        keyWentDown(event.key);
        break;
      default:
        break;
    }
  }

  void windowChanged(Uint8 change) {
    switch (change) {
      case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        needsRefresh_ = true;
        break;
      default:
        break;
    }
  }

  void keyWentDown(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    const PlayerKey claim = playerKeyFor(key.keysym, presenter_.fullscreen());
    switch (claim) {
      case PlayerKey::ToggleFullscreen:
        presenter_.setFullscreen(!presenter_.fullscreen());
        return;
      case PlayerKey::LeaveFullscreen:
        presenter_.setFullscreen(false);
        return;
      case PlayerKey::Quit:
        quit_ = true;
        return;
      case PlayerKey::SavePicture:
        savePicture();
        return;
      case PlayerKey::NextScene:
        jumpTo_ = nextSceneStart(scenes(), playingUnit());
        return;
      case PlayerKey::PreviousScene:
        jumpTo_ = previousSceneStart(scenes(), playingUnit());
        return;
      case PlayerKey::Pause:
        if (!holding_) {
          togglePause();
          return;
        }
        break;
      case PlayerKey::None:
        break;
    }
    const std::optional<KeyPress> press = keyPressFor(key.keysym);
    // After the farewell line any key ends the run; a modifier may begin a player key.
    if (holding_) {
      quit_ = press.has_value() || claim == PlayerKey::Pause;
      return;
    }
    run_->host.keyWentDown(press);
  }

  void togglePause() {
    const bool paused = !pacer_.paused();
    pacer_.setPaused(paused);
    presenter_.showPaused(paused);
    needsRefresh_ = true;
  }

  // The unit being heard, never before the one the run started from.
  Unit playingUnit() const { return std::max(run_->from, pacer_.audibleUnit(monotonicNanos())); }

  const SceneTable& scenes() {
    if (!scenes_) scenes_ = playedSceneTable();
    return *scenes_;
  }

  void savePicture() {
    const Unit audible = pacer_.audibleUnit(monotonicNanos());
    const std::shared_ptr<const Frame> frame = run_->frames.frameAt(audible);
    if (!frame) return;
    // After the end the clock runs on, but the picture is the one of the show's last unit.
    const std::optional<ShowOutcome> outcome = run_->runner.outcome();
    const bool ended = outcome && outcome->kind == ShowOutcome::Kind::Ended;
    const Unit unit = ended ? std::min(audible, outcome->endUnit) : audible;
    try {
      const std::string path = turfo::savePicture(frame->image, unit, picturesFolder());
      std::cerr << kProgram << ": saved " << path << '\n';
    } catch (const std::exception& error) {
      std::cerr << kProgram << ": " << error.what() << '\n';
    }
  }

  // Presents the frame of `audible` unless the screen was refreshed less than a display
  // frame ago; says whether a frame is still to be presented.
  bool presentFrameAt(Unit audible, std::int64_t now) {
    const std::shared_ptr<const Frame> frame = run_->frames.frameAt(audible);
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
    if (const std::optional<Unit> next = run_->frames.nextChangeAfter(audible)) {
      wait = std::min(wait, pacer_.nanosUntilAudible(*next, now));
    }
    if (outcome && !holding_)
      wait = std::min(wait, pacer_.nanosUntilAudible(outcome->endUnit, now));
    return wait;
  }

  // The pointer shows while it moves in a window, never over the full screen.
  void updateCursor(std::int64_t now) {
    const bool shown = !presenter_.fullscreen() && now - lastMotion_ < kCursorIdleNanos;
    if (shown == cursorShown_) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = shown;
  }

  std::int64_t nanosUntilCursorHides(std::int64_t now) const {
    return cursorShown_ ? std::max<std::int64_t>(1, lastMotion_ + kCursorIdleNanos - now)
                        : kLongestWaitNanos;
  }

  Presenter& presenter_;
  ShowPacer& pacer_;
  AudioOutput* audio_;
  const LiveSettings& settings_;
  const Unit lead_;
  const std::int64_t frameInterval_;
  std::unique_ptr<ShowRun> run_;
  std::optional<SceneTable> scenes_;
  std::optional<Unit> jumpTo_;
  bool quit_ = false;
  bool holding_ = false;
  bool needsRefresh_ = false;
  bool cursorShown_ = true;
  std::int64_t lastMotion_ = monotonicNanos();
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

}  // namespace

int runLivePlayer(const LiveSettings& settings) {
  catchStopSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  chooseVideoDrivers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return noDisplay(SDL_GetError());
  const SdlSession session;
  // The show thread waits on the frames this thread takes: it must not be kept waiting by a
  // busy machine either.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  Outcome<std::unique_ptr<Presenter>> opened = Presenter::open(settings.window);
  if (!opened) return noDisplay(opened.reason());
  Presenter& presenter = **opened;
  presenter.setIcon(windowIcon(kWindowIconSize));

  const std::unique_ptr<AudioOutput> audio =
      settings.mute ? nullptr : openSound(settings.volumePercent);
  ShowPacer pacer(audio.get());
  pacer.start();
  int status = EXIT_SUCCESS;
  {
    PlayerLoop loop(presenter, pacer, audio.get(), settings);
    status = loop.run();
  }
  if (audio) audio->close();
  return status;
}

}  // namespace turfo
