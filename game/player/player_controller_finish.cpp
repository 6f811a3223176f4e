// The hero's scripted moves: pipes into and out of the bonus area, the balloon ride, the clouds and
// the level finish.

#include "game/player/player_controller.h"

namespace game {

void PlayerController::EnterPipe() {}

void PlayerController::MoveToBonus() {}

void PlayerController::ExitBonus() {}

void PlayerController::ExitBonusBase(float, float) {}

void PlayerController::ExitBonusFinish() {}

void PlayerController::MoveToClouds() {}

void PlayerController::LevelFinish(float) {}

void PlayerController::MoveToCastle(float) {}

void PlayerController::FinishCastle() {}

void PlayerController::LevelFinished(bool) {}

engine::Routine PlayerController::CountDownCoins(bool, int) {
  co_return;
}

engine::Routine PlayerController::WaitForRealSeconds(float) {
  co_return;
}

void PlayerController::UpdateScoreTextAlpha(float) {}

}  // namespace game
