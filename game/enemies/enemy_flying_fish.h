#pragma once
// A fish that leaps out of the water at the player: when the player comes within 4 units
// horizontally it rises to three quarters of the view's height, hangs there `delayGoDown` seconds,
// falls back, and can leap again 2 seconds after it is back.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemyFlyingFish : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float delayGoDown = 3;
  float moveSpeedUp = 2;    // seconds per unit rising
  float moveSpeedDown = 1;  // seconds per unit falling
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  float initY = 0;
  float moveTo = 0;
  bool canAttack = true;

  static constexpr float kAttackDistance = 4;
  static constexpr float kCooldown = 2;

  void onCreated() override;
  void start() override;
  void update() override;

  void moveUp();
  void moveDown();
  void reset();
  void enableAttack();
};

}  // namespace game
