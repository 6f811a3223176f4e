/*
 * Runs each leap as a chain in which every step names the next by string: update calls moveUp,
 * whose tween ends in moveDown, whose tween ends in reset, which schedules enableAttack. Those
 * names must match the operations registered below. A new leap needs both `started` to be false
 * and `canAttack` to be true.
 */
#include "game/enemies/enemy_flying_fish.h"

#include <cmath>

#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyFlyingFish, engine::Component, BL_OP(EnemyFlyingFish, moveUp), BL_OP(EnemyFlyingFish, moveDown),
              BL_OP(EnemyFlyingFish, reset), BL_OP(EnemyFlyingFish, enableAttack))

void EnemyFlyingFish::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyFlyingFish::start() {
  moveTo = 0.75f * LevelServices::cameraHalfHeight();
  initY = transform().position().y;
}

void EnemyFlyingFish::update() {
  // It does not wait for its base to wake: the leap is its own.
  if (LevelServices::gamePaused() || started || !canAttack) return;
  const engine::GameObject* player = LevelServices::heroObject();
  if (!player) return;
  if (std::fabs(transform().position().x - player->transform().position().x) > kAttackDistance) return;
  canAttack = false;
  started = true;
  moveUp();
}

void EnemyFlyingFish::moveUp() {
  LevelServices::sounds().PlayFlyingFishSound();
  engine::TweenOptions o;
  // The time grows with the height, so the pace is the same from any depth: from -4 up to 6 at 2
  // seconds a unit takes 20 seconds.
  o.time = std::fabs(moveTo - initY) * moveSpeedUp;
  o.onComplete = "moveDown";
  engine::Tween::moveToY(gameObject(), moveTo, o);
}

void EnemyFlyingFish::moveDown() {
  engine::TweenOptions o;
  o.delay = delayGoDown;
  o.time = std::fabs(moveTo - initY) * moveSpeedDown;
  o.onComplete = "reset";
  engine::Tween::moveToY(gameObject(), initY, o);
}

void EnemyFlyingFish::reset() {
  started = false;
  // `started` is already false by now, so `canAttack` alone holds back the next leap until the
  // cooldown ends.
  invoke("enableAttack", kCooldown);
}

void EnemyFlyingFish::enableAttack() {
  canAttack = true;
}

}  // namespace game
