/*
 * Forwards gameplay events to the music, HUD and background, looking each one up at the time of
 * the call so that no pointer is kept between calls. Score and coins still reach GameManager when
 * there is no HUD; background calls then have their own fallback, doing nothing without a main
 * camera or its GameBackground.
 */
#include "game/player/contact_calls.h"

#include "engine/render/camera.h"
#include "game/audio/game_music_manager.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/player/game_background.h"
#include "game/ui/game_menus_controller.h"

namespace game::contact_calls {

GameMusicManager* music() {
  return GameManager::Instance().MusicManager.get();
}

GameMenusController* menus() {
  return GameManager::Instance().gameMenusController.get();
}

// Just one branch may run: the HUD call does the adding itself, so updating GameManager as well
// would count the points twice.
void addScore(int points) {
  if (GameMenusController* m = menus()) {
    m->UpdateScoreText(points, false);
  } else {
    GameManager::Instance().score = SavedProgress::addScore(GameManager::Instance().score, points);
  }
}

void addCoins(int coins) {
  // The false asks for an addition, not a replacement of the balance.
  if (GameMenusController* m = menus()) {
    m->UpdateCoinsText(coins, false);
  } else {
    GameManager::Instance().coins = SavedProgress::addCoins(GameManager::Instance().coins, coins);
  }
}

namespace {

// The parallax background sits on the main camera's object; the bare level scene has none.
GameBackground* background() {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->getComponent<GameBackground>() : nullptr;
}

}  // namespace

void setBonusBackground(Enums::BonusLevelType type) {
  if (GameBackground* b = background()) b->setBonusBackground(type);
}

void resetBackground() {
  if (GameBackground* b = background()) b->resetBackground();
}

std::vector<engine::Sprite> backgroundSprites() {
  GameBackground* b = background();
  // An empty list can be handed to GameBackground::SetSprites, which then changes neither layer.
  return b ? b->GetSprites() : std::vector<engine::Sprite>{};
}

}  // namespace game::contact_calls
