// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/live_player.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "platform/sdl/flash_warning_screen.h"
#include "platform/sdl/player_loop.h"
#include "platform/sdl/player_sound.h"
#include "platform/sdl/sound_level.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/video_drivers.h"
#include "platform/sdl/window_icon.h"

namespace turfo {

namespace {

constexpr int kExitFailure = 1;
// The packaged icon is 256 pixels wide, but an X server refuses a window icon that large (the
// property exceeds its largest request), so the window carries the same picture at half size.
constexpr int kWindowIconSize = 128;

int noDisplay(std::string_view problem) {
  std::cerr << "turfomaximatic: no display available (" << problem
            << "); to record the show without a display, use turfomaximatic-render\n";
  return kExitFailure;
}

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

int play(Presenter& presenter, const LiveSettings& settings) {
  const std::unique_ptr<AudioOutput> audio =
      openSound(SoundLevel{settings.volumePercent, settings.mute}.gain());
  ShowPacer pacer(audio.get());
  pacer.start();
  int status = EXIT_SUCCESS;
  {
    PlayerSession session(presenter, pacer, audio.get(), leadFor(audio.get()), settings);
    status = PlayerLoop(session).run();
  }
  if (audio) audio->close();
  return status;
}

}  // namespace

int runLivePlayer(const LiveSettings& settings) {
  catchStopSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  chooseVideoDrivers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return noDisplay(SDL_GetError());
  const SdlSession session;
  const StopSignalWaker signalWaker;
  // The show thread waits on the frames this thread takes: it must not be kept waiting by a
  // busy machine either.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  Outcome<std::unique_ptr<Presenter>> opened = Presenter::open(settings.window);
  if (!opened) return noDisplay(opened.reason());
  Presenter& presenter = **opened;
  presenter.setIcon(windowIcon(kWindowIconSize));
  // Before the sound opens and the show's clock starts, so that the show starts on its own
  // time when the warning goes.
  if (settings.warning) {
    if (const std::optional<int> status = showFlashWarning(presenter, settings.calm))
      return *status;
  }
  return play(presenter, settings);
}

}  // namespace turfo
