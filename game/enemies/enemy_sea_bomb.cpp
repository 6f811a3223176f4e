/*
 * Bobs a mine with two tweens that start each other on completion, so the motion needs nothing
 * more from update until the lives run out. Update then stops it by name, which works because both
 * tweens carry `kTweenName`.
 */
#include "game/enemies/enemy_sea_bomb.h"

#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemySeaBomb, engine::Component, BL_OP(EnemySeaBomb, moveUp), BL_OP(EnemySeaBomb, moveDown))

void EnemySeaBomb::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemySeaBomb::start() {
  initY = transform().position().y;
  // Starting at 2 with a `moveDistance` of 1, the mine moves between 2 and 3.
  moveTo = initY + moveDistance;
}

void EnemySeaBomb::update() {
  if (LevelServices::gamePaused() || !baseScript) return;
  if (!started && baseScript->Started()) {
    started = true;
    moveUp();
  }
  if (!stoped && baseScript->lifes <= 0) {
    // Set once and not cleared here, so the explosion sounds a single time.
    stoped = true;
    // Its own bob only: the death's frames or fade go on.
    engine::Tween::stopByName(gameObject(), kTweenName);
    LevelServices::sounds().PlayExplosionSound();
  }
}

void EnemySeaBomb::moveUp() {
  engine::TweenOptions o;
  o.name = kTweenName;
  // This delay comes before every rise, not just the first, as nothing here resets it.
  o.delay = delayInit;
  o.time = 1;
  o.onComplete = "moveDown";
  engine::Tween::moveToY(gameObject(), moveTo, o);
}

void EnemySeaBomb::moveDown() {
  engine::TweenOptions o;
  o.name = kTweenName;
  o.time = 1;
  o.onComplete = "moveUp";
  engine::Tween::moveToY(gameObject(), initY, o);
}

}  // namespace game
