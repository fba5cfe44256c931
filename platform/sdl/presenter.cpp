// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/presenter.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace turfo {

namespace {

// Owns the player's window with its SDL renderer and textures, and puts the show's pictures on the
// screen. Presenter::open picks a renderer and shows the window once a black picture is in it.
// After that, present uploads a picture into source_ and refresh redraws from that texture, so a
// resize or a new message needs no new picture. Drawing goes from source_ through the enlarged
// prescaled_ into the letterboxed frame, with the pause sign and the message on top.
constexpr const char* kWindowTitle = "Turfomaximatic";

PixelSize usableScreen() {
  SDL_Rect bounds{};
  // Without usable bounds the size falls back to twice the frame unit in each direction.
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
    return PixelSize{kFrameUnit.width * 2, kFrameUnit.height * 2};
  return PixelSize{bounds.w, bounds.h};
}

// Whether an OpenGL renderer draws with one of Mesa's rasterisers on the CPU: then SDL's own
// software renderer does the same work for much less.
bool drawsOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Each question that gets no answer counts as no, which keeps the renderer already made.
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string_view name = info.name;
  if (name != "opengl" && name != "opengles2") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (text == nullptr) return false;
  const std::string_view glRenderer = reinterpret_cast<const char*>(text);
  constexpr std::array<std::string_view, 4> kCpuRasterisers = {"llvmpipe", "softpipe", "swrast",
                                                               "Software Rasterizer"};
  // The text may hold more than the rasteriser's name, such as its version, so the name is
  // searched for within it.
  return std::ranges::any_of(kCpuRasterisers, [&](std::string_view rasteriser) {
    return glRenderer.find(rasteriser) != std::string_view::npos;
  });
}

// Without a render node there is no GPU, and trying OpenGL would only start its CPU rasteriser
// (with a thread per core) to learn that.
bool hasRenderNode() {
  std::error_code error;
  // With the error code a missing /dev/dri gives an empty listing instead of an exception, and the
  // answer is then no.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
  constexpr Uint32 kPreferred = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  // A driver named through the hint, which SDL also reads from the environment, is tried even
  // without a render node.
  const bool driverNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer =
      hasRenderNode() || driverNamed ? SDL_CreateRenderer(window, -1, kPreferred) : nullptr;
  if (renderer != nullptr && !drawsOnCpu(renderer)) return renderer;
  // A window can have one renderer at a time, so the refused one has to go before the software
  // renderer is made.
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  // Otherwise SDL would put the software renderer's pictures on the screen through OpenGL,
  // which is that same rasteriser again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

PixelSize windowSize(const WindowSettings& settings) {
  if (!settings.scale) return initialWindowSize(usableScreen());
  return PixelSize{kFrameUnit.width * *settings.scale, kFrameUnit.height * *settings.scale};
}

// Takes the pointer by reference to null it, as a null texture is what tells upload and
// preparePrescaled to make a new one.
void destroyTexture(SDL_Texture*& texture) {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
}

}  // namespace

