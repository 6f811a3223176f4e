#pragma once
// The drawing stage of the frame: the world through every camera (by sorting layer, order in layer,
// then z), then the interface canvases, then the overlay queue. Without a backend that draws (the
// "none" backend) it still works out which renderers the cameras see, so isVisible() means the same
// in a headless run, and it empties the overlay queue.

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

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

  struct FrameStats {
    int renderersDrawn = 0;
    int renderersCulled = 0;
  };
  static FrameStats lastFrameStats();
};

}  // namespace engine
