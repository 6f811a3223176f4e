#pragma once
// The window size (pixels) that cameras, the interface canvas and the overlay lay out against. The
// window and offscreen backends keep it current; headless runs keep the default 1280 × 720.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);
  // Drawing pixels per window point (above 1 on high-DPI windows, where pointer events come in
  // points and drawing is in pixels).
  static float pointScale();
  static void setPointScale(float scale);
};

}  // namespace engine
