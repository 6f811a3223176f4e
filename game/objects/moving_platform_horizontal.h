#pragma once
// A platform that shuttles between its start and `distance` tiles to the right of it, at a speed
// between 6 and 8 chosen when the level starts.

#include "game/core/map_faces.h"
#include "game/objects/moving_platform_base.h"

namespace game {

class MovingPlatformHorizontal : public MovingPlatformBase, public MapShuttleFace {
 public:
  int distance = 10;  // tiles to the right of the start; set by the level builder
  void setMapDistance(int d) override { distance = d; }
  float initX = 0;
  float maxX = 0;
  float HorizontalVelocity = 0;

  void Init() override;
  void StartMovement() override;
  void platformUpdate() override;
};

}  // namespace game
