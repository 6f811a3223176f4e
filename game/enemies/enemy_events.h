#pragma once
// What the enemies tell the rest of the level: points through the HUD, sounds through the music
// manager, the report's events, and the player's projectiles they meet. One place, so the enemy code
// reads the same whichever classes stand behind it.

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class EnemyControllerBase;

enum class EnemySound { Dead, SlidingBounce };

// Adds the points to the level's score and redraws the HUD.
void enemyAwardPoints(int points);
void enemyPlaySound(EnemySound sound);
// A named event ("kill", "hit") for the level report, with the enemy's template and position.
void enemyEvent(std::string_view name, const EnemyControllerBase& enemy);
// A live player projectile (a "Bullet" without one, or a spent one, is ignored).
bool enemyBulletIsActive(engine::GameObject& bullet);
void enemyDisableBullet(engine::GameObject& bullet);

}  // namespace game
