#include "game/level/map_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "game/objects/physics_collider_object.h"

namespace game {

bool sizeMapCollider(engine::GameObject& obj, float w, float h) {
  auto* box = obj.getComponent<engine::BoxCollider2D>();
  if (!box) return false;
  box->setSize({w, h});
  box->setOffset({w / 2, -h / 2});
  return true;
}

bool placeGroundEnds(engine::GameObject& obj) {
  auto* p = obj.getComponent<PhysicsColliderObject>();
  return p && p->setEnemyObstaclesPositions();
}

}  // namespace game
