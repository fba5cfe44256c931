// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/flash_warning_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "display/display.h"
#include "platform/flash/flash_warning.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/stop_signals.h"

namespace turfo {

namespace {

// Shows the warning through the presenter and runs its own event loop until something ends it.
// answerTo turns each SDL event into an Answer, dealing with window changes and the fullscreen key
// on the spot. showFlashWarning gathers the answers and gives an exit status, or nothing when the
// show may start.
constexpr int kSignalStatusBase = 128;
// The loop looks at stop signals at least this often.
constexpr int kLongestWaitMillis = 20;

// The order matters: showFlashWarning keeps the largest answer, so Quit outranks Dismissed and
// Waiting changes nothing.
enum class Answer { Waiting, Dismissed, Quit };

Answer answerTo(const SDL_Event& event, Presenter& presenter) {
  switch (event.type) {
    case SDL_QUIT:
      return Answer::Quit;
    case SDL_MOUSEBUTTONDOWN:
      return Answer::Dismissed;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Answer::Quit;
      presenter.refresh();
      return Answer::Waiting;
    case SDL_KEYDOWN:
      // A modifier alone must not dismiss the warning, as it may be the start of Ctrl+Q or
      // Alt+Enter.
      if (event.key.repeat != 0 || isModifier(event.key.keysym)) return Answer::Waiting;
      switch (playerKeyFor(event.key.keysym, presenter.fullscreen())) {
        case PlayerKey::Quit:
          return Answer::Quit;
        case PlayerKey::ToggleFullscreen:
          presenter.setFullscreen(!presenter.fullscreen());
          return Answer::Waiting;
        default:
          return Answer::Dismissed;
      }
    default:
      return Answer::Waiting;
  }
}

}  // namespace

std::optional<int> showFlashWarning(Presenter& presenter, bool calm) {
  presenter.showMessage(flashWarningLines(calm, "--calm"));
  presenter.present(RgbImage{kScreenWidth, kScreenHeight,
                             std::vector<std::uint8_t>(kScreenWidth * kScreenHeight * 3, 0)});
  const std::int64_t until = monotonicNanos() + kFlashWarningNanos;
  Answer answer = Answer::Waiting;
  while (answer == Answer::Waiting && monotonicNanos() < until) {
    // A signal numbered 2 gives status 130.
    if (const int signal = stopSignalReceived()) return kSignalStatusBase + signal;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kLongestWaitMillis) == 0) continue;
    do {
      // The queue is drained even after a dismissal, so a quit waiting behind a key press still
      // counts.
      answer = std::max(answer, answerTo(event, presenter));
    } while (SDL_PollEvent(&event) != 0);
  }
  presenter.showMessage({});
  if (answer == Answer::Quit) return EXIT_SUCCESS;
  return std::nullopt;
}

}  // namespace turfo
