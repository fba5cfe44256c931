// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/music_player.h"

#include <algorithm>
#include <array>
#include <optional>

#include "sound/private/music_reader.h"
#include "support/show_error.h"

namespace turfo {

namespace {

// The twelve pitches of the highest octave, C to B, in hertz.
constexpr std::array<int, 12> kTopOctaveHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                              5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kTopOctave = 6;
constexpr int kNotesPerOctave = 12;
constexpr int kHighestNoteNumber = kNotesPerOctave * (kTopOctave + 1);  // 84
constexpr int kLongestLength = 64;
constexpr int kLowestTempo = 32;
constexpr int kHighestTempo = 255;
constexpr int kStepsPerWholeAtOneBeat = 96'000;  // steps of a whole note at tempo 1
constexpr int kMostSteps = 65'535;

// Semitones above C of the natural notes A to G.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

bool isBlackKey(int semitone) {
  return semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
}

// Halving per octave down from the top, rounding halves up.
int pitch(int octave, int semitone) {
  const int top = kTopOctaveHz[static_cast<std::size_t>(semitone)];
  const int shift = kTopOctave - octave;
  if (shift == 0) return top;
  // The last bit shifted out is worth half a hertz and rounds the result: C in octave 4 is 4186 >>
  // 2 = 1046 plus 1, so 1047 Hz. The top octave returns earlier, as its shift - 1 would be
  // negative.
  return (top >> shift) + ((top >> (shift - 1)) & 1);
}

int inRange(std::optional<int> value, int low, int high) {
  if (!value || *value < low || *value > high) illegalFunctionCall();
  return *value;
}

// The number of O, L or T, which a semicolon may close.
int settingValue(MusicReader& reader, int low, int high) {
  const int value = inRange(reader.requiredNumber(), low, high);
  reader.takeIf(';');
  return value;
}

// A semicolon may close a number, a note letter or an accidental; otherwise dots may follow.
int dotsUnlessClosed(MusicReader& reader) {
  // A semicolon leaves later dots unread: in `C4;.` the dot reaches playCommand as a command of
  // its own and raises the error.
  return reader.takeIf(';') ? 0 : reader.dots();
}

}  // namespace

void MusicPlayer::playMusic(std::string_view text) {
  MusicReader reader(text);
  bool appended = false;
  for (std::optional<char> command = reader.take(); command; command = reader.take()) {
    // playCommand stands on the left of || so that it runs for every command; on the right, the
    // first queued note would keep later commands from being carried out.
    appended = playCommand(*command, reader) || appended;
  }
  if (appended) clock_.startPlayer();
  // The mode is looked up after the whole text, so an MF or MB inside it decides whether this same
  // call waits.
  if (clock_.mode() == PlaybackMode::Foreground) clock_.waitWhileBusy();
}

bool MusicPlayer::playCommand(char command, MusicReader& reader) {
  if (command >= 'A' && command <= 'G') return playNote(command, reader);
  switch (command) {
    case 'N':
      return playNoteNumber(reader);
    case 'P':
      return playPause(reader);
    case 'M':
      setModeOrArticulation(reader);
      break;
    case '<':
      state_.octave = std::max(0, state_.octave - 1);
      break;
    case '>':
      state_.octave = std::min(kTopOctave, state_.octave + 1);
      break;
    case 'O':
      state_.octave = settingValue(reader, 0, kTopOctave);
      break;
    case 'L':
      state_.defaultLength = settingValue(reader, 1, kLongestLength);
      break;
    case 'T':
      state_.tempo = settingValue(reader, kLowestTempo, kHighestTempo);
      break;
    default:
      illegalFunctionCall();
  }
  return false;
}

bool MusicPlayer::playNote(char letter, MusicReader& reader) {
  int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'A')];
  // An accidental must land on a black key, so E# (4 + 1 = 5) and C- (0 - 1 = -1) raise the error.
  // This also keeps the semitone within pitch's table of twelve.
  if (reader.takeIf('#') || reader.takeIf('+')) {
    ++semitone;
    if (!isBlackKey(semitone)) illegalFunctionCall();
  } else if (reader.takeIf('-')) {
    --semitone;
    if (!isBlackKey(semitone)) illegalFunctionCall();
  }
  const int length = inRange(reader.optionalNumber(), 0, kLongestLength);
  const int dots = dotsUnlessClosed(reader);
  appendNote(pitch(state_.octave, semitone),
             steps(length == 0 ? state_.defaultLength : length, dots));
  return true;
}

