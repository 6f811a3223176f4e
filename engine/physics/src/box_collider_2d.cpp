/*
 * Setters that clamp the radius at zero and call shapeChanged() only when the stored value really
 * changes.
 */
#include "engine/physics/box_collider_2d.h"

#include <algorithm>

namespace engine {

void BoxCollider2D::setSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

void BoxCollider2D::setEdgeRadius(float radius) {
  radius = std::max(0.0f, radius);
  if (edgeRadius_ == radius) return;
  edgeRadius_ = radius;
  shapeChanged();
}

}  // namespace engine
