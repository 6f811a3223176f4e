#pragma once
// Private: drawing the interface canvases and the overlay into the render target, and walking a
// canvas's graphics in drawing order (which the event system also uses, back to front).

#include <vector>

#include "engine/core/math.h"

namespace engine {
class Canvas;
class Graphic;
class Sprite;
class Texture;

namespace detail {
class RenderTarget;

class InterfaceDrawContext {
 public:
  explicit InterfaceDrawContext(RenderTarget& target);
  // Canvas units (origin bottom-left) to window pixels (origin top-left).
  Rect toPixels(const Rect& canvasRect) const;
  float scale() const { return scale_; }
  void drawSprite(const Sprite& sprite, const Rect& canvasRect, Color color, bool flipX = false);
  void fillRect(const Rect& canvasRect, Color color);
  // A texture at a pixel rectangle of the window.
  void drawTexturePixels(const Texture& texture, const Rect& px, Color color);

 private:
  RenderTarget& target_;
  float scale_;
  float screenHeight_;
};

// Every drawable graphic of the canvas tree, in drawing order (back to front).
void collectGraphics(Canvas& canvas, std::vector<Graphic*>& out);
void drawInterface(RenderTarget& target);
void drawOverlay(RenderTarget& target);
// Adds the interface and overlay passes to the drawing stage (once) and makes sure the stage runs.
void installInterfacePasses();

}  // namespace detail
}  // namespace engine
