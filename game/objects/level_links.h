#pragma once
// How the level objects reach the player, the sound and the HUD: everything goes through
// GameManager::Instance(). Each function is safe when the thing it needs is missing (a bare level
// scene without a player or a music manager): it does nothing, or answers as for a small, living
// player who is not walking.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Collider2D;
}  // namespace engine

namespace game::links {

engine::GameObject* player();
engine::Rigidbody2D* playerBody();
// The player's body velocity ((0, 0) without a player).
engine::Vec2 playerVelocity();
bool playerIsDead();
// 1: small; 2 or more: grown.
int playerLifes();
bool playerWalkActivated();

// Effects the blocks, platforms and trampolines play.
enum class Sound {
  HitBlock,        // PlayHitBlockSound / PlayClip(hitBlockClip)
  DestroyBlock,    // PlayClip(destroyBlockClip)
  Coin,            // PlayClip(coinClip)
  MushroomAppear,  // PlayMushroomAppearSound / PlayClip(mushroomAppearClip)
  Baloon,          // PlayBaloonSound
  IceBlock,        // PlayIceBlockSound
  Trampoline1,     // PlayTrampoline1Sound
  Trampoline2,     // PlayTrampoline2Sound
};
void play(Sound sound);

// HUD credit (GameMenusController.UpdateScoreText / UpdateCoinsText).
void addScore(int points);
void addCoins(int coins);

// One line of the level's events for the report: `what` happened to `object`.
void event(const engine::GameObject& object, std::string_view what);

}  // namespace game::links

namespace game::links {

// Test seams: a listener that hears every effect the objects ask for, and (until the player's
// controller is in place) the player's state.
struct Seams {
  std::function<void(Sound)> onSound;
  std::function<bool()> isDead;
  std::function<int()> lifes;
  std::function<bool()> walkActivated;
  std::function<void(int)> onScore;
  std::function<void(int)> onCoins;
};
Seams& seams();

}  // namespace game::links
