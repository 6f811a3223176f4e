/*
 * Settles once at the start whether the fish has a left limit, then destroys it when it is awake
 * and reaches that limit.
 */
#include "game/enemies/enemy_fish.h"

#include "engine/core/engine.h"
#include "engine/tmx/tmx_map.h"
#include "game/core/game_manager.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void EnemyFish::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyFish::start() {
  // With a bonus position of 100, a fish starting at 110 goes at 104, while one starting at 104 is
  // never bounded.
  bounded_ = LevelServices::map().hasHiddenBonusArea() &&
             transform().position().x > GameManager::Instance().bonusMapPosition + 4;
}

void EnemyFish::update() {
  if (!bounded_ || !baseScript || !baseScript->Started()) return;
  if (transform().position().x <= GameManager::Instance().bonusMapPosition + 4) engine::destroy(gameObject());
}

}  // namespace game
