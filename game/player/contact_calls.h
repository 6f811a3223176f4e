#pragma once
// The calls the hero's contacts, scripted moves and the enemies make into the level's HUD, music and
// background, in one place. Each does what the HUD would do to the level state, or nothing, when the
// scene has no such component (the bare level scene of tools and tests).

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "game/core/enums.h"

namespace game {

class GameMusicManager;
class GameMenusController;

namespace contact_calls {

GameMusicManager* music();
GameMenusController* menus();

// Adds to the level's score / coin balance and redraws the HUD label.
void addScore(int points);
void addCoins(int coins);

// The camera background's picture pair: the bonus area's pair, back to the level's, as a list.
void setBonusBackground(Enums::BonusLevelType type);
void resetBackground();
std::vector<engine::Sprite> backgroundSprites();

}  // namespace contact_calls
}  // namespace game
