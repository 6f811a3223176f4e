#include "game/enemies/enemy_bee.h"

#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyBee, engine::Component, BL_OP(EnemyBee, moveUp), BL_OP(EnemyBee, moveDown))

void EnemyBee::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyBee::start() {
  initY = transform().position().y;
  moveTo = initY + moveDistance;
}

void EnemyBee::update() {
  if (LevelServices::gamePaused() || !baseScript) return;
  if (!started && baseScript->Started()) {
    started = true;
    moveUp();
  }
  // Only the bob stops, and only once: stopping every tween each frame would also stop the fade-out
  // of the death and leave the corpse in the air for ever.
  if (started && !stopped_ && baseScript->lifes <= 0) {
    stopped_ = true;
    engine::Tween::stopByName(gameObject(), kTweenName);
  }
}

void EnemyBee::moveUp() {
  engine::TweenOptions o;
  o.time = delay;
  o.name = kTweenName;
  o.onComplete = "moveDown";
  engine::Tween::moveToY(gameObject(), moveTo, o);
}

void EnemyBee::moveDown() {
  engine::TweenOptions o;
  o.time = delay;
  o.name = kTweenName;
  o.onComplete = "moveUp";
  engine::Tween::moveToY(gameObject(), initY, o);
}

}  // namespace game
