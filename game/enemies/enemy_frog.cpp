/*
 * Update arms a repeating jump once the enemy base is awake, and cancels it when no lives are
 * left. Jump launches the body, and a ground contact passed on by the trigger component brings it
 * to rest. The two share the base's `paused` flag and movement speed, which each sets in turn.
 */
#include "game/enemies/enemy_frog.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyFrog, engine::Component, BL_OP(EnemyFrog, Jump))

void EnemyFrog::onCreated() {
  rigid = getComponent<engine::Rigidbody2D>();
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);  // on the root or its "Sprite" child
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyFrog::update() {
  if (LevelServices::gamePaused() || !baseScript || !baseScript->Started()) return;
  if (baseScript->lifes <= 0) {
    cancelInvoke();
    return;
  }
  if (started) return;
  started = true;
  // The first jump waits the full interval too, so a frog that has just woken sits for 3 seconds.
  invokeRepeating("Jump", kJumpEvery, kJumpEvery);
}

void EnemyFrog::Jump() {
  if (!baseScript || !rigid) return;
  baseScript->paused = false;
  // An unflipped frog faces left: with `xVel` 10 it leaves at -10, a flipped one at 10.
  rigid->setVelocity({baseScript->isFlipped() ? xVel : -xVel, yVel});
  baseScript->movementVelocity = xVel;  // a wall turns it round at this speed
  baseScript->cancelInvoke();           // its walk animation
  // Frames of an earlier jump may still be running, and two routines would both be setting the
  // sprite.
  if (jumpFrames_) stopRoutine(jumpFrames_);
  jumpFrames_ = startRoutine(showJumpFrames());
}

engine::Routine EnemyFrog::showJumpFrames() {
  for (const engine::Sprite& s : jumpSprites) {
    if (render) render->setSprite(s);
    co_await engine::waitSeconds(kJumpFrameTime);
  }
  // Zero means no routine is running, so the next Jump does not try to stop a finished one.
  jumpFrames_ = 0;
}

void EnemyFrog::TriggerEnter2D(engine::Collider2D& other) {
  // Contacts made before the frog is armed or after its death change nothing.
  if (!other.compareTag(Tags::Physics) || !started || !baseScript || baseScript->lifes < 1) return;
  baseScript->movementVelocity = 0;
  if (rigid) rigid->setVelocity({0, 0});
  baseScript->paused = true;
  baseScript->cancelInvoke();
  baseScript->WalkAnimation();  // idle frames in place
}

void EnemyFrogTrigger::onTriggerEnter(engine::Collider2D& other) {
  engine::GameObject* frog = mainEnemy.get();
  if (EnemyFrog* f = frog ? frog->getComponent<EnemyFrog>() : nullptr) f->TriggerEnter2D(other);
}

}  // namespace game
