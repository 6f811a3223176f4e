#include "game/enemies/enemy_events.h"

#include "engine/core/game_object.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void enemyAwardPoints(int points) {
  GameManager::Instance().score += points;
}

void enemyPlaySound(EnemySound) {}

void enemyEvent(std::string_view, const EnemyControllerBase&) {}

bool enemyBulletIsActive(engine::GameObject&) {
  return true;
}

void enemyDisableBullet(engine::GameObject& bullet) {
  bullet.setActive(false);
}

}  // namespace game
