// SPDX-License-Identifier: GPL-2.0-or-later
// The flashes of the whole show, as presented normally and calmly.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/flash_report_recorder.h"
#include "platform/scripted/scripted_host.h"
#include "show/show.h"

namespace turfo {
namespace {

FlashTimeline flashesOfShow(bool calm) {
  Display display;
  KeyBuffer keys;
  ScriptedHost host(keys);
  FlashReportRecorder flashes(display, 60, calm);
  host.attach(flashes);
  Show show(display, keys, host);
  flashes.finish(show.runShow().unit);
  return flashes.timeline();
}

TEST(CalmShow, Report) {
  const FlashTimeline normal = flashesOfShow(false);
  std::printf("%s", flashReport(normal).c_str());
  const FlashTimeline calm = flashesOfShow(true);
  std::printf("%s", flashReport(calm).c_str());
}

}  // namespace
}  // namespace turfo
