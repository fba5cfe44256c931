// SPDX-License-Identifier: GPL-2.0-or-later
// The flashes of the whole show as the render tool presents it, normally and calmly, and the
// warning that names them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <optional>

#include "platform/flash/flash_warning.h"
#include "platform/headless/calm_frames.h"
#include "platform/headless/flash_report_recorder.h"
#include "platform/scripted/unattended_run.h"

namespace turfo {
namespace {

constexpr int kFps = 60;

struct ShowFlashes {
  FlashTimeline timeline{kFps};
  std::vector<TickSpan> held;
};

// The whole show's frames at kFps, as the render tool gives them to its flash report.
ShowFlashes flashesOfShow(bool calm) {
  UnattendedRun run;
  ShowFrames frames(run.display(), kFps);
  FlashReportRecorder report(kFps);
  std::optional<CalmFrames> calmFrames;
  if (calm) {
    frames.add(calmFrames.emplace(kFps));
    calmFrames->add(report);
  } else {
    frames.add(report);
  }
  run.attach(frames);
  frames.finish(run.play().unit);
  return ShowFlashes{report.timeline(), calm ? calmFrames->held() : std::vector<TickSpan>{}};
}

std::string contentsOf(const std::string& relativePath) {
  std::ifstream file(std::string(TURFO_SOURCE_DIR) + "/" + relativePath);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CalmShow, TheWarningNamesThePassagesTheAnalyserFinds) {
  const ShowFlashes normal = flashesOfShow(false);
  ASSERT_EQ(normal.timeline.passages().size(), kFlashingPassages.size());
  for (std::size_t i = 0; i < kFlashingPassages.size(); ++i) {
    const FlashPassage& found = normal.timeline.passages()[i];
    EXPECT_EQ(runTime(found.fromTick, kFps), kFlashingPassages[i].from);
    EXPECT_EQ(runTime(found.toTick + 1, kFps, true), kFlashingPassages[i].to);
  }
  for (const char* document :
       {"README.md", "packaging/turfomaximatic.6", "packaging/turfomaximatic-render.6",
        "packaging/description.txt", "packaging/turfomaximatic.metainfo.xml.in",
        "platform/web/site/index.html"}) {
    const std::string text = contentsOf(document);
    for (const FlashingPassage& passage : kFlashingPassages) {
      EXPECT_NE(text.find(passage.from), std::string::npos) << document << " " << passage.from;
      EXPECT_NE(text.find(passage.to), std::string::npos) << document << " " << passage.to;
    }
  }
}

// What a calm recording shows: never more than three flashes a second, and only frames of the
// flashing passages differ from the normal presentation.
TEST(CalmShow, StaysWithinThreeFlashesASecondAndChangesOnlyThePassages) {
  const ShowFlashes normal = flashesOfShow(false);
  const ShowFlashes calm = flashesOfShow(true);
  EXPECT_TRUE(calm.timeline.passages().empty());
  for (std::size_t second = 0; second < calm.timeline.seconds().size(); ++second) {
    const FlashCounts counts = calm.timeline.seconds()[second];
    EXPECT_LE(std::max(counts.general, counts.red), kSafeTransitionsPerSecond) << second;
  }
  EXPECT_EQ(calm.timeline.seconds().size(), normal.timeline.seconds().size());
  ASSERT_FALSE(calm.held.empty());
  for (const TickSpan& span : calm.held) {
    const bool inAPassage =
        std::any_of(normal.timeline.passages().begin(), normal.timeline.passages().end(),
                    [span](const FlashPassage& passage) {
                      return passage.fromTick <= span.from && span.to <= passage.toTick + kFps;
                    });
    EXPECT_TRUE(inAPassage) << runTime(span.from, kFps) << " to " << runTime(span.to, kFps);
  }
}

}  // namespace
}  // namespace turfo
