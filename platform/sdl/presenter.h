// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "display/screen_image.h"
#include "platform/sdl/frame_geometry.h"

namespace turfo {

// The window: shows a picture of the show in a 4:3 frame with black bars, each pixel first
// repeated a whole number of times, then scaled linearly to the frame, so pixels stay sharp
// and even at any window size.
class Presenter {
 public:
  // Opens the window at a size that fits the screen; nothing (and `problem` says why) when no
  // window can be made.
  static std::unique_ptr<Presenter> open(std::string& problem);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Draws `image` and puts it on the screen.
  void present(const RgbImage& image);
  // Puts the latest picture on the screen again (after a resize or exposure).
  void refresh();
  void toggleFullscreen();
  // Writes the latest picture as the window shows it to a BMP file; false on failure.
  bool saveScreenshot(const std::string& path);

  // The time between two refreshes of the screen the window is on.
  std::int64_t frameIntervalNanos() const;

 private:
  Presenter() = default;
  void draw();
  // Makes the prescaled texture the size `frame` needs; false when none can be made.
  bool preparePrescaled(PixelSize imageSize, PixelRect frame);
  void upload(const RgbImage& image);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;
  PixelSize sourceSize_;
  PixelSize prescaledSize_;
  PixelSize maximumTexture_;
  bool hasImage_ = false;
};

}  // namespace turfo
