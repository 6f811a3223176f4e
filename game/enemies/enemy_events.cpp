/*
 * Stateless helpers that pass what happens to an enemy on to the HUD, the level's sounds and the
 * level report, and that query or disable player shots for the enemy code.
 */
#include "game/enemies/enemy_events.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/contact_faces.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void enemyAwardPoints(int points) {
  LevelServices::hud().UpdateScoreText(points, false);
}

void enemyPlaySound(EnemySound sound) {
  LevelSounds& m = LevelServices::sounds();
  switch (sound) {
    case EnemySound::Dead:
      m.PlayEnemyDeadSound();
      break;
    case EnemySound::SlidingBounce:
      m.PlaySlidingEnemyBounceSound();
      break;
  }
}

void enemyEvent(std::string_view name, const EnemyControllerBase& enemy) {
  const engine::Vec3 p = enemy.transform().position();
  std::string kind = enemy.gameObject().templateName();
  // An object with no template name is reported under its own name, so the kind stays empty only
  // if both are.
  if (kind.empty()) kind = enemy.gameObject().name();
  LevelReport::record(name, {{"kind", kind}, {"x", p.x}, {"y", p.y}, {"lifes", enemy.lifes}});
}

bool enemyBulletIsActive(engine::GameObject& bullet) {
  const PlayerShot* b = bullet.getComponent<PlayerShot>();
  // An object without a PlayerShot gives false here, so callers can pass in whatever object they
  // touched.
  return b && b->shotIsActive();
}

void enemyDisableBullet(engine::GameObject& bullet) {
  if (PlayerShot* b = bullet.getComponent<PlayerShot>()) b->Disable();
}

}  // namespace game
