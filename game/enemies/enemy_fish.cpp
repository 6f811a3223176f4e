#include "game/enemies/enemy_fish.h"

#include "engine/core/engine.h"
#include "engine/tmx/tmx_map.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/level/map_loader.h"

namespace game {
namespace {

// The map being played has a hidden bonus area ("isHiddenBonus" locator), so that
// GameManager::bonusMapPosition belongs to this level.
bool levelHasBonusArea() {
  const MapLoader* loader = engine::findObjectOfType<MapLoader>(true);
  if (!loader || !loader->TiledMap) return false;
  const engine::tmx::ObjectLayer* layer = loader->TiledMap->GetObjectLayer("hidden_bonus_level");
  if (!layer) return false;
  for (const auto& o : layer->Objects) {
    if (o.GetPropertyAsString("1") == "isHiddenBonus") return true;
  }
  return false;
}

}  // namespace

void EnemyFish::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
}

void EnemyFish::start() {
  bounded_ = levelHasBonusArea() && transform().position().x > GameManager::Instance().bonusMapPosition + 4;
}

void EnemyFish::update() {
  if (!bounded_ || !baseScript || !baseScript->Started()) return;
  if (transform().position().x <= GameManager::Instance().bonusMapPosition + 4) engine::destroy(gameObject());
}

}  // namespace game
