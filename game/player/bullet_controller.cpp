#include "game/player/bullet_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/player/player_controller.h"

namespace game {

namespace {
constexpr float kExtraFall = 1.5f;
// A fireball whose speed fell by more than this share of its launch speed was stopped by something.
constexpr float kSlowedShare = 0.02f;
}  // namespace

void BulletController::start() {
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>();
  rigid = getComponent<engine::Rigidbody2D>();
  explodeParticle = gameObject().getComponentInChildren<engine::ParticleEffect>();
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject());
  world.setLayerCollision(kBulletPhysicsLayer, kPlayerPhysicsLayer, false);
  world.setLayerCollision(kBulletPhysicsLayer, kBulletPhysicsLayer, false);
  PlayerController* player = GameManager::Instance().playerController.get();
  initVelocity = player && player->isFlipped() ? -kSpeed : kSpeed;
  if (rigid) {
    rigid->setGravityScale(kGravityScale);
    rigid->setVelocity({initVelocity, 0});
  }
  isActive = true;
}

void BulletController::fixedUpdate() {
  if (!rigid) return;
  engine::Vec2 v = rigid->velocity();
  if (v.y < 0 && isActive) rigid->setVelocity({v.x, v.y - kExtraFall});
  // Out of view it goes, also while its explosion plays (the camera may have moved on).
  const engine::Camera* cam = engine::Camera::main();
  const float camX = cam ? cam->gameObject().transform().position().x : 0;
  // Until the camera set-up has measured the view, the camera's own view width stands in.
  float viewWidth = GameManager::Instance().cameraWidth;
  if (viewWidth <= 0 && cam) viewWidth = cam->viewRect().width;
  if (std::fabs(transform().position().x - camX) > viewWidth / 2) {
    DestroyObject();
    return;
  }
  if (particleStarted) {
    if (!explodeParticle || !explodeParticle->isPlaying()) DestroyObject();
    return;
  }
  if (!isActive) return;
  v = rigid->velocity();
  const float slack = std::fabs(initVelocity) * kSlowedShare;
  if ((initVelocity > 0 && v.x < initVelocity - slack) || (initVelocity < 0 && v.x > initVelocity + slack)) Disable();
}

void BulletController::onCollisionEnter(const engine::Collision2D&) {
  if (!isActive || !rigid) return;
  rigid->setVelocity({rigid->velocity().x, kBounceSpeed});
}

void BulletController::Disable() {
  if (render) render->setColor({1, 1, 1, 0});
  isActive = false;
  if (rigid) {
    rigid->setBodyType(engine::BodyType::Kinematic);
    rigid->setVelocity({0, 0});
  }
  // Exploding, it hits nothing more.
  for (auto* c : gameObject().getComponents<engine::Collider2D>()) c->setEnabled(false);
  if (explodeParticle) explodeParticle->play();
  particleStarted = true;
}

void BulletController::DestroyObject() {
  engine::destroy(gameObject());
}

}  // namespace game
