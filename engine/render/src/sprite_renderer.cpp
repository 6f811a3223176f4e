/*
 * Works out where a sprite's four corners land in the world and passes them to a draw context.
 * worldQuad() does the geometry from the transform and the flip flags; bounds() boxes its corners,
 * while draw() uses the same corners to choose between an upright rectangle and a free quad. The
 * corner order made in worldQuad() is what draw() indexes by.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

Rect boxOf(const Quad& q) {
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const Vec2& c : q.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Quad SpriteRenderer::worldQuad() const {
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Vec3 s = t.lossyScale();
  const Quat q = t.rotation();
  const Vec3 right = q * Vec3{s.x, 0, 0};
  const Vec3 up = q * Vec3{0, s.y, 0};
  const Rect lb = sprite_.localBounds();
  float x0 = lb.x, x1 = lb.x + lb.width, y0 = lb.y, y1 = lb.y + lb.height;
  // Both edges are negated and not swapped back: -1 and 3 become 1 and -3, so the mirroring
  // survives as a reversed corner order.
  if (flipX_) x0 = -x0, x1 = -x1;
  if (flipY_) y0 = -y0, y1 = -y1;
  auto at = [&](float x, float y) { return Vec2{p.x + right.x * x + up.x * y, p.y + right.y * x + up.y * y}; };
  return {{at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}};
}

Rect SpriteRenderer::bounds() const {
  if (!sprite_) {
    const Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  return boxOf(worldQuad());
}

void SpriteRenderer::draw(DrawContext& context) {
  const Texture* tex = sprite_.texture();
  if (!tex || color_.a <= 0) return;
  const Quad q = worldQuad();
  const Vec2& bl = q.corners[0];
  const Vec2& br = q.corners[1];
  const Vec2& tl = q.corners[3];
  // Unturned (possibly mirrored) sprites take the fast rectangle path.
  constexpr float eps = 1e-4f;
  // A half turn also passes this test and comes out as both flips set.
  if (std::fabs(bl.y - br.y) < eps && std::fabs(bl.x - tl.x) < eps) {
    const bool fx = br.x < bl.x;
    const bool fy = tl.y < bl.y;
    context.drawQuad(*tex, sprite_.rect(), boxOf(q), color_, fx, fy);
    return;
  }
  context.drawQuad(*tex, sprite_.rect(), q, color_);
}

}  // namespace engine
