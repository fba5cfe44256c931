// SPDX-License-Identifier: GPL-2.0-or-later
// The lawn grows while the days count up, the mower cuts it and drives into the shed, three
// times; then the lawn grows for weeks and the mower is stuck in it.

#include <array>
#include <optional>

#include "show/private/lawn_pictures.h"
#include "show/show.h"
#include "show/stage.h"

namespace turfo {

namespace {

struct Rectangle {
  Point topLeft;
  Point bottomRight;
};

constexpr std::array<Rectangle, 3> kShedWindows{{
    {{8, 122}, {26, 127}},
    {{30, 122}, {48, 127}},
    {{52, 122}, {70, 127}},
}};

void drawShedWindows(Display& display) {
  for (const Rectangle& window : kShedWindows) {
    display.fillBox(window.topLeft, window.bottomRight, 1);
  }
  for (const Rectangle& window : kShedWindows) {
    display.frameBox(window.topLeft, window.bottomRight, 7);
  }
}

void drawShed(Display& display) {
  display.drawLine(Point{0, 80}, Point{320, 150}, 0);
  display.fillBox(Point{0, 150}, Point{80, 110}, 8);
  display.frameBox(Point{0, 150}, Point{80, 110}, 7);
  display.fillBox(Point{80, 150}, Point{80, 112}, 8);
  display.frameBox(Point{79, 150}, Point{81, 110}, 7);
  // The door's slats: boxes two pixels apart, all from the bottom of the door strip.
  countedLoop(116, 150, 2, [&](Single y) {
    display.frameBox(Point{79, 150}, pointFrom(81, y), 7);
  });
  display.drawLine(Point{0, 111}, Point{80, 111}, 15);
  display.drawCircle(Point{75, 113}, 1, 7);
  display.drawCircle(Point{75, 113}, 3, 7);
  display.drawLine(Point{0, 110}, Point{40, 104}, 7);
  display.lineTo(Point{80, 110}, 7);
  display.floodFill(Point{22, 108}, 7);
  drawShedWindows(display);
}

// One growth iteration: the blades at the current height, the day counter, and a tone pitched
// by the height; then `poll` looks at the keyboard (a space ends the show there).
template <typename Poll>
void growthIteration(const Stage& stage, ShowState& state, Single dayStep, Poll&& poll) {
  drawGrass(stage, state.grassHeight, kLawnBaseY, true);
  printLawnCounter(stage.display, "GRASS GROWING FOR ", state.dayCounter, "DAYS");
  state.dayCounter = single(state.dayCounter + static_cast<double>(dayStep));
  stage.tone(50.0 * state.grassHeight, 0.1F);
  poll();
}

// grassHeight is the loop's counter and keeps the value that ended the loop.
template <typename Poll>
void growLawn(const Stage& stage, ShowState& state, Single limit, Single step, Single dayStep,
              Poll&& poll) {
  state.grassHeight = countedLoop(1, limit, step, [&](Single height) {
    state.grassHeight = height;
    growthIteration(stage, state, dayStep, poll);
  });
}

// The mower drives right to left over page 0; the box cleared in front of it is the cut.
void mowAcrossLawn(const Stage& stage, const ImageBlock& mower) {
  const Single stop = countedLoop(270, 0, -1, [&](Single x) {
    stage.display.fillBox(at(x, 118), at(x + 45.0, 149), 0);
    const double jitter = stage.r();
    stage.display.putBlock(at(x, 117.0 + jitter), mower, PutAction::Xor);
    countedLoop(70, 37, -4, [&](Single frequency) { stage.tone(frequency, 0.1F); });
  });
  stage.display.fillBox(at(stop, 118), at(stop + 45.0, 149), 0);
}

// Each box redraws the door strip from its bottom up to y: grey slats or the dark doorway.
void swingShedDoor(const Stage& stage, Single from, Single to, Single step, int colour,
                   Single toneTicks) {
  countedLoop(from, to, step, [&](Single y) {
    stage.display.frameBox(Point{79, 150}, at(81, y), colour);
    const double pitch = stage.r();
    stage.tone(99.0 * pitch + 44.0, toneTicks);
  });
}

// The lower shed is drawn again over the mower in every frame, so it vanishes inside.
void driveIntoShed(const Stage& stage, const ImageBlock& mower) {
  countedLoop(270, 20, -5, [&](Single x) {
    const double jitter = stage.r();
    stage.display.fillBox(at(x, 118), at(x + 59.0, 149), 0);
    stage.display.putBlock(at(x, 117.0 + jitter), mower, PutAction::Xor);
    stage.display.fillBox(Point{1, 150}, Point{80, 118}, 8);
    drawShedWindows(stage.display);
    countedLoop(1500, 2000, 100, [&](Single frequency) {
      stage.tone(frequency, 0.1F);
      stage.tone(37, 0.1F);
    });
  });
}

}  // namespace

void Show::growAndMowScene() {
  Single growthLimit = 6;
  repeat(3, [&] {
    growthLimit = single(growthLimit + 2.0);
    state_.dayCounter = 0;
    growLawn(stage_, state_, growthLimit, 0.07F, 1, [this] { endShowOnSpace(); });
    printLawnCounter(display_, "GRASS GREW FOR", state_.dayCounter, "DAYS!!!");
    mowAcrossLawn(stage_, state_.mowerImage);
    display_.showPage(1);
    display_.setColour(0, 0);
    drawShed(display_);
    swingShedDoor(stage_, 150, 119, -1, 8, 0.5F);
    driveIntoShed(stage_, state_.mowerImage);
    swingShedDoor(stage_, 116, 150, 2, 7, 1);
    playMusic("t180o2c8e8g8o3co2g8o3c2<<<<c32");
    display_.showPage(0);
    display_.setColour(15, 9);
  });
}

void Show::overgrowthScene() {
  growLawn(stage_, state_, 15, 0.3F, 7, [this] { endShowOnSpace(); });
  printLawnCounter(display_, "GRASS GREW FOR", state_.dayCounter, "DAYS!!! ");
  playMusic("<<<<d3e8f4d2p3");
  display_.putBlock(Point{260, 117}, state_.mowerImage, PutAction::Xor);
  playMusic("<<<<d3e8f4d4g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic("o1d3e8");
  drawTrailDisc(display_, kLowerTrailDisc);
  playMusic("f4d2p3");
  drawTrailDisc(display_, kUpperTrailDisc);
  playMusic("d3e8f4");
  drawThoughtBubble(display_, Point{272, 87}, 22);
  printInBubble(display_, {{33, "FUCK"}, {33, "THIS"}});
  playMusic("d4g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic(">g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic(">g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
}

}  // namespace turfo
