/*
 * Adds timed leaps to the shared enemy base. update starts a repeating Jump once the base is
 * awake; Jump halts the boss and queues AddVelocity, which launches it; the feet contact, passed
 * on by EnemyBossTrigger, brings back the walk animation.
 */
#include "game/enemies/enemy_boss2.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyBoss2, engine::Component, BL_OP(EnemyBoss2, Jump), BL_OP(EnemyBoss2, AddVelocity))

void EnemyBoss2::onCreated() {
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);  // on the root or its "Sprite" child
  rigid = getComponent<engine::Rigidbody2D>();
  baseScript = getComponent<EnemyControllerBase>();
}

engine::AudioSource* EnemyBoss2::audio() const {
  return getComponent<engine::AudioSource>();
}

void EnemyBoss2::update() {
  if (LevelServices::gamePaused() || !baseScript || !baseScript->Started()) return;
  if (baseScript->lifes <= 0) {
    // Drops the repeating Jump and an AddVelocity still waiting from the last crouch.
    cancelInvoke();
    return;
  }
  if (started) return;
  started = true;
  invokeRepeating("Jump", kFirstJump, kJumpEvery);
}

void EnemyBoss2::Jump() {
  if (!baseScript || !rigid) return;
  if (engine::AudioSource* a = audio()) a->stop();
  LevelServices::sounds().PlayClip(fightClip);
  baseScript->cancelInvoke();  // its walk animation
  rigid->setVelocity({0, 0});
  // Standing still would look like a wall to the base's fixedUpdate, which would flip the boss;
  // paused prevents that.
  baseScript->paused = true;
  if (render && !jumpSprites.empty()) render->setSprite(jumpSprites.front());
  invoke("AddVelocity", kCrouch);
}

void EnemyBoss2::AddVelocity() {
  if (!baseScript || !rigid || baseScript->lifes <= 0) return;
  LevelServices::sounds().PlayClip(jumpClip);
  baseScript->paused = false;
  rigid->setVelocity({baseScript->isFlipped() ? xVel : -xVel, yVel});
  // The base's Flip takes its speed from here, so a turn after the leap keeps xVel.
  baseScript->movementVelocity = xVel;
  if (render && jumpSprites.size() > 1) render->setSprite(jumpSprites[1]);
}

void EnemyBoss2::TriggerEnter2D(engine::Collider2D& other) {
  if (!other.compareTag(Tags::Physics) || !started || !baseScript || baseScript->lifes <= 0) return;
  LevelServices::sounds().PlayClip(groundClip);
  if (engine::AudioSource* a = audio()) a->play();
  firstGround = true;
  // WalkAnimation queues its own next frame, so the old chain is cancelled before a repeated
  // contact starts a second one.
  baseScript->cancelInvoke();
  baseScript->WalkAnimation();
}

void EnemyBossTrigger::onTriggerEnter(engine::Collider2D& other) {
  engine::GameObject* boss = mainEnemy.get();
  if (EnemyBoss2* b = boss ? boss->getComponent<EnemyBoss2>() : nullptr) b->TriggerEnter2D(other);
}

}  // namespace game
