#pragma once
// A ghost: once the player is within `startWhenDistance` ahead of it, it sinks until it is just
// above the player's height while the player is not falling, then after half a second sweeps 62
// units to the left in 4 seconds and goes.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class EnemyControllerBase;

class EnemyGhost : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float startWhenDistance = 400;
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  bool startedAttack = false;

  // Units per frame at 60 frames a second; the step follows the frame time.
  static constexpr float kSinkPerFrame = 0.32f;
  static constexpr float kSweepDistance = 62;
  static constexpr float kSweepTime = 4;
  static constexpr float kAttackWait = 0.5f;

  void onCreated() override;
  void update() override;

 private:
  engine::Routine Attack();
  void DisableEnemy();
};

}  // namespace game
