/*
 * Keeps a body's settings in plain fields and mirrors them into a Box2D body while one exists.
 * Setters store the value first and pass it on only when body_ is set, so they also work before
 * the body is there. Velocity and position are read from the live body when possible, since the
 * simulation moves it, and otherwise from the field or the transform. Angles are degrees here and
 * radians in Box2D.
 */
#include "engine/physics/rigidbody_2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/src/physics_core.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (core_) core_->removeBody(*this, false);
}

void Rigidbody2D::onEnable() {
  PhysicsWorld::of(gameObject()).core().addBody(*this);
}

void Rigidbody2D::onDisable() {
  if (core_) core_->removeBody(*this, true);
}

void Rigidbody2D::setBodyType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  if (type == BodyType::Static) {
    // Without a body, a later switch away from Static then starts from rest.
    velocity_ = {};
    angularVelocity_ = 0;
  }
  if (core_) core_->applyBodyType(*this);
}

Vec2 Rigidbody2D::velocity() const {
  if (type_ == BodyType::Static) return {};
  if (body_) {
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (type_ == BodyType::Static) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  if (type_ == BodyType::Static) return 0;
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (type_ == BodyType::Static) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::setDrag(float drag) {
  // Negative drag becomes 0, and so does NaN, because std::max returns its first argument when the
  // comparison fails.
  drag_ = std::max(0.0f, drag);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body is not simulated, so it would hang in place under the new scale until
    // something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::setMass(float mass) {
  // Written as !(mass > 0) so that NaN is refused too; addImpulse divides by mass_.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::error("[physics] mass must be positive; \"" + gameObject().name() + "\" keeps " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (core_ && body_) core_->applyMass(*this);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) {
    // Hence applyMass has to come after this call.
    body_->SetFixedRotation(freeze);  // resets the mass data
    if (core_) core_->applyMass(*this);
  }
}

void Rigidbody2D::setFast(bool fast) {
  fast_ = fast;
  if (body_) body_->SetBullet(fast);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
  if (type_ != BodyType::Dynamic) return;
  if (body_) {
    body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
  } else {
    // The same change of speed Box2D would make: an impulse of 6 on mass 2 adds 3.
    velocity_ += impulse / mass_;
  }
}

void Rigidbody2D::addForce(Vec2 force) {
  if (type_ == BodyType::Dynamic) pendingForce_ += force;
}

Vec2 Rigidbody2D::position() const {
  if (body_) {
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  return transform().position().xy();
}

}  // namespace engine
