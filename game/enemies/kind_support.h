#pragma once
// Small shared look-ups of the enemy kinds, hazards and bosses: the view's half-height, the "near the
// camera" test and the paused game.

#include "engine/audio/audio_clip.h"

namespace engine {
class GameObject;
}

namespace game::kinds {

// Half the height of the main camera's view (its orthographic size): the visible band is [-h, +h].
float cameraHalfHeight();
// |camera.x - x| < 0.55 x the view's width (GameManager::cameraWidth): close enough to be heard.
bool nearCamera(float x);
// The game is paused (time scale 0): per-frame logic of the kinds does nothing then.
bool gamePaused();
// Plays a clip of the kinds' own through the level's music manager; nothing when the scene has none.
void playClip(const engine::AudioClipRef& clip);
// The music manager's effects the kinds, hazards and bosses play.
enum class Effect { EnemyStone, Explosion, FallingBlock, FlyingFish, Ghost, LevelClear };
void playEffect(Effect effect);

// The player as the kinds see it (all false or zero without a player).
engine::GameObject* player();
float playerYVelocity();
bool playerFlipped();      // facing right
bool playerExitedBonus();  // has come back up from the level's bonus area

// The level's flow as the bosses drive it.
void stopLevelTimer();
void playBossMusic();
void muteMusic();
void hideMainGui();
void levelFinished(bool gameComplete, int alsoUnlock = 0);

}  // namespace game::kinds
