#pragma once
// Display backends for the App loop:
//   window    — an SDL window with its (accelerated, vsynced) renderer; resizable, F11 and Alt+Enter
//               toggle fullscreen, high-DPI aware; views are letterboxed to the camera's shape;
//               focus loss and minimising send the application-pause hook, coming back the resume;
//   offscreen — the SDL software renderer drawing into a surface (screenshots, tests, benchmarks);
//   none      — the plain PlatformBackend: no events, no drawing (fastest headless runs).

#include <memory>
#include <string>

#include "engine/platform/app.h"

namespace engine {

class Texture;

struct WindowSettings {
  std::string title = "Brickland";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // False: the SDL software renderer in the window (slow, but works anywhere).
  bool accelerated = true;
};

// A backend that draws: the drawing stage targets it while it lives.
class DisplayBackend : public PlatformBackend {
 public:
  // Drawing size in pixels (a high-DPI window draws more pixels than its size in screen points).
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The last drawn frame.
  virtual std::shared_ptr<Texture> capture() = 0;
  bool saveScreenshot(const std::string& pngPath);
};

// Null (with an error line) when no window can be opened (no display). Under SDL's dummy video
// driver a window opens all the same: an invisible one drawn by the software renderer.
std::unique_ptr<DisplayBackend> createWindowBackend(const WindowSettings& settings = {});
std::unique_ptr<DisplayBackend> createOffscreenBackend(int width = 1280, int height = 720);

}  // namespace engine
