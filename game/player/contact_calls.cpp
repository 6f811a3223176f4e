#include "game/player/contact_calls.h"

#include "engine/render/camera.h"
#include "game/audio/game_music_manager.h"
#include "game/core/game_manager.h"
#include "game/player/game_background.h"
#include "game/ui/game_menus_controller.h"

namespace game::contact_calls {

GameMusicManager* music() {
  return GameManager::Instance().MusicManager.get();
}

GameMenusController* menus() {
  return GameManager::Instance().gameMenusController.get();
}

void addScore(int points) {
  if (GameMenusController* m = menus()) {
    m->UpdateScoreText(points, false);
  } else {
    GameManager::Instance().score += points;
  }
}

void addCoins(int coins) {
  if (GameMenusController* m = menus()) {
    m->UpdateCoinsText(coins, false);
  } else {
    GameManager::Instance().coins += coins;
  }
}

// The parallax background is wired in here when the camera carries one.
void setBonusBackground(Enums::BonusLevelType) {}
void resetBackground() {}
std::vector<engine::Sprite> backgroundSprites() {
  return {};
}

}  // namespace game::contact_calls
