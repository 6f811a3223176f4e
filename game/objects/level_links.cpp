/*
 * Connects level objects to the player, music and menus held by GameManager. Queries ask the
 * PlayerController first, then the matching callback in seams, and finally fall back to a fixed
 * value. Sounds, score and coins go to the callback first and then also to the real receiver, if
 * there is one.
 */
#include "game/objects/level_links.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/audio/game_music_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/game_menus_controller.h"

namespace game::links {

// One shared set, created on the first call. It is returned by reference, so callbacks set through
// it apply to every later call here.
Seams& seams() {
  static Seams s;
  return s;
}

namespace {
PlayerController* controller() {
  return GameManager::Instance().playerController.get();
}
}  // namespace

engine::GameObject* player() {
  return GameManager::Instance().player.get();
}

engine::Rigidbody2D* playerBody() {
  engine::GameObject* p = player();
  return p ? p->getComponent<engine::Rigidbody2D>() : nullptr;
}

// Without a player or a body this reads as standing still.
engine::Vec2 playerVelocity() {
  engine::Rigidbody2D* b = playerBody();
  return b ? b->velocity() : engine::Vec2{};
}

bool playerIsDead() {
  if (PlayerController* pc = controller()) return pc->isDead;
  return seams().isDead ? seams().isDead() : false;
}

// With neither a controller nor a callback the answer is 1, the count of a small player.
int playerLifes() {
  if (PlayerController* pc = controller()) return pc->lifes;
  return seams().lifes ? seams().lifes() : 1;
}

bool playerWalkActivated() {
  if (PlayerController* pc = controller()) return pc->walkActivated;
  return seams().walkActivated ? seams().walkActivated() : false;
}

// The callback hears each sound even when there is no music manager. The switch has no default, so
// a new Sound value needs its own case to be heard.
void play(Sound sound) {
  if (seams().onSound) seams().onSound(sound);
  GameMusicManager* m = GameManager::Instance().MusicManager.get();
  if (!m) return;
  switch (sound) {
    case Sound::HitBlock:
      m->PlayHitBlockSound();
      break;
    case Sound::DestroyBlock:
      m->PlayClip(m->destroyBlockClip);
      break;
    case Sound::Coin:
      m->PlayClip(m->coinClip);
      break;
    case Sound::MushroomAppear:
      m->PlayMushroomAppearSound();
      break;
    case Sound::Baloon:
      m->PlayBaloonSound();
      break;
    case Sound::IceBlock:
      m->PlayIceBlockSound();
      break;
    case Sound::Trampoline1:
      m->PlayTrampoline1Sound();
      break;
    case Sound::Trampoline2:
      m->PlayTrampoline2Sound();
      break;
  }
}

void addScore(int points) {
  if (seams().onScore) seams().onScore(points);
  if (GameMenusController* hud = GameManager::Instance().gameMenusController.get()) {
    hud->UpdateScoreText(points, false);
  }
}

void addCoins(int coins) {
  if (seams().onCoins) seams().onCoins(coins);
  if (GameMenusController* hud = GameManager::Instance().gameMenusController.get()) {
    hud->UpdateCoinsText(coins, false);
  }
}

}  // namespace game::links
