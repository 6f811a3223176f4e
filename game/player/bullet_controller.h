#pragma once
// The hero's projectile (tag "Bullet"): thrown by PlayerController::Shot, it bounces along the
// ground, explodes when a wall stops it and removes itself when it leaves the view or its explosion
// has finished. Enemies detect the hit themselves and read isActive.

#include "engine/core/component.h"
#include "game/core/contact_faces.h"

namespace engine {
class Rigidbody2D;
class ParticleEffect;
class SpriteRenderer;
struct Collision2D;
}  // namespace engine

namespace game {

class BulletController : public engine::Component, public PlayerShot {
 public:
  // Its own share of the world's gravity: a bounce of 8 units/s hops about one tile.
  static constexpr float kGravityScale = 3.0f;
  static constexpr float kSpeed = 25.0f;
  static constexpr float kBounceSpeed = 8.0f;

  bool isActive = false;  // flying and able to hit (from start until it explodes)
  bool shotIsActive() const override { return isActive; }
  engine::Rigidbody2D* rigid = nullptr;
  float initVelocity = 0;  // 25 to the right, -25 to the left
  engine::ParticleEffect* explodeParticle = nullptr;
  bool particleStarted = false;
  engine::SpriteRenderer* render = nullptr;

  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision2D& collision) override;

  // Explode: stop, hide, lose the collider, play the explosion.
  void Disable() override;
  // Remove the fireball's object now.
  void DestroyObject();
};

}  // namespace game
