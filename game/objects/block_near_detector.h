#pragma once
// One of the two side detectors of a revealed hidden block. A detector remembers the last collider
// that entered it; the enemy turn-around object of a side is on exactly when that side is open (its
// detector has met nothing, or what it met has gone) and the other side is not, so walking enemies
// turn back at the open side.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
}

namespace game {

class BlockNearDetector : public engine::Component {
 public:
  engine::Ref<engine::GameObject> enemyObstacle;  // tagged "EnemyObstacle"
  engine::Ref<BlockNearDetector> otherTrigger;    // the detector on the other side
  engine::Ref<engine::Collider2D> other;          // last collider that entered; kept when it leaves

  void onTriggerEnter(engine::Collider2D& collider) override;
  void update() override;
};

}  // namespace game
