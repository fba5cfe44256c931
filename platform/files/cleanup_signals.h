// SPDX-License-Identifier: GPL-2.0-or-later
// What the interrupting signals do while a run has files written aside.
#pragma once

#include <signal.h>

namespace turfo {

// Holds back SIGINT, SIGTERM and SIGHUP on the calling thread while it exists. Threads started
// meanwhile keep them held for good, so that these signals always reach the thread that keeps
// the list of temporaries, never while it is being changed.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld();
  ~CleanupSignalsHeld();
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// While one exists, SIGINT, SIGTERM and SIGHUP call `clean` (which must be async-signal-safe)
// and end the process with status 128 + the signal's number; a signal that was ignored when
// the first one was made stays ignored (a run under nohup goes on). SIGPIPE and SIGXFSZ are
// ignored meanwhile, so that a closed pipe and a file-size limit are write errors like any
// other. Several may exist at once: a signal cleans up after every one.
class SignalCleanup {
 public:
  using Clean = void (*)(void* context) noexcept;
  SignalCleanup(Clean clean, void* context);
  // Restores what the signals did before the first one; after completed(), the interrupting
  // signals keep ending the process with success.
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // With the signals held: ends the process as a signal that came meanwhile asks, after
  // cleaning up. Called just before the first file is replaced, so that an interrupted run
  // replaces nothing.
  static void endIfSignalled();

  // With the signals held, once every file is in place: the run is complete, so a signal that
  // came meanwhile is dropped and any later one ends the process with success.
  void completed();

 private:
  Clean clean_;
  void* context_;
  SignalCleanup* outer_;
  bool completed_ = false;
  friend void cleanUpOnSignal(int signal);
};

}  // namespace turfo
