// SPDX-License-Identifier: GPL-2.0-or-later
// Plays arbitrary text as a tune. Whatever the text, the tune may only queue entries the speaker
// can play, leave the music settings in range, and fail only with "Illegal function call".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sound/host.h"
#include "sound/music_player.h"
#include "sound/show_clock.h"
#include "support/key_buffer.h"
#include "support/show_error.h"

namespace {

using namespace turfo;

// A tune of long notes would keep the player busy for millions of units; past this budget the
// run has shown what it can and stops.
constexpr Unit kUnitBudget = 200'000;

struct OutOfTime {};

void check(bool condition) {
  if (!condition) std::abort();
}

bool playable(const ToneEntry& entry) {
  const bool audible = entry.frequency >= 37 && entry.frequency <= 32'767;
  const bool frequencyFits =
      entry.kind == EntryKind::Gap ? entry.frequency == 0 : entry.frequency == 0 || audible;
  return frequencyFits && entry.length >= 1;
}

class CheckingHost final : public Host {
 public:
  void advanceTo(Unit unit) override {
    if (unit > kUnitBudget) throw OutOfTime{};
  }
  void soundStarted(Unit, const ToneEntry& entry) override { check(playable(entry)); }
  void soundStopped(Unit) override {}
};

void checkSettings(const MusicState& state) {
  check(state.octave >= 0 && state.octave <= 6);
  check(state.tempo >= 32 && state.tempo <= 255);
  check(state.defaultLength >= 1 && state.defaultLength <= 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyBuffer keys;
  CheckingHost host;
  ShowClock tones(host, keys);
  // In Background mode only a full queue makes the tune wait; MF in the text may still change it.
  tones.setMode(PlaybackMode::Background);
  MusicPlayer music(tones);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    try {
      music.playMusic(text);
    } catch (const ShowError& error) {
      check(error.kind() == ShowErrorKind::IllegalFunctionCall);
    }
    checkSettings(music.state());
    // Sound what is still queued, so that every entry passes the host's check.
    tones.startPlayer();
    while (tones.running()) tones.sleepSeconds(1);
  } catch (const OutOfTime&) {
    checkSettings(music.state());
  }
  return 0;
}
