#include "game/enemies/enemy_trigger_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void EnemyTriggerController::onCreated() {
  collider = getComponent<engine::BoxCollider2D>();
  if (!enemy && transform().parent()) enemy = &transform().parent()->gameObject();
  engine::GameObject* root = enemy.get();
  if (!collider || !root) return;
  if (auto* body = root->getComponent<engine::BoxCollider2D>()) {
    collider->setSize(body->size());
    collider->setOffset(body->offset());
  }
}

EnemyControllerBase* EnemyTriggerController::base() const {
  engine::GameObject* root = enemy.get();
  if (!root) return nullptr;
  // Asked at every step of every overlap: remember the answer while that component lives on.
  if (EnemyControllerBase* b = base_.get(); b && baseOf_.get() == root && !b->engineState().removed) return b;
  EnemyControllerBase* b = root->getComponent<EnemyControllerBase>();
  base_ = b;
  baseOf_ = root;
  return b;
}

void EnemyTriggerController::onTriggerEnter(engine::Collider2D& other) {
  if (EnemyControllerBase* e = base()) {
    e->TriggerEnter2D(other);
    // The enter may have removed or switched off the enemy.
    if ((e = base()) != nullptr) e->TriggerStay2D(other);
  }
}

void EnemyTriggerController::onTriggerStay(engine::Collider2D& other) {
  if (EnemyControllerBase* e = base()) e->TriggerStay2D(other);
}

}  // namespace game
