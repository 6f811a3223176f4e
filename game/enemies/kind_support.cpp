/*
 * Lets the enemy kinds ask about the player, the camera and the pause, and drive sounds and the
 * level's flow, without handling the managers themselves. Nothing is cached here: the managers are
 * looked up at every call, so one that comes or goes in between is noticed. Without the manager in
 * question, actions do nothing and questions answer false, zero or null, except that
 * levelFinished() can still save an unlock.
 */
#include "game/enemies/kind_support.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/audio/game_music_manager.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/level/main_camera.h"
#include "game/player/player_controller.h"
#include "game/ui/game_menus_controller.h"

namespace game::kinds {
namespace {

GameMusicManager* music() {
  return GameManager::Instance().MusicManager.get();
}
PlayerController* hero() {
  return GameManager::Instance().playerController.get();
}

}  // namespace

float cameraHalfHeight() {
  return mainCameraOrthographicSize();
}

bool nearCamera(float x) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  // Half the view's width plus a tenth of that half: with a width of 20 the limit is 11, so
  // something 10.5 away counts and something 12 away does not.
  return std::fabs(cam->transform().position().x - x) < 0.55f * GameManager::Instance().cameraWidth;
}

bool gamePaused() {
  return engine::Time::timeScale() == 0;
}

void playClip(const engine::AudioClipRef& clip) {
  if (GameMusicManager* m = music(); m && clip) m->PlayClip(clip);
}

void playEffect(Effect effect) {
  GameMusicManager* m = music();
  if (!m) return;
  // There is no default case: a new Effect without its own case here would play nothing.
  switch (effect) {
    case Effect::EnemyStone:
      m->PlayClip(m->enemyStoneClip);
      break;
    case Effect::Explosion:
      m->PlayClip(m->explosionClip);
      break;
    case Effect::FallingBlock:
      m->PlayClip(m->fallingBlockClip);
      break;
    case Effect::FlyingFish:
      m->PlayClip(m->flyingFishClip);
      break;
    case Effect::Ghost:
      m->PlayClip(m->ghostClip);
      break;
    case Effect::LevelClear:
      m->PlayClip(m->levelClearClip);
      break;
  }
}

engine::GameObject* player() {
  return GameManager::Instance().player.get();
}

float playerYVelocity() {
  // player and playerController are separate references, so a player without its controller still
  // reports its body's speed.
  if (PlayerController* p = hero()) return p->GetYVelocity();
  engine::GameObject* obj = player();
  auto* rigid = obj ? obj->getComponent<engine::Rigidbody2D>() : nullptr;
  return rigid ? rigid->velocity().y : 0;
}

bool playerFlipped() {
  PlayerController* p = hero();
  return p && p->isFlipped();
}

bool playerExitedBonus() {
  PlayerController* p = hero();
  return p && p->exitedBonus;
}

void stopLevelTimer() {
  if (PlayerController* p = hero()) p->StopTimer();
}

void playBossMusic() {
  if (GameMusicManager* m = music()) m->PlayBossMusic();
}

void muteMusic() {
  if (GameMusicManager* m = music()) m->MuteMusic(true);
}

void hideMainGui() {
  if (GameMenusController* g = GameManager::Instance().gameMenusController.get()) g->HideMainGUI();
}

void levelFinished(bool gameComplete, int alsoUnlock) {
  if (PlayerController* p = hero()) {
    p->LevelFinishedUnlocking(gameComplete, alsoUnlock);
  } else if (alsoUnlock > 0) {
    // gameComplete is not used on this path; just the extra level is unlocked, and 0 stands for
    // none.
    SavedProgress::unlockLevel(alsoUnlock);
  }
}

}  // namespace game::kinds
