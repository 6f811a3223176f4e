#pragma once
// A platform that shuttles between its start height and the fixed height 7, at a speed between 6
// and 8 chosen when the level starts. A player on it sinks with it when it turns down.

#include "game/objects/moving_platform_base.h"

namespace game {

class MovingPlatformVertical : public MovingPlatformBase {
 public:
  float VerticalVelocity = 0;
  float initY = 0;

  // The fixed height the shuttle turns at; it shuttles between it and its start height.
  static constexpr float kTurnHeight = 7;

  void Init() override;
  void StartMovement() override;
  void platformUpdate() override;
};

}  // namespace game
