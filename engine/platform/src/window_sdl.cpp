// The window backend: an SDL window and its renderer. Pumps SDL events into Input, keeps the drawing
// size current, toggles fullscreen (F11, Alt+Enter) and the debug overlay (F3), and turns focus loss
// and minimising into the application-pause hook.

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/system_services.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/src/render_target.h"

namespace engine {
namespace {

// Owns the window, its renderer and the render target. SDL's own state decides fullscreen and
// sizes; the one thing remembered here is the pause state last sent.
class WindowBackend final : public DisplayBackend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window), renderer_(renderer), target_(std::make_unique<detail::RenderTarget>(renderer)) {
    detail::setCurrentTarget(target_.get());
    updateSize();
    Graphics::ensureInstalled();
    // The desktop's ways of opening an address and of keeping the screen on.
    SystemServices::setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    SystemServices::setKeepAwakeHandler([](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    // Both functions hold this object, so the destructor has to remove them. Asking for the mode
    // already in use succeeds without touching the window.
    SystemServices::setFullscreenHandler({[this] { return isFullscreen(); }, [this](bool on) {
                                            if (on != isFullscreen()) return toggleFullscreen();
                                            return true;
                                          }});
    // The keep-awake choice may predate this window, so it is applied now; later changes arrive
    // through the handler.
    if (SystemServices::keepScreenOn()) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  ~WindowBackend() override {
    // The handlers go first, so that no call reaches a window being torn down.
    SystemServices::setUrlOpener(nullptr);
    SystemServices::setKeepAwakeHandler(nullptr);
    SystemServices::setFullscreenHandler({});
    if (detail::currentTarget() == target_.get()) detail::setCurrentTarget(nullptr);
    // Released while its renderer still exists, since destroying an SDL renderer also frees its
    // textures.
    target_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool pumpEvents() override {
    SDL_Event e;
    bool keepRunning = true;
    // Empties the whole queue on each call. A quit request only sets the result, so events queued
    // behind it are still handled.
    while (SDL_PollEvent(&e)) {
      // Input gets every event before the switch, so the shortcut keys below reach it as well.
      Input::handleSdlEvent(&e);
      switch (e.type) {
        case SDL_QUIT:
          keepRunning = false;
          break;
        case SDL_WINDOWEVENT:
          windowEvent(e.window);
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          // In the background (a phone) sound stops too; a desktop window losing focus keeps it.
          AudioSystem::setSuspended(true);
          setPaused(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          AudioSystem::setSuspended(false);
          setPaused(false);
          break;
        case SDL_KEYDOWN:
          // Holding a key sends repeats, which would flip fullscreen or the overlay back and
          // forth.
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_F11 ||
              ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
            toggleFullscreen();
          } else if (e.key.keysym.sym == SDLK_F3) {
            Graphics::setDebugDraw(!Graphics::debugDraw());
          }
          break;
        default:
          break;
      }
    }
    return keepRunning;
  }

  void present() override { SDL_RenderPresent(renderer_); }
  bool realTime() const override { return true; }

  int width() const override { return target_->width(); }
  int height() const override { return target_->height(); }
  std::shared_ptr<Texture> capture() override {
    target_->setClip(std::nullopt);
    return target_->capture();
  }

 private:
  void windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      // SDL can send both for one resize; updateSize only rereads and stores sizes, so running it
      // twice gives the same result.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        updateSize();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
        setPaused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED:
        setPaused(false);
        break;
      default:
        break;
    }
  }

  // Minimising also loses focus, and restoring regains it: send each change once.
  void setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (Engine::exists()) Engine::current().applicationPause(paused);
  }

  // The desktop flag contains the plain fullscreen bit, so a nonzero result covers either
  // fullscreen mode.
  bool isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

  bool toggleFullscreen() {
    const bool full = isFullscreen();
    bool ok = true;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      Log::warning(std::string("[window] cannot switch fullscreen: ") + SDL_GetError());
      ok = false;
    }
    // Sizes are reread at once, without waiting for the resize event, and also after a failed
    // switch.
    updateSize();
    return ok;
  }

  void updateSize() {
    // The renderer reports pixels and the window reports points; the two differ on high-DPI
    // displays.
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::setSize(pw, ph);
    // A 2560-pixel output over a 1280-point window gives 2. A zero window width falls back to 1
    // instead of dividing by zero.
    Screen::setPointScale(ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f);
    Input::setWindowSize(ww, wh);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<detail::RenderTarget> target_;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<DisplayBackend> createWindowBackend(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::error(std::string("[window] cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it is set before there is a renderer to make
  // one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
  if (!window) {
    Log::error(std::string("[window] cannot open a window: ") + SDL_GetError());
    // Each failure from here on undoes the earlier steps in reverse, ending with the video
    // subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 rflags = settings.accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
  if (settings.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
  // A second try makes sense only if acceleration was asked for, as otherwise software has already
  // failed. The fallback asks for software alone, without the vsync flag.
  if (!renderer && settings.accelerated) {
    Log::warning(std::string("[window] no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    Log::error(std::string("[window] cannot make a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Zeroed first, so a failed query leaves the name null and the log says unknown.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::info(std::string("[window] drawing with the ") + (info.name ? info.name : "unknown") + " renderer");
  return std::make_unique<WindowBackend>(window, renderer);
}

}  // namespace engine
