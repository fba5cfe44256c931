// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <string_view>

#include "display/display.h"
#include "show/show_ending.h"
#include "show/show_observer.h"
#include "show/show_state.h"
#include "show/single.h"
#include "sound/music_player.h"
#include "sound/tone_out.h"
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

  // The scenes and their shared steps, in the order the show plays them.
  void initGreetings();
  void prerenderScene();
  void drawBootScreen();
  void bootLoaderScene();
  void loadingFlashScene();
  void nightScene();
  void creditsScene();
  void drawBlades();
  void growAndMowScene();
  void overgrowthScene();
  void lighterScene();
  void wildfireScene();
  void greetingsScene();
  void fireEngineScene();
  void closingScene();

  const Display& display() const { return display_; }
  const ToneOut& tones() const { return tones_; }
  const MusicPlayer& music() const { return music_; }
  const RandomSource& random() const { return random_; }
  const ShowState& state() const { return state_; }

 private:
  // The thirteen scenes in order, each followed by the observer's sceneEnded.
  void playScenes();

  // The script's notation: r, computed points, tones with formula frequencies, the poll.
  double r() { return random_.nextRandom(); }
  static Point at(double x, double y) { return pointFrom(single(x), single(y)); }
  void tone(double frequency, Single duration) { tones_.tone(integer(frequency), duration); }
  bool spacePressed() { return stringsEqual(pollKey(keys_), " "); }
  void keyClick(int frequency);
  void playMusic(std::string_view text) { music_.playMusic(text); }
  // Stops all sound and ends the show: unwinds the scenes back to runShow, which returns.
  [[noreturn]] void endShow(ShowEndReason reason);

  // --- Steps of the intro, boot and night scenes ---
  void drawRoadFrame(Single framePage);
  // One pixel at (320 * r, height * r + top), x drawn first.
  void plotRandomPoint(double height, double top, int colour);
  void drawSkyBands(Single firstHeight, Single lastTop, double bottomOffset);
  void drawStripedGround();

  // --- Steps of the lawn, fire and finale scenes ---
  // One circle of a fire front: centre (x + xOffset, y), radius radiusScale * r.
  struct FireCircle {
    double xOffset;
    double y;
    double radiusScale;
    int colour;
  };
  void drawGrass(double baseY, bool withGaps);
  void growLawn(Single limit, Single step, Single dayStep);
  void growthIteration(Single dayStep);
  void printLawnCounter(std::string_view before, std::string_view after);
  void mowAcrossLawn();
  void swingShedDoor(Single from, Single to, Single step, int colour, Single toneTicks);
  void driveIntoShed();
  Single flickerFlames();
  void sweepFireFront(Single from, Single to, Single step, std::span<const FireCircle> circles);
  void driveFireEngineIn();
  void sprayFan(Single x, Single fromY, Single toY, Single stepY);

  Display& display_;
  KeyBuffer& keys_;
  ShowObserver* observer_;
  ToneOut tones_;
  MusicPlayer music_;
  RandomSource random_;
  ShowState state_;
};

}  // namespace turfo
