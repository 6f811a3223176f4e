/*
 * Takes a ghost through waiting, sinking and attacking, with `started` and `startedAttack` marking
 * stages that are not gone back on. Update drives the first two frame by frame. The attack is a
 * routine that waits and then hands the motion to a tween, whose end destroys the object.
 */
#include "game/enemies/enemy_ghost.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyGhost, engine::Component, BL_OP(EnemyGhost, DisableEnemy))

void EnemyGhost::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyGhost::update() {
  if (LevelServices::gamePaused() || !baseScript) return;
  const engine::Camera* cam = engine::Camera::main();
  const float x = transform().position().x;
  if (!started) {
    // The distance is measured from the camera and is signed, so a ghost to the left of the camera
    // passes as well.
    if (baseScript->lifes >= 1 && cam && x - cam->transform().position().x < startWhenDistance) started = true;
    return;
  }
  if (startedAttack) return;
  // A frame of 1/60 second sinks it 0.32 units and one of 1/30 second 0.64, the same speed either
  // way.
  transform().translate({0, -kSinkPerFrame * engine::Time::deltaTime() * 60.0f, 0});
  const engine::GameObject* player = LevelServices::heroObject();
  if (!player) return;
  if (transform().position().y < player->transform().position().y + 1.5f && LevelServices::hero().GetYVelocity() >= 0) {
    if (baseScript->lifes >= 1) startRoutine(Attack());
    startedAttack = true;
  }
}

engine::Routine EnemyGhost::Attack() {
  co_await engine::waitSeconds(kAttackWait);
  // Lives are checked again because the ghost may have been killed during the wait.
  if (!baseScript || baseScript->lifes < 1) co_return;
  if (LevelServices::nearCamera(transform().position().x)) LevelServices::sounds().PlayGhostSound();
  engine::TweenOptions o;
  o.time = kSweepTime;
  o.onComplete = "DisableEnemy";
  engine::Tween::moveToX(gameObject(), transform().position().x - kSweepDistance, o);
}

void EnemyGhost::DisableEnemy() {
  engine::destroy(gameObject());
}

}  // namespace game
