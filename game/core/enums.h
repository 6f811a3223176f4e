#pragma once
// Enumerations shared across the game. The numeric values are fixed: maps, saved data and the
// interface refer to them.

#include <cstdint>

namespace game {

struct Enums {
  // What a bonus block (or a brick holding a bonus) releases.
  enum class BonusType : int32_t { Coin = 0, Diamond = 1, Star = 2, Mushroom = 3, Baloon = 4 };
  // The kind of a level's hidden bonus area.
  enum class BonusLevelType : int32_t { Underground = 0, Water = 1, Clouds = 2 };
  // The moment at which an interstitial advert is asked for.
  enum class AdLocation : int32_t { GameStart = 0, GameOver = 1, LevelComplete = 2, Pause = 3 };
};

const char* toString(Enums::BonusType t);
const char* toString(Enums::BonusLevelType t);
const char* toString(Enums::AdLocation t);

}  // namespace game
