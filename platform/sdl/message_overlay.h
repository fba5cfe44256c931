// SPDX-License-Identifier: GPL-2.0-or-later
// The player's message drawn over the picture.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/frame_geometry.h"

namespace turfo {

// Light text on a black box in the picture's top left corner, its pixels the picture's pixels
// scaled a whole number of times; drawn on the screen only, never into the show's pictures.
class MessageOverlay {
 public:
  // The text colour, which the show's palette does not have.
  static constexpr Uint8 kTextLevel = 0xF0;

  MessageOverlay() = default;
  ~MessageOverlay();
  MessageOverlay(const MessageOverlay&) = delete;
  MessageOverlay& operator=(const MessageOverlay&) = delete;

  // Says whether the message changed.
  bool set(SDL_Renderer* renderer, const std::vector<std::string>& lines);
  void draw(SDL_Renderer* renderer, const PixelRect& frame) const;
  // Before the renderer goes, which takes its textures with it.
  void discard();

 private:
  std::vector<std::string> lines_;
  SDL_Texture* texture_ = nullptr;
  PixelSize size_;
};

}  // namespace turfo
