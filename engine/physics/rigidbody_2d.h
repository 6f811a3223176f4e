#pragma once
// A 2D rigid body on the object. Colliders on this object and below it (down to the next object with a
// body of its own) move with it.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Collider2D;
namespace detail {
class PhysicsCore;
}

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(BodyType type) : type_(type) {}
  ~Rigidbody2D() override;

  // Switching is allowed at any time, also inside a contact report. A dynamic body switched to
  // kinematic keeps its velocity but no longer feels gravity or contacts; set the velocity to zero to
  // hold it still.
  BodyType bodyType() const { return type_; }
  void setBodyType(BodyType type);
  bool isKinematic() const { return type_ == BodyType::Kinematic; }
  // true: kinematic; false: dynamic.
  void setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

  // World units per second. Static bodies read zero and ignore writes.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Linear damping ("drag") and angular damping.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // The body's mass, whatever the collider sizes (1 unless set).
  float mass() const { return mass_; }
  void setMass(float mass);
  // No turning from contacts (the body still follows a rotation set on its transform).
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  // Continuous collision also against other dynamic bodies. Dynamic bodies never tunnel through static
  // or kinematic colliders; this covers small fast bodies hitting moving ones.
  bool fast() const { return fast_; }
  void setFast(bool fast);

  // Changes the velocity at once by impulse / mass, at the centre of mass. Dynamic bodies only.
  void addImpulse(Vec2 impulse);
  // Applied during the next physics step (dynamic bodies only), then cleared.
  void addForce(Vec2 force);

  // The body's world position (the transform's until the body exists).
  Vec2 position() const;

  void onEnable() final;
  void onDisable() final;

 private:
  friend class detail::PhysicsCore;

  BodyType type_ = BodyType::Dynamic;
  Vec2 velocity_{};
  float angularVelocity_ = 0;  // degrees per second
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool freezeRotation_ = false;
  bool fast_ = false;
  Vec2 pendingForce_{};

  // --- physics state, owned by the scene's PhysicsWorld ---
  detail::PhysicsCore* core_ = nullptr;  // set while registered (enabled and active)
  uint64_t seq_ = 0;
  b2Body* body_ = nullptr;              // careful: destroyed with its world; never cache elsewhere
  std::vector<Collider2D*> colliders_;  // attached colliders, by sequence number
  uint64_t syncedStamp_ = 0;            // transform stamp the body was last in step with
  Vec2 syncedPosition_{};
  float syncedAngle_ = 0;  // radians
  uint64_t changedStep_ = 0;  // the core's step stamp when the body was last made, moved or retyped
  bool massDirty_ = false;
};

}  // namespace engine
