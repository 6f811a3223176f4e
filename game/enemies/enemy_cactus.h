#pragma once
// A cactus that rises out of the ground by `moveYDistance`, waits, and sinks back, for ever; it
// never rises while the player stands within 3 units of it horizontally.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class EnemyControllerBase;

class EnemyCactus : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float moveYDistance = 5;
  float moveTime = 1.5f;
  float moveDelay = 3;
  float initY = 0;
  float moveToY = 0;
  engine::Ref<EnemyControllerBase> baseScript;
  bool firstStart = false;

  static constexpr float kPlayerTooNear = 3;
  static constexpr const char* kTweenName = "cactusMove";

  void onCreated() override;
  void start() override;
  void update() override;

 private:
  engine::Routine startMovement();
  void moveBack();
};

}  // namespace game
