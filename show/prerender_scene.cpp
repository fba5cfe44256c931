// SPDX-License-Identifier: GPL-2.0-or-later
// The intro (prerenderScene): "DECRUNCHING....." on page 7 while the road frames of the
// greetings scroller are drawn into pages 3 to 7.

#include <array>
#include <optional>

#include "show/private/line_steps.h"
#include "show/show.h"
#include "show/stage.h"

namespace turfo {

namespace {

constexpr int kFirstFramePage = 3;
constexpr int kShownPage = 7;
constexpr int kVergeDotColour = 10;

// What differs from frame to frame: where the road dashes start (they move left from page to
// page) and which roof lamp glows.
struct FrameVariant {
  std::optional<Single> dashStart;
  std::optional<int> glowX;
};

constexpr std::array<FrameVariant, 5> kFrameVariants{{
    {39, std::nullopt},
    {24, 227},
    {12, std::nullopt},
    {0, 197},
    {std::nullopt, std::nullopt},
}};

struct GlowCircle {
  int y;
  Single radius;
  int colour;
};

constexpr std::array<GlowCircle, 10> kGlow{{
    {55, 7, 6},
    {55, 8, 6},
    {55, 10, 6},
    {55, 13, 6},
    {54, 6, 14},
    {55, 5, 14},
    {55, 4, 15},
    {55, 3, 14},
    {55, 2, 14},
    {55, 1, 15},
}};

constexpr std::array<LineStep, 2> kSkyAndLowerVerge{{
    {{0, 0}, {320, 150}, 1, LineShape::FilledBox},
    {{0, 180}, {320, 200}, 2, LineShape::FilledBox},
}};

// The road's edge box reaches past both sides of the page, so only its top and bottom show.
constexpr std::array<LineStep, 3> kRoad{{
    {{0, 140}, {320, 180}, 8, LineShape::FilledBox},
    {{-1, 140}, {321, 180}, 7, LineShape::Box},
    {{0, 0}, {320, 40}, 0, LineShape::FilledBox},
}};

constexpr std::array<LineStep, 1> kUpperVerge{{
    {{0, 139}, {320, 135}, 2, LineShape::FilledBox},
}};

constexpr std::array<LineStep, 2> kBodyAndCab{{
    {{50, 90}, {250, 150}, 4, LineShape::FilledBox},
    {{170, 90}, {250, 60}, 4, LineShape::FilledBox},
}};

constexpr std::array<LineStep, 6> kSideWindowsAndRails{{
    {{215, 100}, {240, 62}, 9, LineShape::FilledBox},
    {{210, 100}, {175, 62}, 9, LineShape::FilledBox},
    {{46, 65}, {166, 69}, 0, LineShape::FilledBox},
    {{46, 82}, {166, 86}, 0, LineShape::FilledBox},
    {{46, 66}, {166, 68}, 7, LineShape::Box},
    {{46, 83}, {166, 85}, 7, LineShape::Box},
}};

struct Disc {
  Point centre;
  Single radius;
  int colour;
};

// Wheels first: their fills blacken everything inside the circles before the hubs go on.
constexpr std::array<Disc, 4> kWheelsAndHubs{{
    {{90, 150}, 22, 0},
    {{212, 150}, 22, 0},
    {{90, 150}, 11, 8},
    {{212, 150}, 11, 8},
}};

void drawRoofLamps(Display& display) {
  drawFilledOutline(display, 12, {{220, 59}, {223, 50}, {230, 50}, {233, 59}, {220, 59}},
                    Point{225, 55});
  drawFilledOutline(display, 12, {{190, 59}, {193, 50}, {200, 50}, {203, 59}, {190, 59}},
                    Point{195, 55});
}

void drawGlow(Display& display, int x) {
  for (const GlowCircle& circle : kGlow) {
    display.drawCircle(Point{x, circle.y}, circle.radius, circle.colour);
  }
}

// The windscreen outline is left open at (250, 62): the first segment's own pixels close it.
void drawFrontAndWindscreen(Display& display) {
  drawFilledOutline(display, 4,
                    {{250, 60}, {260, 100}, {260, 135}, {260, 147}, {255, 150}, {200, 150}},
                    Point{255, 140});
  drawFilledOutline(display, 9,
                    {{250, 60}, {260, 100}, {260, 100}, {245, 100}, {245, 62}, {250, 62}},
                    Point{251, 66});
}

void drawDiscs(Display& display) {
  for (const Disc& disc : kWheelsAndHubs) {
    display.fillDisc(disc.centre, disc.radius, disc.colour);
  }
}

// One road frame on `page`, drawn out of sight while page 7 stays on view.
void drawRoadFrame(const Stage& stage, int page) {
  Display& display = stage.display;
  const FrameVariant& variant = kFrameVariants[static_cast<std::size_t>(page - kFirstFramePage)];
  display.setScreen(ScreenMode::Graphics320, std::nullopt, page, kShownPage);
  drawLines(display, kSkyAndLowerVerge);
  repeat(101, [&] { stage.plotRandomPoint(20.0, 180.0, kVergeDotColour); });
  drawLines(display, kRoad);
  if (variant.dashStart) {
    countedLoop(*variant.dashStart, 320, 50,
                [&](Single i) { display.fillBox(at(i, 158.0), at(i - 40.0, 160.0), 14); });
  }
  drawLines(display, kUpperVerge);
  repeat(31, [&] { stage.plotRandomPoint(4.0, 135.0, kVergeDotColour); });
  drawRoofLamps(display);
  if (variant.glowX) {
    drawGlow(display, *variant.glowX);
  }
  drawLines(display, kBodyAndCab);
  drawFrontAndWindscreen(display);
  drawLines(display, kSideWindowsAndRails);
  countedLoop(0, 110, 10,
              [&](Single i) { display.fillBox(at(49.0 + i, 67.0), at(53.0 + i, 84.0), 7); });
  drawDiscs(display);
}

}  // namespace

void Show::prerenderScene() {
  display_.showPage(kShownPage);  // the switch to Graphics320 blanks every page first
  display_.locate(13, 9);
  display_.printText("DECRUNCHING.....");
  countedLoop(3, 7, 1, [&](Single framePage) { drawRoadFrame(stage_, integer(framePage)); });
}

}  // namespace turfo
