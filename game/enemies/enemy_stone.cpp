#include "game/enemies/enemy_stone.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/enemies/kind_support.h"

namespace game {

void EnemyStone::onCreated() {
  if (kinds::nearCamera(transform().position().x)) kinds::playEffect(kinds::Effect::EnemyStone);
  if (auto* rigid = getComponent<engine::Rigidbody2D>()) rigid->setVelocity({0, -kFallSpeed});
}

void EnemyStone::fixedUpdate() {
  // The stone has no enemy base that would ever wake up below the view, so it leaves by itself.
  if (transform().position().y <= kLeaveBelowY) engine::destroy(gameObject());
}

}  // namespace game
