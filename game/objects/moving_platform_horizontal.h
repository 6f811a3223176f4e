#pragma once
// A platform that shuttles right by `distance` tiles and back. For now it carries its fields; the
// motion comes with the platforms' own work.

#include "game/objects/moving_platform_base.h"

namespace game {

class MovingPlatformHorizontal : public MovingPlatformBase {
 public:
  int distance = 10;  // tiles to the right of the start; set by the level builder
  float initX = 0;
  float maxX = 0;
  float HorizontalVelocity = 0;
};

}  // namespace game
