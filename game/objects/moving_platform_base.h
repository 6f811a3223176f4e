#pragma once
// Base of the platforms that move by themselves. For now it carries the state fields; the motion, the
// start near the camera and carrying the player come with the platforms' own work.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class MovingPlatformBase : public engine::Component {
 public:
  bool collidesWithPlayer = false;
  engine::Ref<engine::GameObject> player;
  bool goUp = true;
  bool goRight = true;
  float lastXPos = 0;
  bool started = false;

  bool Started() const { return started; }
  void setStarted() { started = true; }
};

}  // namespace game
