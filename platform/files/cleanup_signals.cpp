// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/cleanup_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

namespace turfo {

namespace {

constexpr std::array kCleanedSignals = {SIGINT, SIGTERM, SIGHUP};
// A closed pipe and a file-size limit would end the process unseen; ignored, they fail the
// write that met them, which names its file.
constexpr std::array kIgnoredSignals = {SIGPIPE, SIGXFSZ};
constexpr int kSignalStatusBase = 128;

// The innermost clean-up; each links to the one made before it.
SignalCleanup* innermost = nullptr;
// The signals this process handles: those not ignored when the first clean-up was made.
sigset_t handled;
std::array<struct sigaction, kCleanedSignals.size() + kIgnoredSignals.size()> found{};

sigset_t cleanedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanedSignals) sigaddset(&set, signal);
  return set;
}

void takeOver(void (*handler)(int)) {
  sigemptyset(&handled);
  std::size_t slot = 0;
  for (const int signal : kCleanedSignals) {
    struct sigaction& before = found[slot++];
    ::sigaction(signal, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = cleanedSignals();
    ::sigaction(signal, &action, nullptr);
    sigaddset(&handled, signal);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (const int signal : kIgnoredSignals) ::sigaction(signal, &ignore, &found[slot++]);
}

// A completed run keeps its handler on the interrupting signals: one that comes while the
// process is ending must not turn a run whose files are all in place into a failure.
void giveBack(bool completed) {
  std::size_t slot = 0;
  for (const int signal : kCleanedSignals) {
    if (!completed) ::sigaction(signal, &found[slot], nullptr);
    ++slot;
  }
  for (const int signal : kIgnoredSignals) ::sigaction(signal, &found[slot++], nullptr);
}

}  // namespace

CleanupSignalsHeld::CleanupSignalsHeld() {
  const sigset_t held = cleanedSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

// Async-signal-safe: the clean-ups only unlink, and the chain is never changed while these
// signals can arrive.
void cleanUpOnSignal(int signal) {
  bool interrupted = false;
  for (SignalCleanup* cleanup = innermost; cleanup != nullptr; cleanup = cleanup->outer_) {
    if (cleanup->completed_) continue;
    cleanup->clean_(cleanup->context_);
    interrupted = true;
  }
  ::_exit(interrupted ? kSignalStatusBase + signal : 0);
}

SignalCleanup::SignalCleanup(Clean clean, void* context)
    : clean_(clean), context_(context), outer_(nullptr) {
  const CleanupSignalsHeld held;
  outer_ = innermost;
  if (outer_ == nullptr) takeOver(cleanUpOnSignal);
  innermost = this;
}

SignalCleanup::~SignalCleanup() {
  const CleanupSignalsHeld held;
  SignalCleanup** link = &innermost;
  while (*link != this) link = &(*link)->outer_;
  *link = outer_;
  if (innermost == nullptr) giveBack(completed_);
}

void SignalCleanup::endIfSignalled() {
  sigset_t pending;
  sigpending(&pending);
  for (const int signal : kCleanedSignals) {
    if (sigismember(&handled, signal) == 1 && sigismember(&pending, signal) == 1) {
      cleanUpOnSignal(signal);
    }
  }
}

void SignalCleanup::completed() {
  completed_ = true;
  const timespec now{};
  while (sigtimedwait(&handled, nullptr, &now) > 0 || errno == EINTR) {
  }
}

}  // namespace turfo
