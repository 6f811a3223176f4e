/*
 * Computes where an interface rectangle lies from its anchors, pivot, position and size. Nothing
 * is cached: rect() gives the size in the object's own units and frame() the pivot's canvas
 * position and accumulated scale, both by recursing up through parentRect() to the canvas or the
 * window. The conversions between local, canvas and screen space are built on these two, so a
 * changed parent takes effect on the next call.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// The pivot splits the size around anchoredPosition. With position (10, 20), size (100, 40) and
// pivot (0.5, 0.5) the offsets are (-40, 0) and (60, 40).
Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
  // The opposite corner is read before sizeDelta_ changes, because it is derived from it. From the
  // offsets (-40, 0) and (60, 40), setting the minimum to (-20, 0) gives size (80, 40) and
  // position (20, 20), and the maximum stays at (60, 40).
  const Vec2 max = offsetMax();
  sizeDelta_ = max - v;
  anchoredPosition_ = {v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y};
}

void RectTransform::setOffsetMax(Vec2 v) {
  const Vec2 min = offsetMin();
  sizeDelta_ = v - min;
  anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
}

void RectTransform::place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
}

// Keeps the current pivot. Offsets (10, 10) and (-10, -10) leave a margin of 10 on each side,
// stored as a sizeDelta of (-20, -20).
void RectTransform::stretch(Vec2 offsetMin, Vec2 offsetMax) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = offsetMax - offsetMin;
  anchoredPosition_ = {offsetMin.x + sizeDelta_.x * pivot_.x, offsetMin.y + sizeDelta_.y * pivot_.y};
}

RectTransform* RectTransform::parentRect() const {
  // A canvas is the top of its tree, even when it sits under other interface objects.
  if (gameObject().getComponent<Canvas>()) return nullptr;
  // Ancestors without a RectTransform are skipped, so their scale and position do not enter the
  // layout.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* r = t->gameObject().getComponent<RectTransform>()) return r;
  }
  return nullptr;
}

// Starts at the object itself, so a canvas finds itself.
Canvas* RectTransform::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
  }
  return nullptr;
}

Rect RectTransform::parentLocalRect() const {
  if (const RectTransform* p = parentRect()) return p->rect();
  const Vec2 s = Canvas::size();
  return {0, 0, s.x, s.y};  // the whole window, origin bottom-left
}

// The anchors take a share of the parent's size and sizeDelta is added. In a parent 400 wide,
// anchors 0 to 1 with a sizeDelta of -20 give 380, and a pivot of 0.5 puts the left edge at -190.
Rect RectTransform::rect() const {
  Vec2 size;
  if (parentRect() == nullptr && gameObject().getComponent<Canvas>()) {
    size = Canvas::size();
  } else {
    const Rect pr = parentLocalRect();
    size = {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Follows the parents up to the top of the tree, combining their scales on the way. Rotation is
// not taken into account.
RectTransform::Frame RectTransform::frame() const {
  const Vec3 ls = transform().localScale();
  const Vec2 ownScale{ls.x, ls.y};
  const RectTransform* parent = parentRect();
  if (!parent) {
    if (gameObject().getComponent<Canvas>()) {
      const Vec2 s = Canvas::size();
      return {{pivot_.x * s.x, pivot_.y * s.y}, {1, 1}};  // a canvas always covers the window
    }
    const Rect pr = parentLocalRect();
    // The reference point lies between the anchors at the pivot's fraction; when both anchors
    // coincide it is that anchor.
    const Vec2 ref{lerp(anchorMin_.x, anchorMax_.x, pivot_.x), lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {{pr.x + pr.width * ref.x + anchoredPosition_.x, pr.y + pr.height * ref.y + anchoredPosition_.y}, ownScale};
  }
  const Frame pf = parent->frame();
  const Rect pr = parent->rect();
  const Vec2 ref{lerp(anchorMin_.x, anchorMax_.x, pivot_.x), lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  const Vec2 local{pr.x + pr.width * ref.x + anchoredPosition_.x, pr.y + pr.height * ref.y + anchoredPosition_.y};
  // Only the parent's scale moves the origin; the own scale acts around the pivot and so leaves it
  // in place. A parent at x = 100 with scale 2 puts local x = 10 at 120.
  return {{pf.origin.x + pf.scale.x * local.x, pf.origin.y + pf.scale.y * local.y},
          {pf.scale.x * ownScale.x, pf.scale.y * ownScale.y}};
}

Vec2 RectTransform::localToCanvas(Vec2 local) const {
  const Frame f = frame();
  return {f.origin.x + f.scale.x * local.x, f.origin.y + f.scale.y * local.y};
}

Vec2 RectTransform::canvasToLocal(Vec2 canvas) const {
  const Frame f = frame();
  // An axis scaled to zero has no inverse, so it yields 0 instead of dividing by zero.
  return {f.scale.x != 0 ? (canvas.x - f.origin.x) / f.scale.x : 0, f.scale.y != 0 ? (canvas.y - f.origin.y) / f.scale.y : 0};
}

Rect RectTransform::worldRect() const {
  const Rect r = rect();
  const Vec2 a = localToCanvas({r.x, r.y});
  const Vec2 b = localToCanvas({r.x + r.width, r.y + r.height});
  // A negative scale swaps the corners, so they are sorted to keep width and height from going
  // negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect RectTransform::screenRect() const {
  const Rect w = worldRect();
  const float s = Canvas::scaleFactor();
  // The upper corner in canvas units, with y up, is the top-left origin in window pixels.
  const Vec2 tl = Canvas::canvasToScreen({w.x, w.y + w.height});
  return {tl.x, tl.y, w.width * s, w.height * s};
}

bool RectTransform::containsScreenPoint(Vec2 screen) const { return worldRect().contains(Canvas::screenToCanvas(screen)); }

bool RectTransform::screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* /*camera*/, Vec2& localPoint) {
  // Canvases are drawn over the screen, so the camera plays no part in the mapping.
  const Frame f = rect.frame();
  // Near-zero scales are refused too, as dividing by them would give huge coordinates.
  if (std::fabs(f.scale.x) < 1e-6f || std::fabs(f.scale.y) < 1e-6f || Canvas::scaleFactor() <= 0) {
    localPoint = {};
    return false;
  }
  localPoint = rect.canvasToLocal(Canvas::screenToCanvas(screenPoint));
  return true;
}

}  // namespace engine
