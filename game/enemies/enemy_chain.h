#pragma once
// A chain of fire turning about its pivot once its enemy base has woken. Unless `StaticSpeed`, each
// chain picks its own direction and a speed of 50 to 79 degrees a second when it is made.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemyChain : public engine::Component {
 public:
  float rotateAngle = 1;     // degrees per second
  bool StaticSpeed = false;  // keep the template's speed and direction
  int direction = 1;         // 1 turns clockwise, -1 counter-clockwise
  engine::Ref<EnemyControllerBase> baseScript;

  void onCreated() override;
  void update() override;
};

}  // namespace game
