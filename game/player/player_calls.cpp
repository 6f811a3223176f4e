#include "game/player/player_calls.h"

#include "game/core/game_manager.h"

namespace game::player_calls {

// The level scene's HUD, music manager and camera follower are wired in here as they arrive.
void playJumpNormalSound() {}
void playJumpWaterSound() {}
void playRunningTimeSound() {}
void playShotSound() {}
void showHurryUpText() {}
void updateTimeText(int) {}
// Without a HUD the numbers still reach the level state, as the HUD would put them there.
void updateCoinsText(int coins, bool replace) {
  GameManager& gm = GameManager::Instance();
  gm.coins = replace ? coins : gm.coins + coins;
}
void updateScoreText(int score, bool replace) {
  GameManager& gm = GameManager::Instance();
  gm.score = replace ? score : gm.score + score;
}
void setCameraFollows(engine::GameObject*) {}
void setBackgroundSprites(const std::vector<engine::Sprite>&) {}

}  // namespace game::player_calls
