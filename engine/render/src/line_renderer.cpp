/*
 * Draws a polyline as separate segments whose colour and width blend from start to end. Points are
 * stored as given and converted by worldPoint(), which bounds() and draw() both use, so culling
 * and drawing agree.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

// A negative count clears the list.
void LineRenderer::setPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }

Vec3 LineRenderer::position(int i) const {
  return i >= 0 && i < positionCount() ? positions_[static_cast<size_t>(i)] : Vec3{};
}

void LineRenderer::setPosition(int i, Vec3 p) {
  if (i >= 0 && i < positionCount()) positions_[static_cast<size_t>(i)] = p;
}

// No range check here: callers pass only indexes below positionCount().
Vec2 LineRenderer::worldPoint(int i) const {
  const Vec3 p = positions_[static_cast<size_t>(i)];
  return useWorldSpace ? p.xy() : transform().transformPoint(p).xy();
}

Rect LineRenderer::bounds() const {
  if (positions_.empty()) {
    const Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  Vec2 lo = worldPoint(0), hi = lo;
  for (int i = 1; i < positionCount(); ++i) {
    const Vec2 p = worldPoint(i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const float pad = std::max(startWidth, endWidth) * 0.5f;
  return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void LineRenderer::draw(DrawContext& context) {
  const int n = positionCount();
  if (n < 2) return;
  const int segments = loop ? n : n - 1;
  for (int s = 0; s < segments; ++s) {
    // Sampled at the segment's middle: three segments use 1/6, 1/2 and 5/6.
    const float t = (s + 0.5f) / static_cast<float>(segments);
    const Color c = Color::lerp(startColor, endColor, t);
    const float w = lerp(startWidth, endWidth, t);
    // The remainder joins the last point to the first when looping.
    context.drawLine(worldPoint(s), worldPoint((s + 1) % n), w, c);
  }
}

}  // namespace engine
