// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/music_player.h"

#include <gtest/gtest.h>

#include <string>

#include "support/show_error.h"
#include "tests/sound/scripted_run.h"

namespace turfo {
namespace {

// Plays tune texts through MusicPlayer and checks the tone and gap entries that reach the host,
// their units, and the unit at which playMusic returns. Musician puts the player on a test clock
// whose time moves only while a call waits or sleeps, so tones.now() straight after playMusic
// shows how long it blocked. Entries can still be queued at that point, and playOut() lets them
// sound before the recorded list is compared.
constexpr EntryKind kTone = EntryKind::Tone;
constexpr EntryKind kGap = EntryKind::Gap;

struct Musician : testing::Clock {
  MusicPlayer music{tones};

  std::vector<ToneEntry> played() const {
    std::vector<ToneEntry> entries;
    for (const auto& sound : started()) entries.push_back(sound.entry);
    return entries;
  }
};

// Everything one tune queues, from the initial settings.
std::vector<ToneEntry> entriesOf(std::string_view text) {
  // A new player each time, so settings of one text can't reach another; playOut() is needed
  // because playMusic can return before the last entries have sounded.
  Musician musician;
  musician.music.playMusic(text);
  musician.playOut();
  return musician.played();
}

std::string repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(MusicPlayer, TwelveSixteenthsReturnAtTheEleventhNoteAndEndAfterTheLast) {
  Musician musician;
  musician.music.playMusic("o2c16e16g16c16e16g16c16e16g16c16e16g16");
  // Each note takes 64 + 9 = 73 units, the first from unit 1. The eleventh starts at 1 + 73 x 10 =
  // 731 and its tone ends at 794, where playMusic returns with a gap and the whole twelfth note
  // still to play. The last gap ends at 73 x 12 = 876.
  EXPECT_EQ(musician.tones.now(), 794);
  musician.runTo(876);
  EXPECT_TRUE(musician.tones.running());
  musician.runTo(877);
  EXPECT_FALSE(musician.tones.running());

  const std::uint16_t pitches[] = {262, 330, 392};
  ASSERT_EQ(musician.started().size(), 24U);
  for (std::size_t note = 0; note < 12; ++note) {
    const auto tone = musician.started()[2 * note];
    const auto gap = musician.started()[2 * note + 1];
    EXPECT_EQ(tone.unit, static_cast<Unit>(1 + 73 * note));
    EXPECT_EQ(tone.entry, (ToneEntry{kTone, pitches[note % 3], 64}));
    EXPECT_EQ(gap.entry, (ToneEntry{kGap, 0, 9}));
  }
  EXPECT_EQ(musician.music.state().octave, 2);
  EXPECT_EQ(musician.music.state().tempo, 120);
}

TEST(MusicPlayer, NoteLengthsFollowTempoAndLength) {
  struct Row {
    int tempo;
    int length;
    std::uint16_t sounding;
    std::uint16_t silent;
  };
  const Row rows[] = {
      {120, 1, 1050, 150}, {120, 16, 64, 9},  {180, 1, 699, 99}, {180, 2, 348, 49},
      {180, 3, 231, 33},   {180, 4, 174, 24}, {180, 6, 115, 16}, {180, 8, 85, 12},
      {180, 12, 57, 7},    {180, 32, 21, 3},  {255, 64, 6, 0},  // too short for a gap
  };
  for (const Row& row : rows) {
    const std::string text = "T" + std::to_string(row.tempo) + "A" + std::to_string(row.length);
    // A in the initial octave 4 is 1760 Hz, two octaves above the 440 of O2A.
    std::vector<ToneEntry> expected = {{kTone, 1760, row.sounding}};
    if (row.silent > 0) expected.push_back({kGap, 0, row.silent});
    EXPECT_EQ(entriesOf(text), expected) << text;
  }
}

TEST(MusicPlayer, NotesDotsArticulationsAndPauses) {
  // At the initial tempo 120 a quarter lasts 300 units. Normal notes sound for 7/8 of it, 262
  // after rounding down, staccato for 3/4, 225, and legato for all 300 with no gap entry. A pause
  // is a tone of 0 Hz, and C0 falls back to the default length.
  const std::pair<std::string_view, std::vector<ToneEntry>> cases[] = {
      {"C", {{kTone, 1047, 262}, {kGap, 0, 37}}},
      {"C4.", {{kTone, 1047, 393}, {kGap, 0, 55}}},
      {"C4..", {{kTone, 1047, 459}, {kGap, 0, 64}}},  // d = 350
      {"MSC", {{kTone, 1047, 225}, {kGap, 0, 75}}},
      {"MLC", {{kTone, 1047, 300}}},
      {"L8C", {{kTone, 1047, 130}, {kGap, 0, 18}}},
      {"C0", {{kTone, 1047, 262}, {kGap, 0, 37}}},
      {"T180P3", {{kTone, 0, 265}}},
      {"T180P4", {{kTone, 0, 199}}},
      {"P4.", {{kTone, 0, 450}}},
      {"P0", {}},
      {"N0", {{kTone, 0, 300}}},
      {"N0.", {{kTone, 0, 450}}},
      {"MNC", {{kTone, 1047, 262}, {kGap, 0, 37}}},
      {"C;D", {{kTone, 1047, 262}, {kGap, 0, 37}, {kTone, 1175, 262}, {kGap, 0, 37}}},
      {"C#;", {{kTone, 1109, 262}, {kGap, 0, 37}}},
      {"O3;C8;", {{kTone, 523, 130}, {kGap, 0, 18}}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(entriesOf(text), expected) << text;
}

TEST(MusicPlayer, PitchesOfOctavesAccidentalsAndNoteNumbers) {
  // N counts semitones from 1 at O0C and ignores the octave: N34 is 33 semitones up, 2 octaves and
  // 9, so A in octave 2. The signs > and < stop at octaves 6 and 0.
  const std::pair<std::string_view, int> cases[] = {
      {"O0C", 65},   {"O0D", 73},    {"O1G#", 208},  {"O1G+", 208}, {"O2A", 440},  {"O2A-", 415},
      {"O2B-", 466}, {"O3F", 699},   {"O3B", 988},   {"O4C", 1047}, {"O6C", 4186}, {"O6B", 7902},
      {"O0<C", 65},  {"O6>C", 4186}, {"O3>C", 1047}, {"O3<C", 262}, {"N1", 65},    {"N34", 440},
      {"N84", 7902}, {"O6N13", 131}, {"O<C", 65},  // O followed by a non-digit sets octave 0
  };
  for (const auto& [text, frequency] : cases) {
    const std::vector<ToneEntry> entries = entriesOf(text);
    ASSERT_FALSE(entries.empty()) << text;
    EXPECT_EQ(entries.front().frequency, frequency) << text;
  }
}

TEST(MusicPlayer, LowerCaseAndBlanksPlayAsUpperCaseWithout) {
  EXPECT_EQ(entriesOf("t 1 5 0o2 c 1 6 e16;g# 1\t6 . . ms a p 8 n 4 5 ml b- l 3 d"),
            entriesOf("T150O2C16E16;G#16..MSAP8N45MLB-L3D"));
}

TEST(MusicPlayer, SettingsCarryFromOneTuneToTheNext) {
  Musician musician;
  musician.music.playMusic("t180o2c8e8g8o3co2g8o3c2<<<<c32");
  EXPECT_EQ(musician.music.state().octave, 0);
  EXPECT_EQ(musician.music.state().tempo, 180);
  // Sounded plus still queued entries of the first tune give the index of the second tune's first
  // entry. Its 231 units show that tempo 180 was kept, and its 73 Hz that < stays at octave 0.
  const std::size_t firstTune = musician.started().size() + musician.tones.queued();
  musician.music.playMusic("<<<<d3e8f4d2p3");
  musician.playOut();
  const auto d3 = musician.started()[firstTune].entry;
  EXPECT_EQ(d3, (ToneEntry{kTone, 73, 231}));
  // In "o3co2g8" the C has no length and takes the default quarter.
  EXPECT_EQ(musician.started()[6].entry, (ToneEntry{kTone, 523, 174}));
}

TEST(MusicPlayer, SettingsOnlyTuneQueuesNothingAndStillWaitsWhileBusy) {
  Musician musician;
  musician.music.playMusic("T240L8O1");
  EXPECT_EQ(musician.tones.now(), 0);
  EXPECT_FALSE(musician.tones.running());
  musician.tones.tone(19000, 43.0F);
  musician.tones.tone(19000, 1.0F);
  musician.music.playMusic("");
  // With 33 units for a duration of 1, the first tone lasts 43 x 33 = 1419 units, so the second
  // tone is still ahead when the empty tune returns.
  EXPECT_EQ(musician.tones.now(), 1419);
  musician.music.playMusic("C");
  musician.playOut();
  EXPECT_EQ(musician.started().back().entry, (ToneEntry{kGap, 0, 9}));
  EXPECT_EQ(musician.started()[2].entry.frequency, 131);
}

TEST(MusicPlayer, LongTuneBlocksOnTheFullQueueAndReturnsAtTheTwentyThirdNote) {
  Musician musician;
  musician.music.playMusic("O2" + repeated("C16", 24));  // 48 entries of 64 + 9 units
  EXPECT_EQ(musician.tones.now(), 1 + 73 * 22 + 63);
  musician.playOut();
  ASSERT_EQ(musician.started().size(), 48U);
  for (std::size_t i = 1; i < 48; ++i) {
    // Entries follow one another without a free unit, even though the tune was queued in parts
    // while it played.
    EXPECT_EQ(musician.started()[i].unit, musician.started()[i - 1].lastUnit() + 1);
  }
}

TEST(MusicPlayer, BackgroundTunesReturnWithoutWaiting) {
  Musician musician;
  musician.music.playMusic("MBCDEFG");
  EXPECT_EQ(musician.tones.now(), 0);
  EXPECT_EQ(musician.tones.mode(), PlaybackMode::Background);
  EXPECT_TRUE(musician.tones.running());
  musician.music.playMusic("MFCD");
  EXPECT_EQ(musician.tones.mode(), PlaybackMode::Foreground);
  EXPECT_GT(musician.tones.now(), 0);
}

TEST(MusicPlayer, BadTextIsIllegalAndKeepsWhatWasQueuedBefore) {
  // The count is what the notes before the error queued, a tone and a gap each: 6 for CDE, but 1
  // for MLC, which has no gap. One ; may follow a note, but not a second one, nor one after a dot.
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"X", 0},     {"C,D", 2},    {";", 0},       {"C;;", 2}, {"C4.;", 2}, {"O7", 0},
      {"O", 0},     {"OC", 0},     {"T", 0},       {"T31", 0}, {"T256", 0}, {"T99999", 0},
      {"L", 0},     {"L0", 0},     {"L65", 0},     {"P", 0},   {"P65", 0},  {"N", 0},
      {"N85", 0},   {"C65", 0},    {"C100000", 0}, {"E#", 0},  {"B+", 0},   {"F-", 0},
      {"C-", 0},    {"M", 0},      {"MX", 0},      {"CM", 2},  {"CM5", 2},  {"O-1", 0},
      {"T+120", 0}, {"CDE<<Q", 6}, {"MLCE#", 1},
  };
  for (const auto& [text, queued] : cases) {
    Musician musician;
    try {
      musician.music.playMusic(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const ShowError& error) {
      EXPECT_EQ(error.kind(), ShowErrorKind::IllegalFunctionCall) << text;
    }
    EXPECT_EQ(musician.tones.queued(), queued) << text;
  }
}

TEST(MusicPlayer, EntriesKeptFromABadTunePlayOnTheNextWait) {
  Musician musician;
  EXPECT_THROW(musician.music.playMusic("CD,"), ShowError);
  EXPECT_FALSE(musician.tones.running());
  musician.tones.tone(440, 1.0F);
  EXPECT_EQ(musician.tones.now(), 262);  // the last unit of the C
  musician.playOut();
  // The four entries kept from CD come first, so the new tone is the fifth, at index 4.
  ASSERT_EQ(musician.started().size(), 5U);
  EXPECT_EQ(musician.started()[4].entry, (ToneEntry{kTone, 440, 33}));
}

}  // namespace
}  // namespace turfo
