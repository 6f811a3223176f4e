#pragma once
// A static piece of level ground. It puts the two enemy turn-around markers just beyond its top
// corners, so walking enemies turn at the ends instead of walking off.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/map_faces.h"

namespace engine {
class BoxCollider2D;
}

namespace game {

class PhysicsColliderObject : public engine::Component, public MapGroundFace {
 public:
  engine::Ref<engine::GameObject> leftEnemyObstacle;   // tagged "EnemyObstacle"
  engine::Ref<engine::GameObject> rightEnemyObstacle;  // tagged "EnemyObstacle"
  engine::Ref<engine::BoxCollider2D> coll;

  // With the collider's world box (position + offset, size w x h): the left marker goes to
  // (left edge - 0.5, top + 0.5), the right one to (right edge + 0.5, top + 0.5). Call it after the
  // collider has its final size. False (and an error line) without a box collider.
  bool setEnemyObstaclesPositions() override;
};

}  // namespace game
