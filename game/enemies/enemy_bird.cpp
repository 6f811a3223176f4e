/*
 * Steers the shared enemy base from outside: each physics step compares x with the x recorded in
 * start and reverses the walk outside the band.
 */
#include "game/enemies/enemy_bird.h"

#include "game/enemies/enemy_controller_base.h"

namespace game {

void EnemyBird::onCreated() {
  base_ = getComponent<EnemyControllerBase>();
}

void EnemyBird::start() {
  initX = transform().position().x;
}

void EnemyBird::fixedUpdate() {
  if (!base_ || base_->isDead()) return;  // a falling corpse keeps its hop
  const float x = transform().position().x;
  if (x < initX - static_cast<float>(changeDirectionAfterDistance) || x > initX) base_->Flip();
}

}  // namespace game
