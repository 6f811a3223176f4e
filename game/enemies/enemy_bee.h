#pragma once
// A bee (or a hovering bird): it bobs up and down by `moveDistance` while its enemy base flies it
// along. Death stops the bobbing once, leaving the death's own fade alone.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemyBee : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float delay = 3;  // seconds of one up or down move
  float moveDistance = 1;
  float moveTo = 0;
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  float initY = 0;

  static constexpr const char* kTweenName = "beeMove";

  void onCreated() override;
  void start() override;
  void update() override;

  void moveUp();
  void moveDown();

 private:
  bool stopped_ = false;
};

}  // namespace game
