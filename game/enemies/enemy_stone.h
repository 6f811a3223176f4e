#pragma once
// A stone dropped by a shooting enemy: it falls straight down at a fixed speed through everything
// and leaves the level below y = -14.

#include "engine/core/component.h"

namespace game {

class EnemyStone : public engine::Component {
 public:
  static constexpr float kFallSpeed = 15;
  static constexpr float kLeaveBelowY = -14;

  void onCreated() override;
  void fixedUpdate() override;
};

}  // namespace game
