#pragma once
// Base of the 2D collider shapes. A collider belongs to the nearest Rigidbody2D on its own object or
// an ancestor and moves with it; with no body anywhere above it, it sits on a static body of its own.
// Contact reports (trigger begin / stay / end, collision begin) go to the components of the collider's
// own object.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
namespace detail {
class PhysicsCore;
}

// The outline of a collider in its object's local space, before scale.
struct ColliderShape {
  Vec2 size{1, 1};
  float edgeRadius = 0;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // A trigger reports overlaps and does not push. Triggers also meet colliders on kinematic and
  // static bodies.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Centre of the shape relative to the object, in local units (scaled, turned and mirrored with it).
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float friction() const { return friction_; }
  void setFriction(float friction);
  // Restitution: 0 stops dead, 1 bounces back at full speed.
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body this collider moves with: the nearest enabled Rigidbody2D on this object or above it.
  Rigidbody2D* attachedRigidbody() const;

  // World-space corners (counter-clockwise from bottom-left in the shape's own frame) and the
  // axis-aligned box around them, from the current transforms.
  std::array<Vec2, 4> worldCorners() const;
  Rect bounds() const;

  virtual ColliderShape shape() const = 0;

  void onEnable() final;
  void onDisable() final;

 protected:
  // Subclasses call this when their shape changes.
  void shapeChanged() { dirty_ = true; }

 private:
  friend class detail::PhysicsCore;

  Vec2 offset_{};
  bool trigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;

  // --- physics state, owned by the scene's PhysicsWorld ---
  detail::PhysicsCore* core_ = nullptr;  // set while registered (enabled and active)
  uint64_t seq_ = 0;                     // creation order in the world: the order reports go out in
  b2Fixture* fixture_ = nullptr;         // careful: destroyed with its body; never cache elsewhere
  b2Body* ownBody_ = nullptr;            // static body of its own when no Rigidbody2D is above it
  Rigidbody2D* host_ = nullptr;          // the body the fixture is on (null with ownBody_)
  uint64_t syncedStamp_ = 0;
  uint64_t changedStep_ = 0;         // the core's step stamp when its fixture was last built, moved or refiltered
  int layer_ = 0;                    // layer the fixture was filtered with
  bool dirty_ = true;                // shape or material changed since the fixture was built
  bool pairsStale_ = false;          // its kept trigger pairs between static bodies wait to be found again
  std::vector<uint32_t> pairSlots_;  // where its touching pairs are, valid while pairStamp_ is current
  uint64_t pairStamp_ = 0;
  // Fixture geometry in the body's frame, as last built.
  Vec2 geoCenter_{};
  Vec2 geoHalf_{};
  float geoAngle_ = 0;
  float geoRadius_ = 0;
};

}  // namespace engine
