// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/show_clock.h"

namespace turfo {
namespace {

// A character's key (its key code plays no part in delivery), or a shift alone.
ScriptedKey keyAt(Unit unit, char character) {
  // The cast to an unsigned byte keeps a character above 127 from turning negative where char is
  // signed.
  return {unit, {{static_cast<std::uint8_t>(character), 0}}};
}
ScriptedKey shiftAt(Unit unit) {
  return {unit, {{}, true}};
}

std::string drain(KeyBuffer& keys) {
  std::string taken;
  // The loop ends when take() returns an empty optional, so draining also leaves the buffer empty
  // for the checks that follow.
  while (const std::optional<KeyPress> key = keys.take())
    taken += static_cast<char>(key->character);
  return taken;
}

// Sees what the host forwards.
struct Witness final : Host {
  std::vector<Unit> units;
  std::vector<SoundEvent> events;
  void advanceTo(Unit unit) override { units.push_back(unit); }
  void soundStarted(Unit unit, const ToneEntry& entry) override { events.push_back({unit, entry}); }
  void soundStopped(Unit unit) override { events.push_back({unit, std::nullopt}); }
};

TEST(ScriptedHost, KeysOfUnitZeroArePendingBeforeTheShowStarts) {
  KeyBuffer keys;
  // The script lists unit 5 first, so this also shows that a unit 0 key need not head the script
  // to be delivered by the constructor.
  ScriptedHost host(keys, {keyAt(5, 'z'), keyAt(0, 'b'), keyAt(0, 'a')});
  EXPECT_EQ(drain(keys), "ba");  // script order within a unit
  EXPECT_EQ(keys.latestKeyDown(), 0);
}

TEST(ScriptedHost, DeliversEachKeyWhenTimeReachesItsUnitStampedWithIt) {
  KeyBuffer keys;
  ScriptedHost host(keys, {keyAt(7, 'c'), keyAt(3, 'a'), keyAt(3, 'b'), shiftAt(9)});
  // Time moves one unit per call, as the show clock does it. Stopping at 2 proves that nothing
  // arrives early for unit 3.
  for (Unit unit = 1; unit <= 2; ++unit) host.advanceTo(unit);
  EXPECT_TRUE(keys.empty());
  host.advanceTo(3);
  EXPECT_EQ(drain(keys), "ab");
  EXPECT_EQ(keys.latestKeyDown(), 3);
  for (Unit unit = 4; unit <= 8; ++unit) host.advanceTo(unit);
  EXPECT_EQ(drain(keys), "c");
  host.advanceTo(9);
  EXPECT_TRUE(keys.empty());  // shift only goes down
  EXPECT_EQ(keys.latestKeyDown(), 9);
}

TEST(ScriptedHost, KeysOfAUnitKeepTheirScriptOrderWhereverTheScriptStepsBack) {
  struct Case {
    std::vector<ScriptedKey> script;
    std::string delivered;
  };
  // Delivery is a stable sort by unit. In the second script unit 1 holds a and f, unit 2 holds d,
  // and unit 3 holds b, c and e, which gives "afdbce".
  const Case cases[] = {
      {{keyAt(1, 'a'), keyAt(3, 'b'), keyAt(3, 'c'), keyAt(5, 'd')}, "abcd"},
      {{keyAt(1, 'a'), keyAt(3, 'b'), keyAt(3, 'c'), keyAt(2, 'd'), keyAt(3, 'e'), keyAt(1, 'f')},
       "afdbce"},
      {{keyAt(4, 'a'), keyAt(4, 'b'), keyAt(4, 'c'), keyAt(0, 'd')}, "dabc"},
  };
  for (const Case& c : cases) {
    KeyBuffer keys;
    ScriptedHost host(keys, c.script);
    for (Unit unit = 1; unit <= 5; ++unit) host.advanceTo(unit);
    EXPECT_EQ(drain(keys), c.delivered);
  }
}

TEST(ScriptedHost, AKeyScriptedLaterArrivesAfterThoseOfItsUnit) {
  KeyBuffer keys;
  ScriptedHost host(keys, {keyAt(4, 'b'), keyAt(6, 'd')});
  host.advanceTo(1);
  // Both keys are added after time has begun to move, but for units still ahead. The c queues
  // behind the b already scripted for unit 4, while the a goes in front of both.
  host.script(keyAt(4, 'c'));
  host.script(keyAt(2, 'a'));
  for (Unit unit = 2; unit <= 6; ++unit) host.advanceTo(unit);
  EXPECT_EQ(drain(keys), "abcd");
}

TEST(ScriptedHost, ShiftEndsASleepWithoutLeavingAKey) {
  KeyBuffer keys;
  ScriptedHost host(keys, {shiftAt(100), keyAt(400, ' ')});
  ShowClock tones(host, keys);
  tones.sleepSeconds(0);  // no time limit: only a key ends it
  EXPECT_EQ(tones.now(), 100);
  EXPECT_TRUE(keys.empty());
  // The shift at 100 is already used up, so this second sleep runs on until the space bar at 400.
  tones.sleepSeconds(0);
  EXPECT_EQ(tones.now(), 400);
  EXPECT_EQ(drain(keys), " ");
}

TEST(ScriptedHost, KeepsEverySpeakerChangeAndForwardsEveryCall) {
  KeyBuffer keys;
  ScriptedHost host(keys, {});
  Witness witness;
  host.attach(witness);
  ShowClock tones(host, keys);
  // The boot screen's first key click.
  tones.tone(19000, 43);
  tones.tone(19000, 1);
  tones.tone(40, 0.1F);
  tones.tone(58, 0.1F);
  // The third call returned at 1419 and the fourth at 1452, so time stands at 1452 here. The 40 Hz
  // entry would have started at 1453, so neither short tone reaches the expected list.
  tones.stopAllSound();
  const std::vector<SoundEvent> expected = {
      {1, ToneEntry{EntryKind::Tone, 19000, 1419}},
      {1420, ToneEntry{EntryKind::Tone, 19000, 33}},
      {1452, std::nullopt},
  };
  EXPECT_EQ(host.soundEvents(), expected);
  EXPECT_EQ(witness.events, expected);
  // Time must pass through every unit from 1 to 1452 once and in order, with no unit skipped while
  // a call waits.
  ASSERT_EQ(witness.units.size(), 1452U);
  for (std::size_t i = 0; i < witness.units.size(); ++i) {
    ASSERT_EQ(witness.units[i], static_cast<Unit>(i + 1));
  }
}

}  // namespace
}  // namespace turfo
