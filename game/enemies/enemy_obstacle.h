#pragma once
// A turn-around marker that switches its own object off while it overlaps another "EnemyObstacle"
// (the meeting ends of two adjacent ground pieces), so enemies walk across the seam.

#include "engine/core/component.h"

namespace game {

class EnemyObstacle : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;
};

}  // namespace game
