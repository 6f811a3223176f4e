#pragma once
// The drawing stage of the frame: the world through every camera (by sorting layer, order in layer,
// then z), then the screen passes of the layers above (the interface canvases, then the overlay
// queue, which engine/ui registers: this layer knows nothing of them). Without a backend that draws (the
// "none" backend) it still works out which renderers the cameras see, for those that ask, so
// isVisible() means the same in a headless run, and it empties the overlay queue.

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

namespace detail {
class RenderTarget;
}

class Graphics {
 public:
  // Adds the drawing stage to the current engine's frame, once per engine. Renderers, cameras,
  // canvases and backends call it; callers never need to.
  static void ensureInstalled();
  // Runs the drawing stage now (what the frame hook calls).
  static void drawFrame();
  // A backend that draws is attached (window or offscreen).
  static bool hasTarget();

  // Debug overlay (F3 in a window): rectangles in world units drawn above the world, below the
  // interface. The source fills the list each frame; without one, the colliders of the physics
  // worlds are shown (triggers yellow, dynamic green, kinematic blue, static red).
  struct DebugRect {
    Rect rect;
    Color color{0.2f, 1.0f, 0.3f, 1};
  };
  using DebugSource = std::function<void(std::vector<DebugRect>&)>;
  static void setDebugSource(DebugSource source);
  static void setDebugDraw(bool on);
  static bool debugDraw();

  // Drawing that layers above this one add after the world (the interface, the overlay), in
  // increasing `order`. A pass gets the frame's render target, or null when nothing draws (it
  // still runs then, so queues emptied per frame are emptied headless too). Registering the same
  // id again replaces the pass; passes live for the process.
  using ScreenPass = std::function<void(detail::RenderTarget* target)>;
  static void addScreenPass(int order, const char* id, ScreenPass pass);

  struct FrameStats {
    int renderersDrawn = 0;
    int renderersCulled = 0;  // judged and not seen (a headless stage judges only what asks)
  };
  static FrameStats lastFrameStats();
};

}  // namespace engine
