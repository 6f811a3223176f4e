// The offscreen backend: the SDL software renderer drawing into a surface. No window, no events;
// frames run at the fixed headless step.

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/src/render_target.h"

namespace engine {
namespace {

// Owns the surface and the renderer that draws into it; the size reported is the surface's, fixed
// for its life.
class OffscreenBackend final : public DisplayBackend {
 public:
  OffscreenBackend(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface), renderer_(renderer), target_(std::make_unique<detail::RenderTarget>(renderer)) {
    detail::setCurrentTarget(target_.get());
    Screen::setSize(surface->w, surface->h);
    // There is no window, so one point counts as one pixel.
    Screen::setPointScale(1.0f);
    Graphics::ensureInstalled();
  }
  ~OffscreenBackend() override {
    // A backend made later may have installed its own target, so only this one's is cleared.
    if (detail::currentTarget() == target_.get()) detail::setCurrentTarget(nullptr);
    target_.reset();  // its textures belong to the renderer
    // The software renderer writes into the surface, so it has to go before the surface is freed.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  int width() const override { return surface_->w; }
  int height() const override { return surface_->h; }
  std::shared_ptr<Texture> capture() override {
    // Clears any clip that drawing left on the target; it is not put back here.
    target_->setClip(std::nullopt);
    return target_->capture();
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<detail::RenderTarget> target_;
};

}  // namespace

std::unique_ptr<DisplayBackend> createOffscreenBackend(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::error("[window] offscreen size must be positive");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::error(std::string("[window] cannot make an offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::error(std::string("[window] cannot make the software renderer: ") + SDL_GetError());
    // No backend owns the surface yet, so this path frees it itself.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // From here the backend owns both, and its destructor releases them.
  return std::make_unique<OffscreenBackend>(surface, renderer);
}

}  // namespace engine
