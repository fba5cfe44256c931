// SPDX-License-Identifier: GPL-2.0-or-later
// The two backdrops (the dusk picture on page 0, the night picture on page 1), the mower that
// is captured as the show's one sprite, and the credits over the dusk picture.

#include <array>
#include <string_view>

#include "show/private/line_steps.h"
#include "show/show.h"
#include "show/stage.h"

namespace turfo {

namespace {

constexpr int kBand = 1;
constexpr int kDotColour = 10;

struct Star {
  double height;  // y lies in [0, height)
  int colour;
};

// Per round: one bright star high up, then dimmer ones lower down.
constexpr std::array<Star, 6> kStarRound{{
    {30.0, 15},
    {70.0, 7},
    {70.0, 7},
    {100.0, 8},
    {100.0, 8},
    {100.0, 8},
}};

// White disc, black circles over it off-centre, and two black boxes: a crescent remains.
void drawMoon(Display& display) {
  countedLoop(0, 15, 1, [&](Single i) { display.drawCircle(Point{45, 60}, i, 15); });
  countedLoop(0, 15, 0.5f, [&](Single i) { display.drawCircle(Point{42, 57}, i, 0); });
  display.fillBox(Point{26, 42}, Point{57, 59}, 0);
  display.fillBox(Point{26, 42}, Point{47, 70}, 0);
}

constexpr std::array<LineStep, 4> kMowerBodyAndEngine{{
    {{270, 147}, {296, 143}, 13, LineShape::FilledBox},
    {{274, 147}, {296, 141}, 13, LineShape::FilledBox},
    {{279, 140}, {296, 140}, 13, LineShape::FilledBox},
    {{282, 139}, {288, 134}, 7, LineShape::FilledBox},
}};

constexpr std::array<LineStep, 1> kMowerHandle{{
    {{296, 147}, {298, 131}, 8, LineShape::Segment},
}};

constexpr std::array<LineStep, 9> kFigureBody{{
    {{307, 127}, {313, 137}, 4, LineShape::FilledBox},
    {{311, 129}, {297, 132}, 12, LineShape::Segment},
    {{311, 130}, {297, 131}, 12, LineShape::Segment},
    {{311, 131}, {297, 132}, 12, LineShape::Segment},
    {{311, 132}, {297, 133}, 12, LineShape::Segment},
    {{307, 137}, {309, 148}, 12, LineShape::FilledBox},
    {{311, 137}, {313, 148}, 6, LineShape::FilledBox},
    {{305, 148}, {309, 150}, 8, LineShape::FilledBox},
    {{310, 148}, {313, 150}, 8, LineShape::FilledBox},
}};

void drawMowerAndFigure(Display& display) {
  drawLines(display, kMowerBodyAndEngine);
  // Light grey wheels in dark grey tyres, and a light red head in a red rim.
  display.fillDisc(Point{275, 147}, 4, 7, 8);
  display.fillDisc(Point{290, 147}, 4, 7, 8);
  drawLines(display, kMowerHandle);
  display.fillDisc(Point{310, 122}, 4, 12, 4);
  drawLines(display, kFigureBody);
}

constexpr Point kMowerTopLeft{270, 118};
constexpr Point kMowerBottomRight{315, 150};

// Located at row 13, column 6, each is too long for the rest of the row and so shows on
// row 14 from column 1, centred.
constexpr std::string_view kCredits = " zPlog / kelvox / obun / frimbo present";
constexpr std::string_view kTitle = "         VERDANTRONIXULTIMATE          ";
constexpr std::string_view kEvent = "         at Plonkfestivo 2017          ";
constexpr std::string_view kClearing = "                                      ";
static_assert(kCredits.size() == 39 && kTitle.size() == 39 && kEvent.size() == 39);
static_assert(kClearing.size() == 38);

constexpr std::string_view kMajorArpeggio = "o2c16e16g16c16e16g16c16e16g16c16e16g16";
constexpr std::string_view kSharpArpeggio = "o2c+16f16g+16c+16f16g+16c+16f16g+16c+16f16g+16";

// Blue bands from the top, each one row lower than the one above, thinning out downwards.
// A band reaches from its top to top + height + bottomOffset.
void drawSkyBands(Display& display, Single firstHeight, Single lastTop, double bottomOffset) {
  Single bandHeight = firstHeight;
  countedLoop(0, lastTop, 8, [&](Single bandTop) {
    display.fillBox(at(0.0, bandTop), at(320.0, bandTop + bandHeight + bottomOffset), kBand);
    bandHeight = single(bandHeight - 1.0);
  });
}

// Two green rows and a black one, over and over, then black columns every other pixel.
void drawStripedGround(Display& display) {
  countedLoop(150, 200, 3, [&](Single i) {
    display.drawLine(at(0.0, i), at(320.0, i), 2);
    display.drawLine(at(0.0, i + 1.0), at(320.0, i + 1.0), 2);
    display.drawLine(at(0.0, i + 2.0), at(320.0, i + 2.0), 0);
  });
  countedLoop(0, 320, 2, [&](Single i) { display.drawLine(at(i, 150.0), at(i, 200.0), 0); });
}

}  // namespace

void Show::nightScene() {
  display_.clearScreen();
  display_.setColour(0, 9);
  display_.fillBox(Point{0, 150}, Point{320, 200}, 3);
  drawSkyBands(display_, 9, 72, 0.0);

  display_.showPage(1);
  display_.setColour(15, 0);
  display_.fillBox(Point{0, 150}, Point{320, 200}, 8);
  drawSkyBands(display_, 7, 42, -2.0);
  repeat(21, [&] {
    for (const Star& star : kStarRound) {
      stage_.plotRandomPoint(star.height, 0.0, star.colour);
    }
  });
  drawMoon(display_);
  drawStripedGround(display_);

  display_.showPage(0);
  display_.setColour(15, 9);
  drawMowerAndFigure(display_);
  display_.captureBlock(kMowerTopLeft, kMowerBottomRight, state_.mowerImage);
  display_.fillBox(kMowerTopLeft, kMowerBottomRight, 0);

  display_.drawCircle(Point{50, 0}, 20, 14);
  display_.floodFill(Point{50, 10}, 14);  // the sun's centre is on the page's top edge
  countedLoop(0, 320, 10, [&](Single i) {
    const double y = 20.0 * r() + 90.0;
    display_.drawLine(Point{45, 0}, at(i, y), 14);
  });
  repeat(4001, [&] { stage_.plotRandomPoint(50.0, 150.0, kDotColour); });
}

void Show::creditsScene() {
  const auto printCredit = [&](std::string_view text) {
    display_.locate(13, 6);
    display_.printText(text);
  };
  printCredit(kCredits);
  playMusic(kMajorArpeggio);
  playMusic("o1c16e16g16c16e16g16c16e16g16c16e16g16");
  printCredit(kTitle);
  playMusic(kSharpArpeggio);
  display_.setColour(10);
  printCredit(kTitle);
  playMusic(kSharpArpeggio);
  display_.locate(13, 6);
  display_.setColour(14);
  display_.printText(kEvent);
  playMusic(kMajorArpeggio);
  playMusic("o1c16e16g16c16e16g16c16e16g16c16e16g16c1");
  printCredit(kClearing);
  display_.setColour(15);
}

}  // namespace turfo
