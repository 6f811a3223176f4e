/*
 * Raises and lowers the object with tweens in a loop: update queues startMovement once the base is
 * awake, the end of its tween calls moveBack, and the end of that one calls startMovement again.
 * With the defaults and no player near, a cycle takes 3 + 1.5 + 3 + 1.5 = 9 seconds.
 */
#include "game/enemies/enemy_cactus.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyCactus, engine::Component, BL_OP(EnemyCactus, startMovement), BL_OP(EnemyCactus, moveBack))

void EnemyCactus::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyCactus::start() {
  initY = transform().position().y;
  moveToY = initY + moveYDistance;
}

void EnemyCactus::update() {
  if (LevelServices::gamePaused() || firstStart || !baseScript || !baseScript->Started()) return;
  firstStart = true;
  // Cacti woken together do not rise in step.
  invoke("startMovement", (engine::Random::value() + 0.01f) * 0.5f);
}

engine::Routine EnemyCactus::startMovement() {
  for (;;) {
    co_await engine::waitSeconds(moveDelay);
    const engine::GameObject* player = LevelServices::heroObject();
    // Too close, at exactly 3 units as well: another full moveDelay passes before the next look.
    // The way down has no such check.
    if (player && std::fabs(player->transform().position().x - transform().position().x) <= kPlayerTooNear) continue;
    engine::TweenOptions o;
    o.name = kTweenName;
    o.time = moveTime;
    o.onComplete = "moveBack";
    engine::Tween::moveToY(gameObject(), moveToY, o);
    co_return;
  }
}

void EnemyCactus::moveBack() {
  engine::TweenOptions o;
  o.name = kTweenName;
  o.delay = moveDelay;
  o.time = moveTime;
  o.onComplete = "startMovement";
  engine::Tween::moveToY(gameObject(), initY, o);
}

}  // namespace game
