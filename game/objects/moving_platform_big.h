#pragma once
// The rotating wheel: four seats run clockwise round an octagon about the wheel's centre once the
// camera comes within one camera width; spokes are drawn from each seat to the centre.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/objects/moving_platform_base.h"

namespace engine {
class LineRenderer;
}

namespace game {

class Moving_Platform_Big : public MovingPlatformBase {
 public:
  engine::Ref<engine::GameObject> parent;  // the wheel's centre
  float y_init = 0;
  float x_init = 0;
  float distance = 6.25f;  // the octagon's radius
  float velocity = 7;
  int index = 0;      // seat 0..3
  int direction = 0;  // the leg under way, 0..7
  bool sta = false;   // rotating
  std::vector<float> velX;
  std::vector<float> velY;

  void Init() override;
  void StartMovement() override {}
  void platformUpdate() override;
  void StartRotation();
};

class PlatformQuad : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;
  std::vector<engine::Ref<engine::GameObject>> smalls;  // the seats
  bool started = false;

  void start() override;
  void update() override;
};

class PlatformQuadLine : public engine::Component {
 public:
  engine::Ref<engine::GameObject> platform;  // a seat
  engine::Ref<engine::GameObject> parent;    // the wheel's centre
  engine::Ref<engine::LineRenderer> line;

  void onCreated() override;
  void update() override;
};

}  // namespace game
