/*
 * Holds what the self-moving platforms share: finding the body and the player, starting once the
 * camera is near, turning round and carrying the player. start() looks up the player before it
 * calls Init(), so a subclass can use both references there. In fixedUpdate() the subclass's
 * platformUpdate() runs ahead of the start check, so it also runs while the platform still waits.
 * The feet contacts keep collidesWithPlayer and lastXPos, which the carrying depends on.
 */
#include "game/objects/moving_platform_base.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

bool cameraX(float& x) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  x = cam->transform().position().x;
  return true;
}

engine::Vec3 MovingPlatformBase::position() const {
  return transform().position();
}

void MovingPlatformBase::onCreated() {
  rigid = getComponent<engine::Rigidbody2D>();
}

void MovingPlatformBase::start() {
  lastXPos = position().x;
  player = engine::findWithTag(Tags::Player);
  if (engine::GameObject* p = player.get()) playerRigid = p->getComponent<engine::Rigidbody2D>();
  Init();
}

void MovingPlatformBase::fixedUpdate() {
  platformUpdate();
  if (started || isGoing()) return;
  float camX = 0;
  if (!cameraX(camX)) return;
  // With a cameraWidth of 20 the limit is 15 units to either side, so a platform at x = 100 starts
  // when the camera reaches 85.
  if (std::fabs(position().x - camX) <= kStartDistance * GameManager::Instance().cameraWidth) {
    StartMovement();
    started = true;
    objects::event(gameObject(), "started");
  }
}

// Just the turn from rising to sinking touches the player: at 7 the platform goes to -7 and a
// player on it gets -7 too, keeping their own x velocity. goUp is read back from the new velocity,
// so a platform at rest ends with goUp false.
void MovingPlatformBase::ChangeVerticalVelocity() {
  engine::Rigidbody2D* b = rigid.get();
  if (!b) return;
  engine::Vec2 v = b->velocity();
  const bool wasUp = v.y > 0;
  v.y = -v.y;
  b->setVelocity(v);
  if (wasUp && collidesWithPlayer && v.y < 0) setPlayerVelocity(v);
  goUp = v.y > 0;
}

void MovingPlatformBase::ChangeHorizontalVelocity() {
  engine::Rigidbody2D* b = rigid.get();
  if (!b) return;
  engine::Vec2 v = b->velocity();
  v.x = -v.x;
  b->setVelocity(v);
  goRight = v.x > 0;
}

void MovingPlatformBase::setPlayerVelocity(engine::Vec2 vel) {
  if (!collidesWithPlayer) return;
  if (engine::Rigidbody2D* p = playerRigid.get()) p->setVelocity({p->velocity().x, vel.y});
}

void MovingPlatformBase::TriggerEnter2D(engine::Collider2D& other) {
  if (!other.compareTag(Tags::PlayerFeet)) return;
  collidesWithPlayer = true;
  // lastXPos advances only during contact. Without this reset, a platform left at x = 10 and met
  // again at 14 would shift the player by 4 at once.
  lastXPos = position().x;
}

void MovingPlatformBase::TriggerStay2D(engine::Collider2D& other) {
  if (!other.compareTag(Tags::PlayerFeet)) return;
  const float x = position().x;
  engine::GameObject* p = player.get();
  if (x != lastXPos && p && !LevelServices::hero().heroWalkActivated()) {
    const engine::Vec3 at = p->transform().position();
    // The player is moved by the platform's own step: from x = 10 to 10.1 it adds 0.1 and leaves
    // the height alone.
    p->transform().setPosition({at.x + (x - lastXPos), at.y, 0});
  }
  // Every step, carried or not: a player who stops walking is carried from here, not jumped by the
  // whole way the platform went meanwhile.
  lastXPos = x;
}

void MovingPlatformBase::TriggerExit2D(engine::Collider2D& other) {
  if (other.compareTag(Tags::PlayerFeet)) collidesWithPlayer = false;
}

}  // namespace game
