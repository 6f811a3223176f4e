#include "game/enemies/enemy_stone.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/level_services.h"

namespace game {

void EnemyStone::onCreated() {
  if (LevelServices::nearCamera(transform().position().x)) LevelServices::sounds().PlayEnemyStoneSound();
  if (auto* rigid = getComponent<engine::Rigidbody2D>()) rigid->setVelocity({0, -kFallSpeed});
}

void EnemyStone::fixedUpdate() {
  // The stone has no enemy base that would ever wake up below the view, so it leaves by itself.
  if (transform().position().y <= kLeaveBelowY) engine::destroy(gameObject());
}

}  // namespace game
