// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/presenter.h"

namespace turfo {

namespace {

constexpr const char* kWindowTitle = "Turfomaximatic";

PixelSize usableScreen() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
    return PixelSize{kFrameUnit.width * 2, kFrameUnit.height * 2};
  return PixelSize{bounds.w, bounds.h};
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
  constexpr Uint32 kPreferred = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, kPreferred)) return renderer;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void destroyTexture(SDL_Texture*& texture) {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
}

}  // namespace

std::unique_ptr<Presenter> Presenter::open(std::string& problem) {
  std::unique_ptr<Presenter> presenter(new Presenter());
  const PixelSize size = initialWindowSize(usableScreen());
  presenter->window_ = SDL_CreateWindow(
      kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (presenter->window_ == nullptr) {
    problem = SDL_GetError();
    return nullptr;
  }
  presenter->renderer_ = makeRenderer(presenter->window_);
  if (presenter->renderer_ == nullptr) {
    problem = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(presenter->renderer_, &info) == 0) {
    presenter->maximumTexture_ = PixelSize{info.max_texture_width, info.max_texture_height};
  }
  // The first picture is black, as the screen is before the show draws anything.
  SDL_SetRenderDrawColor(presenter->renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(presenter->renderer_);
  SDL_RenderPresent(presenter->renderer_);
  SDL_ShowWindow(presenter->window_);
  return presenter;
}

Presenter::~Presenter() {
  destroyTexture(prescaled_);
  destroyTexture(source_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void Presenter::present(const RgbImage& image) {
  upload(image);
  refresh();
}

void Presenter::refresh() {
  draw();
  SDL_RenderPresent(renderer_);
}

void Presenter::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Presenter::saveScreenshot(const std::string& path) {
  draw();
  PixelSize output;
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return false;
  const bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24,
                                          surface->pixels, surface->pitch) == 0 &&
                     SDL_SaveBMP(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

std::int64_t Presenter::frameIntervalNanos() const {
  constexpr int kUsualRefreshRate = 60;
  constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
  SDL_DisplayMode mode{};
  const int screen = SDL_GetWindowDisplayIndex(window_);
  const bool known =
      screen >= 0 && SDL_GetCurrentDisplayMode(screen, &mode) == 0 && mode.refresh_rate > 0;
  return kNanosPerSecond / (known ? mode.refresh_rate : kUsualRefreshRate);
}

void Presenter::upload(const RgbImage& image) {
  const PixelSize size{image.width, image.height};
  if (source_ == nullptr || size != sourceSize_) {
    destroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                size.width, size.height);
    if (source_ == nullptr) return;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceSize_ = size;
  }
  SDL_UpdateTexture(source_, nullptr, image.rgb.data(), image.width * 3);
  hasImage_ = true;
}

bool Presenter::preparePrescaled(PixelSize imageSize, PixelRect frame) {
  const PixelSize factors = prescaleFactors(imageSize, frame, maximumTexture_);
  const PixelSize size{imageSize.width * factors.width, imageSize.height * factors.height};
  if (prescaled_ != nullptr && size == prescaledSize_) return true;
  destroyTexture(prescaled_);
  if (SDL_RenderTargetSupported(renderer_) == SDL_FALSE) return false;
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 size.width, size.height);
  if (prescaled_ == nullptr) return false;
  SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  prescaledSize_ = size;
  return true;
}

void Presenter::draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  PixelSize output;
  if (!hasImage_ || SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
    return;
  }
  const PixelRect frame = letterbox(output);
  const SDL_Rect target{frame.x, frame.y, frame.width, frame.height};
  if (!preparePrescaled(sourceSize_, frame)) {
    // Without an intermediate texture the pixels are at least kept whole.
    SDL_RenderCopy(renderer_, source_, nullptr, &target);
    return;
  }
  SDL_SetRenderTarget(renderer_, prescaled_);
  SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
}

}  // namespace turfo
