#pragma once
// What bonus blocks and bricks release, each animated by its own component: the coin that pops out
// and is counted at once, the diamond that rises and bobs, the flower that rises, the balloon that
// comes down to be caught, and the swimming hero's air bubble. (The mushroom has its own file; the
// star has no component.) Picking them up is the player's contact handling.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider2D;
}

namespace game {

class Coin_Bonus_Block : public engine::Component {
 public:
  void start() override;
  void Destroy();
  BL_OPERATIONS_DECLARE();
};

class Diamond_Bonus_Block : public engine::Component {
 public:
  void start() override;
  void Animate();
  BL_OPERATIONS_DECLARE();
};

class Flower_Bonus_Block : public engine::Component {
 public:
  void start() override;
};

class Baloon_Bonus_Block : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider2D> collider;  // enabled once the balloon has arrived

  void onCreated() override;
  // Comes down (or up) to 6 above `y`, the releasing block's height, in 2 s; then it can be caught.
  void start(float y);
  void activateBaloon();
  BL_OPERATIONS_DECLARE();
  using engine::Component::start;
};

// The air bubble let go at each swim stroke: it rises 10 units a second to y 15 and goes there.
class SwimBubble : public engine::Component {
 public:
  static constexpr float kTop = 15;
  void start() override;
  void Destroy();
  BL_OPERATIONS_DECLARE();
};

}  // namespace game
