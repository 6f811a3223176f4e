/*
 * Switches the object's active state by the tag of what enters or leaves its trigger; contacts
 * with other tags leave it as it is.
 */
#include "game/enemies/enemy_obstacle.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "game/core/tags.h"

namespace game {

void EnemyObstacle::onTriggerEnter(engine::Collider2D& other) {
  if (other.gameObject().compareTag(Tags::EnemyObstacle)) gameObject().setActive(false);
}

void EnemyObstacle::onTriggerExit(engine::Collider2D& other) {
  if (other.gameObject().compareTag(Tags::EnemyObstacle)) gameObject().setActive(true);
}

}  // namespace game
