#include "game/objects/level_links.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/game_manager.h"

namespace game::links {

Seams& seams() {
  static Seams s;
  return s;
}

engine::GameObject* player() {
  return GameManager::Instance().player.get();
}

engine::Rigidbody2D* playerBody() {
  engine::GameObject* p = player();
  return p ? p->getComponent<engine::Rigidbody2D>() : nullptr;
}

engine::Vec2 playerVelocity() {
  engine::Rigidbody2D* b = playerBody();
  return b ? b->velocity() : engine::Vec2{};
}

bool playerIsDead() {
  return seams().isDead ? seams().isDead() : false;
}

int playerLifes() {
  return seams().lifes ? seams().lifes() : 1;
}

bool playerWalkActivated() {
  return seams().walkActivated ? seams().walkActivated() : false;
}

void play(Sound sound) {
  if (seams().onSound) seams().onSound(sound);
}

void addScore(int points) {
  if (seams().onScore) seams().onScore(points);
}

void addCoins(int coins) {
  if (seams().onCoins) seams().onCoins(coins);
}

void event(const engine::GameObject& /*object*/, std::string_view /*what*/) {}

}  // namespace game::links
