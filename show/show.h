// SPDX-License-Identifier: GPL-2.0-or-later
// The show: its scenes in order, and how it ends.
#pragma once

#include <span>
#include <string_view>

#include "display/display.h"
#include "show/printed_lines.h"
#include "show/show_ending.h"
#include "show/show_observer.h"
#include "show/show_state.h"
#include "show/single.h"
#include "show/stage.h"
#include "sound/music_player.h"
#include "sound/show_clock.h"
#include "support/key_buffer.h"
#include "support/random_source.h"

namespace turfo {

// The show: its thirteen scenes, the state they hand each other, and the subsystems they
// call. Scene code reads like the script: literal coordinates, colours, texts and durations.
class Show {
 public:
  Show(Display& display, KeyBuffer& keys, Host& host, ShowObserver* observer = nullptr);

  // Plays the thirteen scenes in order and returns how and when the show ended: inside a scene
  // through endShow, or when the host threw ShowStopped. A ShowError propagates as a fatal
  // error.
  ShowEnding runShow();

  // The scenes, in the order the show plays them, and the boot screen that two of them draw.
  void initGreetings();
  void prerenderScene();
  void drawBootScreen();
  void bootLoaderScene();
  void loadingFlashScene();
  void nightScene();
  void creditsScene();
  void growAndMowScene();
  void overgrowthScene();
  void lighterScene();
  void wildfireScene();
  void greetingsScene();
  void fireEngineScene();
  void closingScene();

  // The names of the thirteen scenes, in the order runShow plays them.
  static std::span<const std::string_view> sceneNames();

  const Display& display() const { return display_; }
  const ShowClock& clock() const { return clock_; }
  const RandomSource& random() const { return random_; }
  const ShowState& state() const { return state_; }

 private:
  // The thirteen scenes in order, each followed by the observer's sceneEnded.
  void playScenes();

  // The script's notation: r, tones with formula frequencies, the poll for the space bar.
  double r() { return stage_.r(); }
  void tone(double frequency, Single duration) { stage_.tone(frequency, duration); }
  bool spacePressed() { return pollKey(keys_) == " "; }
  void keyClick(int frequency);
  void playMusic(std::string_view text) { music_.playMusic(text); }

  // Stops all sound and ends the show: unwinds the scenes back to runShow, which returns.
  [[noreturn]] void endShow(ShowEndReason reason);
  // A growth iteration's poll: a space ends the show there and then.
  void endShowOnSpace() {
    if (spacePressed()) endShow(ShowEndReason::SpaceDuringGrowth);
  }

  Display& display_;
  KeyBuffer& keys_;
  Host& host_;
  ShowObserver* observer_;
  ShowClock clock_;
  MusicPlayer music_;
  PrintedLines printedLines_{host_, clock_};
  RandomSource random_;
  ShowState state_;
  Stage stage_{display_, random_, clock_};
};

}  // namespace turfo
