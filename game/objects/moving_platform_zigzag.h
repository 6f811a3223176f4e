#pragma once
// A platform that climbs in four diagonal legs between the two ends of its track (`distance` apart,
// centred on where it was placed), turns down, descends in four legs and turns up again just below
// its start height.

#include "game/objects/moving_platform_base.h"

namespace game {

class MovingPlatformZigZag : public MovingPlatformBase {
 public:
  float distance = 4;
  float initX = 0;  // the left end of the track
  float initY = 0;
  int direction = 0;  // the leg under way, 0..7

  static constexpr float kSpeed = 6;  // along each axis

  void Init() override;
  void StartMovement() override;
  void platformUpdate() override;
};

}  // namespace game
