// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/stop_signals.h"

#include <SDL.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace turfo {

namespace {

// Turns SIGINT and SIGTERM into a stored number and a semaphore post, which a waiting thread
// passes on as an SDL event. catchStopSignals must come before the waker, since it initialises the
// semaphore.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Posted by each stop signal (sem_post is safe in a handler) and by the waker's end.
sem_t arrived;

extern "C" void markStopSignal(int number) {
  int none = 0;
  // Succeeds only while the mark is 0: SIGINT (2) followed by SIGTERM (15) leaves 2.
  received.compare_exchange_strong(none, number);
  sem_post(&arrived);
}

}  // namespace

void catchStopSignals() {
  sem_init(&arrived, 0, 0);
  struct sigaction action {};
  action.sa_handler = &markStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignalReceived() {
  return received.load();
}

StopSignalWaker::StopSignalWaker()
    : thread_([] {
        // A handled signal can interrupt the wait with EINTR; that alone is no post.
        while (sem_wait(&arrived) != 0 && errno == EINTR) {
        }
        if (received.load() == 0) return;
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
      }) {}

StopSignalWaker::~StopSignalWaker() {
  sem_post(&arrived);
  thread_.join();
}

}  // namespace turfo