bool MusicPlayer::playNoteNumber(MusicReader& reader) {
  const int number = inRange(reader.requiredNumber(), 0, kHighestNoteNumber);
  const int length = steps(state_.defaultLength, dotsUnlessClosed(reader));
  if (number == 0) {
    appendRest(length);
  } else {
    // Numbers start at 1 for C of octave 0: 46 gives 45 / 12 = 3 and 45 % 12 = 9, the A of octave
    // 3. The current octave plays no part.
    appendNote(pitch((number - 1) / kNotesPerOctave, (number - 1) % kNotesPerOctave), length);
  }
  return true;
}

bool MusicPlayer::playPause(MusicReader& reader) {
  const int length = inRange(reader.requiredNumber(), 0, kLongestLength);
  const int dots = dotsUnlessClosed(reader);
  // P0 queues nothing, though its dots have been read; returning here also keeps a zero length out
  // of the division in steps.
  if (length == 0) return false;
  appendRest(steps(length, dots));
  return true;
}

void MusicPlayer::setModeOrArticulation(MusicReader& reader) {
  // After M, the letters N and L mean normal and legato, not a note number or a default length. A
  // text that ends here yields '\0' and fails like a wrong letter.
  switch (reader.take().value_or('\0')) {
    case 'F':
      clock_.setMode(PlaybackMode::Foreground);
      return;
    case 'B':
      clock_.setMode(PlaybackMode::Background);
      return;
    case 'N':
      state_.articulation = Articulation::Normal;
      return;
    case 'S':
      state_.articulation = Articulation::Staccato;
      return;
    case 'L':
      state_.articulation = Articulation::Legato;
      return;
    default:
      illegalFunctionCall();
  }
}

int MusicPlayer::steps(int length, int dots) const {
  // Callers pass a length of at least 1 and the tempo is at least 32, so the divisor is never 0. A
  // quarter note at tempo 120 takes 96,000 / (120 * 4) = 200 steps; two dots make it 200 + 100 +
  // 50 = 350.
  int total = kStepsPerWholeAtOneBeat / (state_.tempo * length);
  // Each dot adds half of the previous addition.
  for (int addition = total / 2; dots > 0 && addition > 0; --dots, addition /= 2) {
    total += addition;
  }
  if (total > kMostSteps) illegalFunctionCall();
  return total;
}

// Splits a note into sound and a silent tail: 200 steps become 175 + 25 when normal, 150 + 50 when
// staccato. Both parts round down, so a normal note of 5 steps sounds for 4 and gets no gap entry.
void MusicPlayer::appendNote(int frequency, int steps) {
  int sounding = steps;
  int silent = 0;
  switch (state_.articulation) {
    case Articulation::Normal:
      sounding = std::max(1, 7 * steps / 8);
      silent = steps / 8;
      break;
    case Articulation::Staccato:
      sounding = std::max(1, 3 * steps / 4);
      silent = steps / 4;
      break;
    case Articulation::Legato:
      break;
  }
  clock_.appendEntry(EntryKind::Tone, frequency, unitsOfSteps(sounding));
  if (silent > 0) clock_.appendEntry(EntryKind::Gap, 0, unitsOfSteps(silent));
}

void MusicPlayer::appendRest(int steps) {
  // A rest is a Tone entry of frequency 0, not a Gap, and articulation does not shorten it.
  clock_.appendEntry(EntryKind::Tone, 0, unitsOfSteps(steps));
}

}  // namespace turfo
