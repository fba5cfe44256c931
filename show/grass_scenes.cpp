// SPDX-License-Identifier: GPL-2.0-or-later
// The lawn grows while the days count up, the mower cuts it and drives into the shed, three
// times; then the lawn grows for weeks and the mower is stuck in it.

#include <array>
#include <optional>

#include "show/show.h"

namespace turfo {

namespace {

constexpr double kLawnBaseY = 150.0;
constexpr int kLightBlade = 11;
constexpr int kDarkBlade = 3;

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
    display.drawLine(window.topLeft, window.bottomRight, 1, LineShape::FilledBox);
  }
  for (const Rectangle& window : kShedWindows) {
    display.drawLine(window.topLeft, window.bottomRight, 7, LineShape::Box);
  }
}

void drawShed(Display& display) {
  display.drawLine(Point{0, 80}, Point{320, 150}, 0, LineShape::Segment);
  display.drawLine(Point{0, 150}, Point{80, 110}, 8, LineShape::FilledBox);
  display.drawLine(Point{0, 150}, Point{80, 110}, 7, LineShape::Box);
  display.drawLine(Point{80, 150}, Point{80, 112}, 8, LineShape::FilledBox);
  display.drawLine(Point{79, 150}, Point{81, 110}, 7, LineShape::Box);
  // The door's slats: boxes two pixels apart, all from the bottom of the door strip.
  countedLoop(116, 150, 2, [&](Single y) {
    display.drawLine(Point{79, 150}, pointFrom(81, y), 7, LineShape::Box);
  });
  display.drawLine(Point{0, 111}, Point{80, 111}, 15, LineShape::Segment);
  display.drawCircle(Point{75, 113}, 1, 7);
  display.drawCircle(Point{75, 113}, 3, 7);
  display.drawLine(Point{0, 110}, Point{40, 104}, 7, LineShape::Segment);
  display.lineTo(Point{80, 110}, 7);
  display.floodFill(Point{22, 108}, 7);
  drawShedWindows(display);
}

}  // namespace

void Show::drawBlades() {
  drawGrass(kLawnBaseY, true);
}

// One pass of blades over the whole width, rooted at baseY and reaching up to
// 150 - grassHeight; with gaps, the tallest choices clear their column instead.
void Show::drawGrass(double baseY, bool withGaps) {
  const double top = kLawnBaseY - state_.grassHeight;
  countedLoop(0, 320, 1, [&](Single x) {
    const Single b = single(8.0 * r());
    if (b > 2) {
      const double u = r();
      const double v = r();
      display_.drawLine(at(x, baseY), at(x + 4.0 - 8.0 * u, top + 3.0 * v), kLightBlade,
                        LineShape::Segment);
    }
    if (b > 5) {
      const double w = r();
      display_.drawLine(at(x, baseY), at(x, top + 2.0 * w), kDarkBlade, LineShape::Segment);
    }
    if (withGaps && b > 6) {
      display_.drawLine(at(x, baseY), at(x, top), 0, LineShape::Segment);
    }
  });
}

// grassHeight is the loop's counter and keeps the value that ended the loop.
void Show::growLawn(Single limit, Single step, Single dayStep) {
  state_.grassHeight = countedLoop(1, limit, step, [&](Single height) {
    state_.grassHeight = height;
    growthIteration(dayStep);
  });
}

void Show::growthIteration(Single dayStep) {
  drawBlades();
  printLawnCounter("GRASS GROWING FOR ", "DAYS");
  state_.dayCounter = single(state_.dayCounter + static_cast<double>(dayStep));
  tone(50.0 * state_.grassHeight, 0.1F);
  if (spacePressed()) endShow(ShowEndReason::SpaceDuringGrowth);
}

// The counter line under the lawn; it is never cleared, so a shorter text leaves the end of
// a longer one standing.
void Show::printLawnCounter(std::string_view before, std::string_view after) {
  display_.locate(13, 8);
  display_.printText(before, false);
  display_.printNumber(state_.dayCounter);
  display_.printText(after);
}

