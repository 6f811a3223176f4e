// What the hero's body touches, power-ups, hits, star power and death.

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/player/player_controller.h"

namespace game {

void PlayerController::TriggerEnter2D(engine::Collider2D&) {}

void PlayerController::TriggerExit2D(engine::Collider2D&) {}

void PlayerController::JumpEnemy() {}

void PlayerController::IncreaseLife() {}

void PlayerController::IncreaseLifeTo(int) {}

void PlayerController::DecreaseLife() {}

engine::Routine PlayerController::Die(bool) {
  isDead = true;
  lifes = 0;
  walkActivated = false;
  co_return;
}

engine::Routine PlayerController::GrowAnimation(bool, bool) {
  co_return;
}

void PlayerController::StartProtectedAnimation(int) {}

void PlayerController::StartProtectedByStar(int) {}

void PlayerController::DisableProtectedByStar() {}

bool PlayerController::isOverOtherObject(engine::GameObject&) const {
  return false;
}

}  // namespace game
