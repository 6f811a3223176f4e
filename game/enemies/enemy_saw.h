#pragma once
// A spinning saw blade: it turns about z for ever and hurts the player through its enemy base.

#include "engine/core/component.h"

namespace game {

class EnemySaw : public engine::Component {
 public:
  // Degrees per frame at 60 frames a second (the turn follows the frame time, so slower devices
  // see the same speed).
  float rotateAngle = 1;

  void update() override;
};

}  // namespace game
