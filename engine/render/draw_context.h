#pragma once
// What a drawable may do while the world is drawn. Positions are world units (one tile, 16 art
// pixels), x to the right and y up; texture source rectangles are in texture pixels with the origin
// at the top-left. Each backend (SDL window, offscreen, none) implements it.

#include "engine/core/math.h"

namespace engine {

class Texture;

// Four world corners, in the order bottom-left, bottom-right, top-right, top-left of the picture.
struct Quad {
  Vec2 corners[4];
  static Quad fromRect(const Rect& r) {
    return {{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}};
  }
};

class DrawContext {
 public:
  virtual ~DrawContext() = default;

  // Part of a texture into a world rectangle (x, y is its bottom-left corner). The colour multiplies
  // the texture; its alpha fades it.
  virtual void drawQuad(const Texture& texture, const Rect& srcPixels, const Rect& dstWorld, Color color,
                        bool flipX = false, bool flipY = false) = 0;
  // Part of a texture onto any four corners (turned or sheared sprites).
  virtual void drawQuad(const Texture& texture, const Rect& srcPixels, const Quad& dstWorld, Color color) = 0;
  // A solid quad (lines, particles without a picture, debug rectangles).
  virtual void fillQuad(const Quad& dstWorld, Color color) = 0;
  // A solid band `width` world units wide from a to b.
  void drawLine(Vec2 a, Vec2 b, float width, Color color);

  // The world rectangle the current camera shows; drawables may skip what lies outside it.
  virtual Rect viewRect() const = 0;
  // Screen pixels per world unit for the current camera.
  virtual float pixelsPerUnit() const = 0;
};

inline void DrawContext::drawLine(Vec2 a, Vec2 b, float width, Color color) {
  const Vec2 d = b - a;
  const float len = d.length();
  if (len <= 0 || width <= 0) return;
  const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
  fillQuad({{a - n, b - n, b + n, a + n}}, color);
}

}  // namespace engine
