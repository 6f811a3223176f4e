#pragma once
// The rectangle of an interface object, laid out in its parent's rectangle. Anchors (fractions of
// the parent rectangle) give the reference corners; offsetMin/offsetMax are the distances of this
// rectangle's lower-left and upper-right corners from them. anchoredPosition is where the pivot
// sits relative to the anchors' reference point and sizeDelta is the size beyond the anchors'
// span, so with both anchors together it is simply the size.
//
// Units are canvas units with y up. The object's Transform local scale scales the rectangle about
// its pivot (and everything inside it), so scale tweens work on interface objects.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;
class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  // Moves one corner, keeping the other where it is.
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Anchors, pivot and offsets in one call (the usual way to place a widget).
  void place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Stretch over the whole parent, inset by the offsets.
  void stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

  // This rectangle in its own units, relative to its pivot.
  Rect rect() const;
  // In canvas units (origin bottom-left of the window), scales applied.
  Rect worldRect() const;
  // In window pixels, origin top-left.
  Rect screenRect() const;
  // The point of this rectangle's local space (relative to its pivot) in canvas units, and back.
  Vec2 localToCanvas(Vec2 local) const;
  Vec2 canvasToLocal(Vec2 canvas) const;
  bool containsScreenPoint(Vec2 screen) const;

  // The nearest ancestor's rectangle, or null when this is the top of its tree.
  RectTransform* parentRect() const;
  Canvas* canvas() const;

  // A window point (pixels, origin top-left) as a point in the rectangle's local space (relative to
  // its pivot, in its own units). False when the rectangle cannot take it (scaled to nothing).
  // The camera is the one the pointer event came through; screen-space canvases need none.
  static bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec2& localPoint);

 private:
  struct Frame {
    Vec2 origin;  // canvas position of the local origin (the pivot)
    Vec2 scale{1, 1};
  };
  Frame frame() const;
  Rect parentLocalRect() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
