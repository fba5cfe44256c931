// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_loop.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "platform/sdl/player_messages.h"
#include "platform/sdl/stop_signals.h"

namespace turfo {

namespace {

// While pictures may come due (the show plays, or a jump's first picture is on its way), the
// event loop looks for them at least this often.
constexpr std::int64_t kLongestWaitNanos = 20'000'000;
// With nothing due (paused, the pointer hidden, no message to change) the loop waits for an
// event: a key, the window, the show's thread or a stop signal wakes it.
constexpr std::int64_t kNothingDueNanos = 3'600'000'000'000;
// After endShow the loop lets what is still ahead of the listener play, at most this long.
constexpr std::int64_t kLongestEndingNanos = 1'000'000'000;
constexpr std::int64_t kNanosPerMilli = 1'000'000;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// How long the start's hint stays.
constexpr std::int64_t kHintNanos = 5'000'000'000;
constexpr int kExitFailure = 1;
constexpr int kSignalStatusBase = 128;

}  // namespace

PlayerLoop::PlayerLoop(PlayerSession& session)
    : session_(session),
      pointer_(monotonicNanos()),
      frameInterval_(session.presenter.frameIntervalNanos()) {
  if (session.settings.calm) calm_.emplace(kScreenWidth, kScreenHeight, kNanosPerSecond);
}

int PlayerLoop::run() {
  const Unit start = session_.settings.startAt;
  // The hint is drawn before the show's thread starts, so that the drawing never holds it up.
  const std::vector<std::string> hint =
      start == 0 ? startMessage({}, 0) : startMessage(session_.scenes(), start);
  session_.messages.show(hint, monotonicNanos(), kHintNanos);
  session_.presenter.showMessage(hint);
  restart(start);
  std::int64_t wait = 0;
  for (;;) {
    takeEvents(wait);
    if (const std::optional<int> status = turn(wait)) return *status;
  }
}

std::optional<int> PlayerLoop::turn(std::int64_t& wait) {
  if (const int signal = stopSignalReceived()) return kSignalStatusBase + signal;
  if (session_.quit) return EXIT_SUCCESS;
  if (session_.jumpTo) jump(*std::exchange(session_.jumpTo, std::nullopt));
  const std::optional<ShowOutcome> outcome = session_.run->runner.outcome();
  if (outcome && outcome->kind == ShowOutcome::Kind::Failed) {
    std::cerr << outcome->message << '\n';
    return kExitFailure;
  }
  const std::int64_t now = monotonicNanos();
  const Unit audible = session_.pacer.audibleUnit(now);
  if (outcome && !session_.holding && finished(*outcome, audible, now)) {
    if (session_.settings.exitAtEnd) return EXIT_SUCCESS;
    hold();
  }
  if (session_.presenter.showMessage(session_.messages.linesAt(now))) {
    session_.needsRefresh = true;
  }
  const bool held = presentFrameAt(audible, now);
  pointer_.update(session_.presenter.fullscreen(), now);
  wait = std::min(
      {held ? lastPresent_ + frameInterval_ - now : nanosUntilNextFrame(audible, now, outcome),
       pointer_.nanosUntilHidden(now, kNothingDueNanos), nanosUntilMessage(now)});
  return std::nullopt;
}

void PlayerLoop::jump(Unit to) {
  restart(to);
  session_.messages.show(sceneMessage(session_.scenes(), to), monotonicNanos());
}

// Whatever ended the show, its final picture is what the viewer sees last, until a key.
void PlayerLoop::hold() {
  session_.holding = true;
  session_.messages.setStanding(closingMessage());
}

std::int64_t PlayerLoop::nanosUntilMessage(std::int64_t now) const {
  const std::optional<std::int64_t> change = session_.messages.changesAt(now);
  return change ? std::max<std::int64_t>(1, *change - now) : kNothingDueNanos;
}

void PlayerLoop::restart(Unit from) {
  session_.restart(from);
  shownSerial_ = 0;
  endingSince_.reset();
}

void PlayerLoop::takeEvents(std::int64_t waitNanos) {
  SDL_Event event;
  const int millis = static_cast<int>((waitNanos + kNanosPerMilli - 1) / kNanosPerMilli);
  if (SDL_WaitEventTimeout(&event, std::max(1, millis)) == 0) return;
  do {
    handle(event);
  } while (SDL_PollEvent(&event) != 0);
}

void PlayerLoop::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      session_.quit = true;
      break;
    case SDL_WINDOWEVENT:
      windowChanged(event.window.event);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      session_.needsRefresh = true;
      break;
    case SDL_MOUSEMOTION:
      pointer_.moved(monotonicNanos());
      break;
    case SDL_KEYDOWN:
      keyboard_.keyWentDown(event.key, session_);
      break;
    case SDL_KEYUP:
      keyboard_.keyWentUp(event.key, session_);
      break;
    default:
      break;
  }
}

void PlayerLoop::windowChanged(Uint8 change) {
  switch (change) {
    case SDL_WINDOWEVENT_CLOSE:
      session_.quit = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      keyboard_.lost(session_);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      session_.needsRefresh = true;
      break;
    default:
      break;
  }
}

bool PlayerLoop::presentFrameAt(Unit audible, std::int64_t now) {
  const std::shared_ptr<const Frame> frame = session_.run->frames.frameAt(audible);
  // A picture the calm mode holds back is offered again at every display frame.
  const bool waiting = calm_ && calm_->holding();
  if (!frame || (frame->serial == shownSerial_ && !session_.needsRefresh && !waiting)) {
    return false;
  }
  if (now - lastPresent_ < frameInterval_) return true;
  const RgbImage* shown = nullptr;
  if (frame->serial != shownSerial_ || waiting) {
    shown = &frame->image;
    if (calm_) shown = calm_->present(frame->image, now) ? &calm_->presented() : nullptr;
  }
  if (shown != nullptr) {
    session_.presenter.present(*shown);
  } else if (session_.needsRefresh) {
    session_.presenter.refresh();
  }
  shownSerial_ = frame->serial;
  session_.needsRefresh = false;
  lastPresent_ = now;
  return calm_ && calm_->holding();
}

bool PlayerLoop::finished(const ShowOutcome& outcome, Unit audible, std::int64_t now) {
  if (!endingSince_) endingSince_ = now;
  return audible >= outcome.endUnit || now - *endingSince_ >= kLongestEndingNanos;
}

std::int64_t PlayerLoop::nanosUntilNextFrame(Unit audible, std::int64_t now,
                                             const std::optional<ShowOutcome>& outcome) const {
  // Paused, the clock stands: no picture comes due by itself, but a jump's first one and the
  // end's hold are still looked for.
  if (session_.pacer.paused()) {
    const bool awaited = !session_.run->frames.frameAt(audible) || (outcome && !session_.holding);
    return awaited ? kLongestWaitNanos : kNothingDueNanos;
  }
  std::int64_t wait = kLongestWaitNanos;
  if (const std::optional<Unit> next = session_.run->frames.nextChangeAfter(audible)) {
    wait = std::min(wait, session_.pacer.nanosUntilAudible(*next, now));
  }
  if (outcome && !session_.holding) {
    wait = std::min(wait, session_.pacer.nanosUntilAudible(outcome->endUnit, now));
  }
  return wait;
}

}  // namespace turfo
