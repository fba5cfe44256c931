// SPDX-License-Identifier: GPL-2.0-or-later
// The music macro language player.
#pragma once

#include <string_view>

#include "sound/show_clock.h"

namespace turfo {

class MusicReader;

enum class Articulation { Normal, Staccato, Legato };

// The music settings that carry from one tune to the next for the whole run.
struct MusicState {
  int octave = 4;
  int tempo = 120;
  int defaultLength = 4;
  Articulation articulation = Articulation::Normal;
};

// Plays tunes written in the music macro language on the tone queue.
class MusicPlayer {
 public:
  explicit MusicPlayer(ShowClock& clock) : clock_(clock) {}

  // Queues the tune's entries as they are read (waiting while the queue is full), then in
  // Foreground mode waits while the queue is busy. A bad text raises "Illegal function call"
  // after the entries read before it have been queued.
  void playMusic(std::string_view text);

  const MusicState& state() const { return state_; }

 private:
  // Each reads one command from `reader` and says whether it queued anything.
  bool playCommand(char command, MusicReader& reader);
  bool playNote(char letter, MusicReader& reader);
  bool playNoteNumber(MusicReader& reader);
  bool playPause(MusicReader& reader);
  void setModeOrArticulation(MusicReader& reader);

  // The length of a note, rest or pause in steps of 3/2 sound units.
  int steps(int length, int dots) const;
  void appendNote(int frequency, int steps);
  void appendRest(int steps);

  ShowClock& clock_;
  MusicState state_;
};

}  // namespace turfo
