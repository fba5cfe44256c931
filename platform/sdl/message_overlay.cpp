// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/message_overlay.h"

#include <algorithm>
#include <cstdint>

#include "display/display.h"
#include "platform/sdl/message_text.h"

namespace turfo {

namespace {

// Half a glyph of black margin around the text, so that it reads over any picture; the box is
// opaque, as blending it into every frame costs the show time on a busy machine.
constexpr int kMargin = kGlyphSize / 2;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kBox = 0xFF000000;
constexpr std::uint32_t kText = kOpaque | (std::uint32_t{MessageOverlay::kTextLevel} * 0x010101);

std::vector<std::uint32_t> argbPixels(const TextMask& mask, PixelSize size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height, kBox);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.drawn[static_cast<std::size_t>(y * mask.width + x)]) continue;
      pixels[static_cast<std::size_t>((y + kMargin) * size.width + x + kMargin)] = kText;
    }
  }
  return pixels;
}

}  // namespace

MessageOverlay::~MessageOverlay() {
  discard();
}

void MessageOverlay::discard() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

bool MessageOverlay::set(SDL_Renderer* renderer, const std::vector<std::string>& lines) {
  if (lines == lines_) return false;
  lines_ = lines;
  discard();
  const TextMask mask = textMask(lines);
  if (mask.width == 0) return true;
  size_ = PixelSize{mask.width + 2 * kMargin, mask.height + 2 * kMargin};
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               size_.width, size_.height);
  if (texture_ == nullptr) return true;
  const std::vector<std::uint32_t> pixels = argbPixels(mask, size_);
  SDL_UpdateTexture(texture_, nullptr, pixels.data(), size_.width * 4);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

void MessageOverlay::draw(SDL_Renderer* renderer, const PixelRect& frame) const {
  if (texture_ == nullptr) return;
  // The show's pixels in the frame, whole times, at least once.
  const int scale = std::max(1, frame.width / kScreenWidth);
  const SDL_Rect target{frame.x + scale * kMargin, frame.y + scale * kMargin, size_.width * scale,
                        size_.height * scale};
  SDL_RenderCopy(renderer, texture_, nullptr, &target);
}

}  // namespace turfo
