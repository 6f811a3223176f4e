#pragma once
// An axis-aligned box in its object's frame, optionally with rounded corners.

#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : size_(size) { setOffset(offset); }

  // Full width and height in local units (the object's scale applies).
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  // Radius of the rounded corners, in world units, inside the box: the outline keeps its size. A few
  // hundredths of a unit let a body slide over the seam of two adjacent boxes without catching.
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float radius);

  ColliderShape shape() const override { return {size_, edgeRadius_}; }

 private:
  Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace engine
