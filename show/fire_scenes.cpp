// SPDX-License-Identifier: GPL-2.0-or-later
// The figure gives up on the lawn: a close-up of the lighter, then the fire front sweeps the
// lawn on page 0 and the shed on page 1.

#include <algorithm>
#include <array>
#include <span>

#include "show/private/lawn_pictures.h"
#include "show/private/line_steps.h"
#include "show/show.h"
#include "show/stage.h"

namespace turfo {

namespace {

constexpr int kFlameRed = 4;
constexpr int kFlameYellow = 14;

// One circle of a flame frame: centre (x + xJitter * w, y + yJitter * w), w being the frame's
// jitter of up to 3 pixels.
struct FlameCircle {
  double x;
  double xJitter;
  double y;
  double yJitter;
  Single radius;
  int colour;
  bool filled;
};

constexpr std::array<FlameCircle, 12> kFlameFrame{{
    {140, 0, 73, 0, 6, kFlameRed, true},
    {140, -1, 76, 0, 8, kFlameRed, true},
    {140, 1, 81, 0, 3, kFlameRed, true},
    {140, 1, 67, 0, 6, kFlameRed, false},
    {140, 1, 65, 0, 6, kFlameRed, true},
    {140, -1, 62, 0, 2, kFlameRed, true},
    {140, 0, 80, 1, 4, kFlameYellow, false},
    {142, 0, 82, 1, 3, kFlameYellow, false},
    {143, 0, 80, -1, 3, kFlameYellow, false},
    {140, 0, 75, -1, 4, kFlameYellow, false},
    {143, 0, 74, 1, 5, kFlameYellow, false},
    {144, 0, 73, -1, 4, kFlameYellow, false},
}};

// Frames are drawn over each other without clearing, so the flame grows ragged.
void drawFlame(Display& display, Single jitter) {
  for (const FlameCircle& circle : kFlameFrame) {
    const Point centre = pointFrom(single(circle.x + circle.xJitter * jitter),
                                   single(circle.y + circle.yJitter * jitter));
    if (circle.filled) {
      display.fillDisc(centre, circle.radius, circle.colour);
    } else {
      display.drawCircle(centre, circle.radius, circle.colour);
    }
  }
}

void drawArmAndLighter(Display& display) {
  display.drawLine(Point{320, 100}, Point{180, 130}, 12);
  display.lineTo(Point{180, 160}, 12);
  display.lineTo(Point{320, 135}, 12);
  display.floodFill(Point{200, 140}, 12);
  display.fillBox(Point{122, 139}, Point{160, 100}, 7);
  display.fillBox(Point{122, 98}, Point{160, 83}, 7);
  display.fillBox(Point{120, 125}, Point{180, 163}, 13);
  for (const int y : {135, 145, 155}) {
    display.drawLine(Point{120, y}, Point{150, y}, 5);
  }
}

// The closed lid is blanked out and the open lid drawn in its place.
constexpr std::array<LineStep, 5> kOpenLid{{
    {{122, 98}, {160, 83}, 0, LineShape::FilledBox},
    {{122, 98}, {100, 55}, 7, LineShape::FilledBox},
    {{127, 98}, {155, 95}, 7, LineShape::FilledBox},
    {{135, 98}, {147, 93}, 7, LineShape::FilledBox},
    {{136, 98}, {146, 86}, 7, LineShape::FilledBox},
}};

void drawFireBubble(Display& display) {
  display.fillDisc(Point{240, 11}, 70, 15);
  display.fillDisc(Point{240, 11}, 64, 0);
  display.locate(3, 24);
  display.printText("HMMM... FIRE!");
}

// Two cycles of 41 flame frames, each cycle ending with the bubble; returns the cycle counter
// after its loop, which pitches the flashing that follows.
Single flickerFlames(const Stage& stage) {
  return countedLoop(1, 2, 1, [&](Single cycle) {
    repeat(41, [&] {
      stage.r();  // drawn and never used, but it keeps its place in the sequence
      const Single jitter = single(3.0 * stage.r());
      drawFlame(stage.display, jitter);
      stage.tone(100.0 * cycle, 1);
      stage.tone(140.0 * cycle, 1);
    });
    drawFireBubble(stage.display);
  });
}

// Back on the lawn: the thought bubble goes, and the lower mower sinks behind a copy of the
// lawn beside it.
void sinkMowerIntoLawn(Display& display) {
  countedLoop(0, 22, 1, [&](Single radius) { display.drawCircle(Point{272, 87}, radius, 0); });
  eraseTrailDisc(display, kLowerTrailDisc);
  eraseTrailDisc(display, kUpperTrailDisc);
  ImageBlock lawnPatch = ImageBlock::withElements(1001);
  display.fillBox(Point{260, 133}, Point{291, 150}, 0);
  display.captureBlock(Point{220, 133}, Point{251, 150}, lawnPatch);
  display.putBlock(Point{260, 133}, lawnPatch, PutAction::Xor);
  display.fillBox(Point{285, 130}, Point{289, 123}, 7);
  display.fillBox(Point{275, 146}, Point{283, 151}, 7);
}

// One circle of a fire front: centre (x + xOffset, y), radius radiusScale * r.
struct FireCircle {
  double xOffset;
  double y;
  double radiusScale;
  int colour;
};

// Both fronts burn with these flames at the ground, and larger flames and grey smoke above.
constexpr std::array<FireCircle, 3> kGroundFlames{{
    {0, 138, 4, 14},
    {0, 140, 4, 12},
    {0, 143, 6, 4},
}};
constexpr std::array<FireCircle, 2> kFlamesAndSmoke{{
    {22, 133, 20, 14},
    {24, 122, 20, 8},
}};
// The shed front leads with a black circle that wipes out the shed above the flames, and
// burns higher.
constexpr std::array<FireCircle, 1> kShedWipe{{{24, 112, 30, 0}}};
constexpr std::array<FireCircle, 1> kShedFlame{{{22, 130, 17, 12}}};

// The tables one after another, as one front.
template <std::size_t... Sizes>
constexpr auto joined(const std::array<FireCircle, Sizes>&... parts) {
  std::array<FireCircle, (Sizes + ...)> front{};
  auto next = front.begin();
  ((next = std::copy(parts.begin(), parts.end(), next)), ...);
  return front;
}

constexpr auto kLawnFront = joined(kGroundFlames, kFlamesAndSmoke);
constexpr auto kShedFront = joined(kShedWipe, kGroundFlames, kShedFlame, kFlamesAndSmoke);

// One random radius per circle, in table order, then a crackle of random pitch per frame.
void sweepFireFront(const Stage& stage, Single from, Single to, Single step,
                    std::span<const FireCircle> circles) {
  countedLoop(from, to, step, [&](Single x) {
    for (const FireCircle& circle : circles) {
      const double size = stage.r();
      stage.display.drawCircle(at(x + circle.xOffset, circle.y), single(circle.radiusScale * size),
                               circle.colour);
    }
    const double crackle = stage.r();
    stage.tone(10.0 * crackle + 37.0, 0.2F);
  });
}

void drawAlarmBubble(Display& display) {
  drawTrailDisc(display, kLowerTrailDisc);
  drawTrailDisc(display, kUpperTrailDisc);
  drawThoughtBubble(display, Point{272, 90}, 28);
  printInBubble(display, {{33, "WOAH"}, {33, "SHIT"}, {34, "AY"}});
}

}  // namespace

void Show::lighterScene() {
  display_.showPage(2);
  drawArmAndLighter(display_);
  drawGrass(stage_, state_.grassHeight, 200, false);
  clock_.sleepSeconds(1);
  drawLines(display_, kOpenLid);
  clock_.sleepSeconds(1);
  const Single cyclesAfter = flickerFlames(stage_);
  repeat(41, [&] {
    display_.setColour(15, 4);
    tone(300, 1);
    display_.setColour(15, 9);
    tone(320.0 * cyclesAfter, 1);
  });
  display_.showPage(0);
  sinkMowerIntoLawn(display_);
  printLawnCounter(display_, "GRASS BURNT FOR", state_.dayCounter, "HOURS   ");
}

void Show::wildfireScene() {
  sweepFireFront(stage_, 250, -30, -0.2F, kLawnFront);
  drawAlarmBubble(display_);
  playMusic("o1d3e8f4d4g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic("o2d3e8f4d4g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  display_.showPage(1);
  display_.setColour(0, 0);
  sweepFireFront(stage_, 320, -60, -0.3F, kShedFront);
}

}  // namespace turfo
