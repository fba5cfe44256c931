// SPDX-License-Identifier: GPL-2.0-or-later
// The live player's window and how it shows the picture.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/screen_image.h"
#include "platform/sdl/frame_geometry.h"
#include "platform/sdl/message_overlay.h"
#include "support/outcome.h"

namespace turfo {

struct WindowSettings {
  bool fullscreen = false;
  // The client area is scale x 320 by scale x 240; nothing: a size that fits the screen.
  std::optional<int> scale;
};

// The window: shows a picture of the show in a 4:3 frame with black bars, each pixel first
// repeated a whole number of times, then scaled linearly to the frame, so pixels stay sharp
// and even at any window size.
class Presenter {
 public:
  static Outcome<std::unique_ptr<Presenter>> open(const WindowSettings& settings);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void setIcon(const RgbImage& icon);
  // Draws `image` and puts it on the screen.
  void present(const RgbImage& image);
  // Puts the latest picture on the screen again (after a resize or exposure).
  void refresh();
  // A small pause sign over the picture's corner, or none; shown at the next refresh.
  void showPaused(bool paused) { paused_ = paused; }
  // The player's message over the picture's corner (none for no lines), shown at the next
  // refresh; says whether it changed.
  bool showMessage(const std::vector<std::string>& lines) { return message_.set(renderer_, lines); }
  bool fullscreen() const;
  void setFullscreen(bool fullscreen);

  // The time between two refreshes of the screen the window is on.
  std::int64_t frameIntervalNanos() const;

 private:
  Presenter() = default;
  void draw();
  void drawPauseSign(const PixelRect& frame);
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
  bool paused_ = false;
  MessageOverlay message_;
};

}  // namespace turfo
