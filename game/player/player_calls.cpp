/*
 * Passes the player's requests to the sound, HUD, camera and background components, found afresh
 * on every call. A request whose component is absent is dropped, except that coins and score are
 * then written straight to GameManager.
 */
#include "game/player/player_calls.h"

#include "engine/render/camera.h"
#include "game/audio/game_music_manager.h"
#include "game/controls/on_screen_controls.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/player/camera_follow_player.h"
#include "game/player/game_background.h"
#include "game/ui/game_menus_controller.h"

namespace game::player_calls {

namespace {
GameMusicManager* music() {
  return GameManager::Instance().MusicManager.get();
}
GameMenusController* hud() {
  return GameManager::Instance().gameMenusController.get();
}
}  // namespace

void playJumpNormalSound() {
  if (GameMusicManager* m = music()) m->PlayJumpNormalSound();
}
void playJumpWaterSound() {
  if (GameMusicManager* m = music()) m->PlayJumpWaterSound();
}
void playRunningTimeSound() {
  if (GameMusicManager* m = music()) m->PlayRunningTimeSound();
}
void playShotSound() {
  if (GameMusicManager* m = music()) m->PlayShotSound();
}
void showHurryUpText() {
  if (GameMenusController* h = hud()) h->ShowHurryUpText();
}
void updateTimeText(int time) {
  if (GameMenusController* h = hud()) h->UpdateTimeText(time);
}
// Without a HUD the numbers still reach the level state, as the HUD would put them there.
void updateCoinsText(int coins, bool replace) {
  // Returning here keeps the fallback from applying the same coins a second time. In the fallback,
  // 5 with replace set makes the balance 5; otherwise SavedProgress::addCoins works out the new
  // balance from the old one and 5.
  if (GameMenusController* h = hud()) return h->UpdateCoinsText(coins, replace);
  GameManager& gm = GameManager::Instance();
  gm.coins = replace ? coins : SavedProgress::addCoins(gm.coins, coins);
}
void updateScoreText(int score, bool replace) {
  if (GameMenusController* h = hud()) return h->UpdateScoreText(score, replace);
  GameManager& gm = GameManager::Instance();
  gm.score = replace ? score : SavedProgress::addScore(gm.score, score);
}
void attachOnScreenControls() {
  GameMenusController* h = hud();
  // ControlsGUI is dereferenced below, so the HUD alone is not enough.
  if (!h || !h->ControlsGUI) return;
  buildOnScreenControls(*h->ControlsGUI);
}

// A null target is allowed: CameraFollowPlayer::lateUpdate then returns early and the camera stays
// where it is. This does not touch followObject, which must also be on for the camera to move.
void setCameraFollows(engine::GameObject* target) {
  if (engine::Camera* cam = engine::Camera::main()) {
    if (auto* follow = cam->getComponent<CameraFollowPlayer>()) follow->followedObject = target;
  }
}
// Changes only the pictures showing now, not the saved normal pair, so a later resetBackground
// replaces them. An empty list changes nothing and a single sprite changes layer 1 alone.
void setBackgroundSprites(const std::vector<engine::Sprite>& sprites) {
  if (engine::Camera* cam = engine::Camera::main()) {
    if (auto* back = cam->getComponent<GameBackground>()) back->SetSprites(sprites);
  }
}

}  // namespace game::player_calls
