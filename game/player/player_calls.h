#pragma once
// The hero's calls into the level's HUD, music and camera, in one place. Each does nothing when the
// scene has no such component (the bare level scene of tools and tests).

#include <vector>

#include "engine/render/sprite.h"

namespace engine {
class GameObject;
}

namespace game::player_calls {

void playJumpNormalSound();
void playJumpWaterSound();
void playRunningTimeSound();
void playShotSound();
void showHurryUpText();
// The HUD's time label.
void updateTimeText(int time);
void updateCoinsText(int coins, bool replace);
void updateScoreText(int score, bool replace);
// The camera follows `target` (nothing: it stops following).
void setCameraFollows(engine::GameObject* target);
// Puts the pad and the A and B buttons into the HUD's controls group (once).
void attachOnScreenControls();
void setBackgroundSprites(const std::vector<engine::Sprite>& sprites);

}  // namespace game::player_calls
