#include "game/core/game_manager.h"

namespace game {

GameManager* GameManager::instance = nullptr;

GameManager::GameManager() {
  CurrentLevel = 1;
  canSlideWorlds = true;
  firstStart = true;
}

GameManager& GameManager::Instance() {
  // No lock: only the main thread ever gets here.
  if (!instance) instance = new GameManager();
  return *instance;
}

void GameManager::resetInstanceForTests() {
  delete instance;
  instance = nullptr;
}

void GameManager::Reset() {
  gameStarted = false;
  mapBoundsMin = 0;
  score = 0;
  checkpointReached = false;
}

}  // namespace game
