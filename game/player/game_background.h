#pragma once
// The level's background pictures (on the main camera's object): a pair per world, for castle
// levels and per bonus area, and which pair the two layers show now.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "game/core/enums.h"
#include "game/core/level_services.h"

namespace game {

class GameBackground : public engine::Component, public LevelBackground {
 public:
  using Pair = std::array<engine::Sprite, 2>;  // element 0 for layer 1, element 1 for layer 2
  Pair world1, world2, world3, world4;         // levels 1-20, 21-40, 41-60, 61-80
  Pair castle;                                 // levels 10, 20, 30, ...
  Pair bonus1, bonus2, bonus3;                 // underground, clouds, water
  engine::Sprite back1, back2;                 // shown now
  engine::Sprite normalBack1, normalBack2;     // the level's own pair, kept while a bonus pair shows

  void onCreated() override;

  // Keeps the current pair as the normal one, then shows the bonus area's pair.
  void setBonusBackground(Enums::BonusLevelType type) override;
  void resetBackground() override;
  std::vector<engine::Sprite> GetSprites() const override;
  // Element 0 to layer 1, element 1 to layer 2; fewer elements change fewer layers.
  void SetSprites(const std::vector<engine::Sprite>& backs) override;

  // The set of a level number (castle on multiples of 10), or null above the last world.
  const Pair* setForLevel(int level) const;
  // Fills every set from the game's background pictures (Sprites/backgrounds.atlas).
  void loadDefaultSprites();
};

}  // namespace game
