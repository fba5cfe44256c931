// SPDX-License-Identifier: GPL-2.0-or-later
// The fire engine arrives at the burnt shed and sprays water; then "THE END", the boot
// screen once more and the farewell line in 40-column text.

#include <array>
#include <optional>

#include "show/show.h"
#include "show/stage.h"

namespace turfo {

namespace {

constexpr int kEngineRed = 4;
constexpr int kWheelGrey = 7;
constexpr int kTyreGrey = 8;
constexpr std::array<double, 3> kWheelX{275, 300, 310};
constexpr Point kLadderEnd{257, 117};

// The engine `shift` pixels right of where it stops, over a cleared box. A wheel is filled
// only once its centre is on the page: a fill that starts off the page does nothing.
void drawFireEngine(Display& display, double shift) {
  const auto shifted = [&](double x, double y) { return pointFrom(single(x + shift), single(y)); };
  display.fillBox(shifted(263, 150), shifted(318, 110), 0);
  display.fillBox(shifted(263, 148), shifted(318, 120), kEngineRed);
  display.fillBox(shifted(257, 148), shifted(319, 134), kEngineRed);
  for (const double x : kWheelX) display.drawCircle(shifted(x, 147), 5, kTyreGrey);
  for (const double x : kWheelX) display.floodFill(shifted(x, 147), kWheelGrey, kTyreGrey);
  display.fillBox(shifted(257, 115), shifted(280, 119), kWheelGrey);
}

// The engine rolls in from beyond the right edge, one pixel per frame, with a low rumble.
void driveFireEngineIn(const Stage& stage) {
  countedLoop(-69, 0, 1, [&](Single offset) {
    drawFireEngine(stage.display, -static_cast<double>(offset));
    const double rumble = stage.r();
    stage.tone(15.0 * rumble + 50.0, 1);
  });
}

// One fan of water from the ladder's end to the column x, rows fromY to toY; each line is
// black or blue at random, and a high hiss of random pitch follows the fan.
void sprayFan(const Stage& stage, Single x, Single fromY, Single toY, Single stepY) {
  countedLoop(fromY, toY, stepY, [&](Single y) {
    const double colour = stage.r();
    stage.display.drawLine(kLadderEnd, at(x, y), integer(colour));
  });
  const double hiss = stage.r();
  stage.tone(3000.0 * hiss + 500.0, 0.4F);
}

}  // namespace

void Show::fireEngineScene() {
  display_.showPage(1);
  // When the scroller was cut short on its first frame, page 1 is still active with
  // foreground 0 and the switch above changes nothing; the closing box needs white.
  display_.setColour(15);
  countedLoop(100, 1000, 3, [&](Single frequency) { tone(frequency, 0.2F); });
  countedLoop(1000, 44, -3, [&](Single frequency) { tone(frequency, 0.2F); });
  driveFireEngineIn(stage_);
  countedLoop(0, 40, 1, [&](Single i) {
    const Single sprayLimit = single(120.0 + i);
    const double spread = r();
    const Single step = single(2.0 * spread + static_cast<double>(0.3F));
    sprayFan(stage_, 0, single(110.0 - i), sprayLimit, step);
  });
  countedLoop(0, 320, 1, [&](Single i) {
    const double spread = r();
    const Single step = single(7.0 * spread + static_cast<double>(0.3F));
    sprayFan(stage_, i, 90, 155, step);
  });
}

void Show::closingScene() {
  display_.locate(12, 15);
  display_.printText("+---------+");
  display_.locate(13, 15);
  display_.printText("| THE END |");
  display_.locate(14, 15);
  display_.printText("+---------+");
  playMusic("O1>C32<C4<>G32<G6>G32<G12>G+32<g+4>G32<g3p4>B32<B4>>C32<C4");
  playMusic("o0c1");
  drawBootScreen();
  tone(19000, 12);
  tone(19000, 0.1F);
  display_.setScreen(ScreenMode::Text40);
  display_.setColour(14);
  display_.printText("LOL... U IN SCREEN MODE 40 COL");
  endShow(ShowEndReason::FarewellLine);
}

}  // namespace turfo