void Show::growAndMowScene() {
  Single growthLimit = 6;
  countedLoop(1, 3, 1, [&](Single) {
    growthLimit = single(growthLimit + 2.0);
    state_.dayCounter = 0;
    growLawn(growthLimit, 0.07F, 1);
    printLawnCounter("GRASS GREW FOR", "DAYS!!!");
    mowAcrossLawn();
    display_.setScreen(ScreenMode::Graphics320, std::nullopt, 1);
    display_.setColour(0, 0);
    drawShed(display_);
    swingShedDoor(150, 119, -1, 8, 0.5F);
    driveIntoShed();
    swingShedDoor(116, 150, 2, 7, 1);
    playMusic("t180o2c8e8g8o3co2g8o3c2<<<<c32");
    display_.setScreen(ScreenMode::Graphics320, std::nullopt, 0);
    display_.setColour(15, 9);
  });
}

// The mower drives right to left over page 0; the box cleared in front of it is the cut.
void Show::mowAcrossLawn() {
  const Single stop = countedLoop(270, 0, -1, [&](Single x) {
    display_.drawLine(at(x, 118), at(x + 45.0, 149), 0, LineShape::FilledBox);
    const double jitter = r();
    display_.putBlock(at(x, 117.0 + jitter), state_.mowerImage, PutAction::Xor);
    countedLoop(70, 37, -4, [&](Single frequency) { tone(frequency, 0.1F); });
  });
  display_.drawLine(at(stop, 118), at(stop + 45.0, 149), 0, LineShape::FilledBox);
}

// Each box redraws the door strip from its bottom up to y: grey slats or the dark doorway.
void Show::swingShedDoor(Single from, Single to, Single step, int colour, Single toneTicks) {
  countedLoop(from, to, step, [&](Single y) {
    display_.drawLine(Point{79, 150}, at(81, y), colour, LineShape::Box);
    const double pitch = r();
    tone(99.0 * pitch + 44.0, toneTicks);
  });
}

// The lower shed is drawn again over the mower in every frame, so it vanishes inside.
void Show::driveIntoShed() {
  countedLoop(270, 20, -5, [&](Single x) {
    const double jitter = r();
    display_.drawLine(at(x, 118), at(x + 59.0, 149), 0, LineShape::FilledBox);
    display_.putBlock(at(x, 117.0 + jitter), state_.mowerImage, PutAction::Xor);
    display_.drawLine(Point{1, 150}, Point{80, 118}, 8, LineShape::FilledBox);
    drawShedWindows(display_);
    countedLoop(1500, 2000, 100, [&](Single frequency) {
      tone(frequency, 0.1F);
      tone(37, 0.1F);
    });
  });
}

void Show::overgrowthScene() {
  growLawn(15, 0.3F, 7);
  printLawnCounter("GRASS GREW FOR", "DAYS!!! ");
  playMusic("<<<<d3e8f4d2p3");
  display_.putBlock(Point{260, 117}, state_.mowerImage, PutAction::Xor);
  playMusic("<<<<d3e8f4d4g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic("o1d3e8");
  display_.drawCircle(Point{298, 111}, 2, -1);
  display_.floodFill(Point{298, 111}, 15);
  playMusic("f4d2p3");
  display_.drawCircle(Point{294, 105}, 4, -1);
  display_.floodFill(Point{294, 105}, 15);
  playMusic("d3e8f4");
  // A white-rimmed black bubble, reached from the figure by the two small discs.
  display_.drawCircle(Point{272, 87}, 22, -1);
  display_.floodFill(Point{280, 90}, 15);
  display_.drawCircle(Point{272, 87}, 20, 0);
  display_.floodFill(Point{280, 90}, 0);
  display_.setColour(14);
  display_.locate(11, 33);
  display_.printText("FUCK");
  display_.locate(std::nullopt, 33);
  display_.printText("THIS");
  playMusic("d4g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic(">g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
  playMusic(">g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32g32g+32");
}

}  // namespace turfo
