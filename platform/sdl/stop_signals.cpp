// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/stop_signals.h"

#include <atomic>
#include <csignal>

namespace turfo {

namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void markStopSignal(int number) {
  int none = 0;
  received.compare_exchange_strong(none, number);
}

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = &markStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignalReceived() {
  return received.load();
}

}  // namespace turfo
