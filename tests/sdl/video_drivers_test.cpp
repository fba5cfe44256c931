// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/video_drivers.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

// The first flag adds x11 and the second wayland; KMSDRM depends on neither and stays last.
TEST(VideoDrivers, TriesOnlyWindowSystemsThatCanShowTheShow) {
  EXPECT_EQ(videoDriverCandidates(true, false), "x11,KMSDRM");
  EXPECT_EQ(videoDriverCandidates(true, true), "x11,wayland,KMSDRM");
  EXPECT_EQ(videoDriverCandidates(false, false), "KMSDRM");
}

}  // namespace
}  // namespace turfo
