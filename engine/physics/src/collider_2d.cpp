/*
 * Registers a collider with its world's physics core while enabled, and works out its box in world
 * space. Setters only mark the collider dirty; the core rebuilds the Box2D fixture at its next
 * flush, which every step runs first. Corners and bounds come straight from the transform, so they
 * can be ahead of the fixture until then.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/src/physics_core.h"

namespace engine {

// The derived part is already gone here, so contacts end without exit reports to game code.
Collider2D::~Collider2D() {
  if (core_) core_->removeCollider(*this, false);
}

void Collider2D::onEnable() {
  PhysicsWorld::of(gameObject()).core().addCollider(*this);
}

void Collider2D::onDisable() {
  if (core_) core_->removeCollider(*this, true);
}

void Collider2D::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  dirty_ = true;
}

void Collider2D::setOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  dirty_ = true;
}

void Collider2D::setFriction(float friction) {
  friction_ = std::max(0.0f, friction);
  dirty_ = true;
}

void Collider2D::setBounciness(float bounciness) {
  bounciness_ = std::max(0.0f, bounciness);
  dirty_ = true;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Without a host yet, as before the first flush, the nearest active body upwards is taken,
  // starting at this object.
  if (host_) return host_;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

std::array<Vec2, 4> Collider2D::worldCorners() const {
  const Transform& t = transform();
  const ColliderShape s = shape();
  const Vec3 ls = t.lossyScale();
  const Vec2 c = t.transformPoint({offset_.x, offset_.y, 0}).xy();
  const float a = detail::planarAngle(t.rotation());
  // Mirroring makes the scale negative, hence fabs: size 2 at scale -3 gives half extent 3.
  const float hx = std::fabs(s.size.x * ls.x) * 0.5f, hy = std::fabs(s.size.y * ls.y) * 0.5f;
  const float cs = std::cos(a), sn = std::sin(a);
  auto at = [&](float x, float y) { return Vec2{c.x + cs * x - sn * y, c.y + sn * x + cs * y}; };
  return {at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy)};
}

Rect Collider2D::bounds() const {
  const std::array<Vec2, 4> k = worldCorners();
  float x0 = k[0].x, x1 = k[0].x, y0 = k[0].y, y1 = k[0].y;
  for (const Vec2& p : k) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
