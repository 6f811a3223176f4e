#pragma once
// A lava fireball: from below the screen it leaps up to three quarters of the view's height and falls
// back, for ever, resting `delay` seconds at the bottom. It waits for its enemy base to wake.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class EnemyControllerBase;

class EnemyFireball : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float delay = 2;  // rest at the bottom between leaps
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  float initY = 0;
  float moveTo = 0;
  engine::Ref<engine::SpriteRenderer> render;
  float delayInit = 0;

  void onCreated() override;
  void start() override;
  void update() override;

  void moveUp();
  void moveDown();
};

}  // namespace game
