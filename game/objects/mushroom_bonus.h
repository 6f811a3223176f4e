#pragma once
// The growth mushroom a block releases: it rises out of the block, then walks, turns back at walls
// (seen by its side trigger, `Mushroom_Trigger`), is thrown up when the block under it is bumped,
// and goes when it is squeezed to a standstill or falls out of the level.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class MushroomBonus : public engine::Component {
 public:
  engine::Ref<engine::GameObject> child;  // the side trigger object
  float velocity = 5;                     // horizontal speed
  engine::Ref<engine::BoxCollider2D> coll;
  engine::Ref<engine::BoxCollider2D> collider2;  // the child's box collider
  engine::Ref<engine::Rigidbody2D> rigid;
  bool goRight = true;
  bool started = false;

  void onCreated() override;
  void start() override;
  void update() override;
  void Activate();
  void ActivateInvoke();
  // From the side trigger when one of its contacts begins.
  void TriggerEnter2D(engine::Collider2D& other);
  BL_OPERATIONS_DECLARE();
};

// The mushroom's side trigger: as wide as the mushroom and 0.8 of its height, so it meets walls but
// not the floor. When it goes (the player took the mushroom), the mushroom goes too.
class Mushroom_Trigger : public engine::Component {
 public:
  engine::Ref<MushroomBonus> parent;
  engine::Ref<engine::BoxCollider2D> coll;

  void onCreated() override;
  void onTriggerEnter(engine::Collider2D& other) override;
  void onDestroy() override;
};

}  // namespace game
