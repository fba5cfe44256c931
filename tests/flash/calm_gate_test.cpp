// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/calm_gate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flash/pictures.h"

namespace turfo::test {
namespace {

// Feeds alternating pictures through a CalmGate and measures what comes out. For each frame
// throughGate presents the newest picture, compares it with the one the gate shows, and passes the
// shown one to a separate FlashAnalyser, which counts its transitions. The tests then check that
// fast alternations are held back to the limit and caught up with, and that slower or smaller ones
// pass unchanged.
struct CalmRun {
  FlashCounts worst;  // over the presented pictures, from the second second on
  int changedFrames = 0;
  int longestHold = 0;  // frames
  bool endsOnLatest = false;
};

// `frames` frames of `sequence` through the gate, then a second of its last picture.
CalmRun throughGate(const Sequence& sequence, std::int64_t frames) {
  CalmGate gate(kSide, kSide, kFps);
  FlashAnalyser presented(kSide, kSide, kFps);
  CalmRun run;
  int hold = 0;
  RgbImage latest;
  // The extra kFps frames repeat the last picture, which gives the gate time to release a held
  // one.
  for (std::int64_t frame = 0; frame < frames + kFps; ++frame) {
    if (frame < frames) latest = sequence(frame);
    gate.present(latest, frame);
    const RgbImage& shown = gate.presented();
    const bool changed = shown.rgb != latest.rgb;
    run.changedFrames += changed ? 1 : 0;
    hold = changed ? hold + 1 : 0;
    run.longestHold = std::max(run.longestHold, hold);
    run.endsOnLatest = !changed && !gate.holding();
    presented.advanceTo(frame);
    presented.show(shown);
    // The change to the first picture still counts during the first second.
    if (frame < kFps) continue;
    run.worst.general = std::max(run.worst.general, presented.worst().general);
    run.worst.red = std::max(run.worst.red, presented.worst().red);
  }
  return run;
}

TEST(CalmGate, KeepsFastFlashingToThreeFlashesASecondAndCatchesUp) {
  const Sequence sequences[] = {
      [](std::int64_t f) { return alternation(4, kBlack, kWhite, f); },
      [](std::int64_t f) { return alternation(12, kRed, kBlueAsBrightAsRed, f); },
      [](std::int64_t f) { return alternation(30, kBlack, kWhite, f); },
  };
  for (const Sequence& sequence : sequences) {
    const CalmRun run = throughGate(sequence, 4 * kFps);
    // Exactly the most allowed: a held picture is shown as soon as it may be.
    EXPECT_EQ(std::max(run.worst.general, run.worst.red), kSafeTransitionsPerSecond);
    // The larger count is the kind the sequence flashes in; the other kind must not go over the
    // limit either.
    EXPECT_LE(std::min(run.worst.general, run.worst.red), kSafeTransitionsPerSecond);
    EXPECT_GT(run.changedFrames, 0);
    EXPECT_LT(run.longestHold, kFps);
    EXPECT_TRUE(run.endsOnLatest);
  }
}

TEST(CalmGate, PassesEverythingSaferUnchanged) {
  // Three cycles a second make six transitions, which reaches the limit but does not pass it;
  // three pixels are under a quarter of a 16-pixel window.
  const Sequence sequences[] = {
      [](std::int64_t f) { return alternation(3, kBlack, kWhite, f); },
      [](std::int64_t f) { return alternation(3, kRed, kBlueAsBrightAsRed, f); },
      [](std::int64_t f) { return alternation(30, kBlack, kWhite, f, 3); },
  };
  for (const Sequence& sequence : sequences) {
    EXPECT_EQ(throughGate(sequence, 4 * kFps).changedFrames, 0);
  }
}

}  // namespace
}  // namespace turfo::test