Outcome<std::unique_ptr<Presenter>> Presenter::open(const WindowSettings& settings) {
  // From here on each early return destroys the presenter, whose destructor copes with a window or
  // renderer that was not made.
  std::unique_ptr<Presenter> presenter(new Presenter());
  const PixelSize size = windowSize(settings);
  const Uint32 fullscreen = settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  // The window starts hidden so that it first appears with the black picture in it. With high DPI
  // allowed, the renderer's output can have more pixels than the size asked for here, which is why
  // draw asks for the output size.
  presenter->window_ = SDL_CreateWindow(
      kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | fullscreen);
  if (presenter->window_ == nullptr) return Failure{SDL_GetError()};
  presenter->renderer_ = makeRenderer(presenter->window_);
  if (presenter->renderer_ == nullptr) return Failure{SDL_GetError()};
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

// Textures belong to the renderer and the renderer to the window, so they go in that order;
// destroying the renderer first would free the textures and leave these pointers dangling.
Presenter::~Presenter() {
  message_.discard();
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

bool Presenter::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Presenter::setFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Presenter::setIcon(const RgbImage& icon) {
  // SDL copies the pixels; it only reads them here.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgb.data()), icon.width,
                                         icon.height, 24, icon.width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

std::int64_t Presenter::frameIntervalNanos() const {
  constexpr int kUsualRefreshRate = 60;
  constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
  SDL_DisplayMode mode{};
  const int screen = SDL_GetWindowDisplayIndex(window_);
  const bool known =
      screen >= 0 && SDL_GetCurrentDisplayMode(screen, &mode) == 0 && mode.refresh_rate > 0;
  // A rate of 0 means that SDL does not know it, and would divide by zero here. At 60 Hz the
  // whole-number division gives 16,666,666 ns.
  return kNanosPerSecond / (known ? mode.refresh_rate : kUsualRefreshRate);
}

void Presenter::upload(const RgbImage& image) {
  const PixelSize size{image.width, image.height};
  // The texture is kept from picture to picture and made anew only when the picture's size
  // changes.
  if (source_ == nullptr || size != sourceSize_) {
    destroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                size.width, size.height);
    if (source_ == nullptr) return;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    sourceSize_ = size;
  }
  // The rows are packed without padding, three bytes a pixel: a row of 320 pixels takes 960 bytes.
  SDL_UpdateTexture(source_, nullptr, image.rgb.data(), image.width * 3);
  hasImage_ = true;
}

// The size is the picture's times whole factors: 320 x 240 with factors of 3 gives 960 x 720. The
// texture is reused while that size stays the same; after a failure it is null, so the next draw
// tries again.
bool Presenter::preparePrescaled(PixelSize imageSize, PixelRect frame) {
  const PixelSize factors = prescaleFactors(imageSize, frame, maximumTexture_);
  const PixelSize size{imageSize.width * factors.width, imageSize.height * factors.height};
  if (prescaled_ != nullptr && size == prescaledSize_) return true;
  destroyTexture(prescaled_);
  if (SDL_RenderTargetSupported(renderer_) == SDL_FALSE) return false;
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 size.width, size.height);
  if (prescaled_ == nullptr) return false;
  // Linear scaling covers just the remaining step, say from 960 x 720 to 1000 x 750, and so
  // softens only the edges of the enlarged pixels.
  SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  prescaledSize_ = size;
  return true;
}

void Presenter::draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  PixelSize output;
  // Before the first picture the screen stays black, without pause sign or message.
  if (!hasImage_ || SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
    return;
  }
  const PixelRect frame = letterbox(output);
  const SDL_Rect target{frame.x, frame.y, frame.width, frame.height};
  if (preparePrescaled(sourceSize_, frame)) {
    SDL_SetRenderTarget(renderer_, prescaled_);
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    // Back to the window before the second copy, which would otherwise draw the texture into
    // itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
  } else {
    // Without an intermediate texture the pixels are at least kept whole.
    SDL_RenderCopy(renderer_, source_, nullptr, &target);
  }
  if (paused_) drawPauseSign(frame);
  message_.draw(renderer_, frame);
}

void Presenter::drawPauseSign(const PixelRect& frame) {
  // Two white bars edged in black, in the frame's top right corner, a twelfth of its height.
  const int height = std::max(6, frame.height / 12);
  // For a frame 720 high the bars are 60 high and 20 wide with an edge of 2, 20 apart and 30 from
  // the frame's top and right. The lower limits keep the sign visible in a tiny frame.
  const int width = std::max(2, height / 3);
  const int edge = std::max(1, height / 24);
  const int right = frame.x + frame.width - height / 2;
  const int top = frame.y + height / 2;
  const std::array<SDL_Rect, 2> bars{
      {{right - 3 * width, top, width, height}, {right - width, top, width, height}}};
  for (const SDL_Rect& bar : bars) {
    const SDL_Rect outline{bar.x - edge, bar.y - edge, bar.w + 2 * edge, bar.h + 2 * edge};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderFillRect(renderer_, &outline);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, SDL_ALPHA_OPAQUE);
    SDL_RenderFillRect(renderer_, &bar);
  }
}

}  // namespace turfo
