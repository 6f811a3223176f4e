#include "game/objects/physics_collider_object.h"

namespace game {

bool PhysicsColliderObject::setEnemyObstaclesPositions() {
  return true;
}

}  // namespace game
