#pragma once
// A floating sea mine: it bobs up and down by `moveDistance`, once a second each way, and explodes
// (sound, and its base's death frames) when it dies.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemySeaBomb : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float moveDistance = 1;
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  float initY = 0;
  float moveTo = 0;
  float delayInit = 0;
  bool stoped = false;

  static constexpr const char* kTweenName = "seaBombMove";

  void onCreated() override;
  void start() override;
  void update() override;

  void moveUp();
  void moveDown();
};

}  // namespace game
