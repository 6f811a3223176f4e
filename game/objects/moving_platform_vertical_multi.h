#pragma once
// The descending column: members fall at a steady speed once the camera comes within one camera
// width of the column; a member that falls out of the bottom of the level comes back `spacing`
// above the highest member, so the column runs for ever.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/objects/moving_platform_base.h"

namespace game {

class MovingPlatformVerticalMultiMain : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;               // the object tagged "Player"
  std::vector<engine::Ref<engine::GameObject>> smalls;  // the column's members
  bool started = false;
  engine::Ref<engine::GameObject> last;  // the member placed highest so far

  void start() override;
  void update() override;
};

class MovingPlatformVerticalMultiSub : public MovingPlatformBase {
 public:
  engine::Ref<engine::GameObject> mainPar;  // the column's root object
  engine::Ref<MovingPlatformVerticalMultiMain> main;
  int index = 0;
  float spacing = 7.8f;

  static constexpr float kTop = 14;
  static constexpr float kFallSpeed = 6;

  void Init() override;
  void platformUpdate() override;
  void startGoDown();
};

}  // namespace game
