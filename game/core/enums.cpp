/*
 * Gives the shared enums' values their enumerator names as text. Each overload returns a string
 * literal, so the pointer stays valid and must not be freed. The switches have no default, which
 * lets a compiler warn about an enumerator left out; a number cast from outside the enum ends at
 * "?".
 */
#include "game/core/enums.h"

namespace game {

const char* toString(Enums::BonusType t) {
  switch (t) {
    case Enums::BonusType::Coin:
      return "Coin";
    case Enums::BonusType::Diamond:
      return "Diamond";
    case Enums::BonusType::Star:
      return "Star";
    case Enums::BonusType::Mushroom:
      return "Mushroom";
    case Enums::BonusType::Baloon:
      return "Baloon";
  }
  return "?";
}

const char* toString(Enums::BonusLevelType t) {
  switch (t) {
    case Enums::BonusLevelType::Underground:
      return "Underground";
    case Enums::BonusLevelType::Water:
      return "Water";
    case Enums::BonusLevelType::Clouds:
      return "Clouds";
  }
  return "?";
}

const char* toString(Enums::AdLocation t) {
  switch (t) {
    case Enums::AdLocation::GameStart:
      return "GameStart";
    case Enums::AdLocation::GameOver:
      return "GameOver";
    case Enums::AdLocation::LevelComplete:
      return "LevelComplete";
    case Enums::AdLocation::Pause:
      return "Pause";
  }
  return "?";
}

}  // namespace game
