/*
 * Works out the world box of a ground piece from its collider and places the two enemy markers
 * half a unit outside and above its top corners.
 */
#include "game/objects/physics_collider_object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"

namespace game {

bool PhysicsColliderObject::setEnemyObstaclesPositions() {
  coll = getComponent<engine::BoxCollider2D>();
  if (!coll) {
    engine::Log::error("[level] " + gameObject().name() + ": PhysicsColliderObject needs a box collider");
    return false;
  }
  // The collider's world box; ground pieces are neither turned nor mirrored.
  const engine::Vec3 pos = transform().position();
  const engine::Vec3 scale = transform().lossyScale();
  const engine::Vec2 size{coll->size().x * scale.x, coll->size().y * scale.y};
  const engine::Vec2 centre{pos.x + coll->offset().x * scale.x, pos.y + coll->offset().y * scale.y};
  const float left = centre.x - size.x / 2;
  const float right = centre.x + size.x / 2;
  const float top = centre.y + size.y / 2;
  // With a box centred on (10, 2) and sized 4 x 1, the markers go to (7.5, 3) and (12.5, 3). An
  // unset marker is skipped, and the result is still true.
  if (engine::GameObject* l = leftEnemyObstacle.get()) l->transform().setPosition({left - 0.5f, top + 0.5f, pos.z});
  if (engine::GameObject* r = rightEnemyObstacle.get()) r->transform().setPosition({right + 0.5f, top + 0.5f, pos.z});
  return true;
}

}  // namespace game
