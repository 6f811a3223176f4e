#pragma once
// On the enemy's "Trigger" child: forwards its trigger contacts to the enemy's EnemyControllerBase
// (a begin as TriggerEnter2D then TriggerStay2D, each later step of the overlap as TriggerStay2D).
// When created it copies the size and offset of the enemy root's box collider, so the trigger matches
// the body.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

class EnemyControllerBase;

class EnemyTriggerController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> enemy;  // the enemy's root object
  engine::BoxCollider2D* collider = nullptr;

  void onCreated() override;
  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerStay(engine::Collider2D& other) override;

 private:
  EnemyControllerBase* base() const;
  mutable engine::Ref<EnemyControllerBase> base_;  // base()'s last answer, for the root baseOf_
  mutable engine::Ref<engine::GameObject> baseOf_;
};

}  // namespace game
