/*
 * Fits a box collider to a map rectangle and asks a ground piece to place its end markers,
 * reporting a missing component as false for the caller to log.
 */
#include "game/level/map_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "game/core/map_faces.h"

namespace game {

bool sizeMapCollider(engine::GameObject& obj, float w, float h) {
  auto* box = obj.getComponent<engine::BoxCollider2D>();
  if (!box) return false;
  box->setSize({w, h});
  box->setOffset({w / 2, -h / 2});
  return true;
}

bool placeGroundEnds(engine::GameObject& obj) {
  auto* p = obj.getComponent<MapGroundFace>();
  return p && p->setEnemyObstaclesPositions();
}

}  // namespace game
