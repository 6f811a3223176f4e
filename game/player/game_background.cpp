/*
 * Chooses the picture pair for the level and swaps it for a bonus area's pair and back. back1 and
 * back2 are the state the background tiles poll, so changing them is enough to change the view.
 * The normal pair is the return point, saved at creation and again on entering a bonus area.
 */
#include "game/player/game_background.h"

#include "engine/render/sprite_atlas.h"
#include "game/core/game_manager.h"

namespace game {

// The order of tests matters: level 20 is castle, not world1, and 90 is castle although 85 gives
// null. Testing level < 1 first keeps 0, also a multiple of 10, from counting as castle.
const GameBackground::Pair* GameBackground::setForLevel(int level) const {
  if (level < 1) return nullptr;
  if (level % 10 == 0) return &castle;
  if (level <= 20) return &world1;
  if (level <= 40) return &world2;
  if (level <= 60) return &world3;
  if (level <= 80) return &world4;
  return nullptr;  // above the last world the pictures stay as set on the object
}

void GameBackground::onCreated() {
  if (const Pair* set = setForLevel(GameManager::Instance().CurrentLevel)) {
    back1 = (*set)[0];
    back2 = (*set)[1];
  }
  // Saved even when no set matched, so resetBackground has a pair to return to from the start.
  normalBack1 = back1;
  normalBack2 = back2;
}

void GameBackground::setBonusBackground(Enums::BonusLevelType type) {
  // Must precede the swap below. It keeps whatever shows now, including pictures put there by
  // SetSprites, so call resetBackground before entering another bonus area.
  normalBack1 = back1;
  normalBack2 = back2;
  const Pair* set = nullptr;
  switch (type) {
    case Enums::BonusLevelType::Underground:
      set = &bonus1;
      break;
    case Enums::BonusLevelType::Clouds:
      set = &bonus2;
      break;
    case Enums::BonusLevelType::Water:
      set = &bonus3;
      break;
  }
  if (!set) return;
  back1 = (*set)[0];
  back2 = (*set)[1];
}

void GameBackground::resetBackground() {
  back1 = normalBack1;
  back2 = normalBack2;
}

std::vector<engine::Sprite> GameBackground::GetSprites() const {
  return {back1, back2};
}

void GameBackground::SetSprites(const std::vector<engine::Sprite>& backs) {
  if (backs.size() > 0) back1 = backs[0];
  if (backs.size() > 1) back2 = backs[1];
}

// Fills the sets only; back1 and back2 change when onCreated or setBonusBackground next copies
// from one.
void GameBackground::loadDefaultSprites() {
  auto atlas = engine::SpriteAtlas::load("Sprites/backgrounds.atlas");
  if (!atlas) return;
  auto pair = [&](const char* name) -> Pair {
    const std::string n(name);
    // "world1" takes world1_near for layer 1 and world1_far for layer 2.
    return {atlas->get(n + "_near"), atlas->get(n + "_far")};
  };
  world1 = pair("world1");
  world2 = pair("world2");
  world3 = pair("world3");
  world4 = pair("world4");
  castle = pair("castle");
  bonus1 = pair("underground");
  bonus2 = pair("clouds");
  bonus3 = pair("water");
}

}  // namespace game
