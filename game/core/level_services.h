#pragma once
// The services a level's pieces ask of each other, declared once: the sounds and the music, the HUD's
// labels and panels, the hero's state and the calls made on him, the camera's target and its
// background. The pieces (hero, enemies, objects) reach each other only through these interfaces, so
// none of them includes another's folder.
//
// Each interface's own bodies are the stand-in used when the level has no such piece (the bare level
// scene of tools and tests): they do nothing, or what the piece would have done to the level state,
// or answer as for a small, living hero who stands still. So a caller never checks for a missing one.
//
// The music manager, the HUD, the hero and the level builder register themselves as the level scene builds them (in
// their created hooks, the moment they also become GameManager's references); a registration counts
// only while its owner lives. The camera's follower and background are the main camera's own
// components and are found on it.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/core/enums.h"

namespace engine {
class AudioSource;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

// The level's music and sound effects (GameMusicManager).
class LevelSounds {
 public:
  virtual ~LevelSounds() = default;

  virtual void PlayClip(engine::AudioClipRef /*clip*/) {}
  // The piece of the current place (null when none).
  virtual engine::AudioClipRef GetAudioClip() const { return nullptr; }
  virtual void PlayMainClip() {}
  virtual void PlayMainMusic() {}
  virtual void PlayCastleMusic() {}
  // Plays `clip` as the place's piece (a checkpoint's).
  virtual void PlayAudioClip(engine::AudioClipRef /*clip*/) {}
  virtual void PlayCloudsMusic() {}
  virtual void PlayUndergroundMusic() {}
  virtual void PlayWaterMusic() {}
  virtual void PlayBossMusic() {}
  virtual void PlayStarMusic() {}
  virtual void MuteMusic(bool /*mute*/) {}
  // The source the music plays on (null without a music manager).
  virtual engine::AudioSource* musicSource() const { return nullptr; }
  virtual void PlayFlagDownSound() {}

  virtual void PlayCoinSound() {}
  virtual void PlayEnemyStompSound() {}
  virtual void PlayJumpNormalSound() {}
  virtual void PlayJumpWaterSound() {}
  virtual void PlayHitBlockSound() {}
  virtual void PlayBlockDestroySound() {}
  virtual void PlayMushroomAppearSound() {}
  virtual void PlayPlayerGrowupSound() {}
  virtual void PlayPlayerDecreaseSound() {}
  virtual void PlayShotSound() {}
  virtual void PlayEnemyDeadSound() {}
  virtual void PlayEnterPipeSound() {}
  virtual void PlayIceBlockSound() {}
  virtual void PlayRunningTimeSound() {}
  virtual void PlayTrampoline1Sound() {}
  virtual void PlayTrampoline2Sound() {}
  virtual void PlaySlidingEnemyBounceSound() {}
  virtual void PlayBaloonSound() {}
  virtual void PlayEnemyStoneSound() {}
  virtual void PlayExplosionSound() {}
  virtual void PlayFallingBlockSound() {}
  virtual void PlayFlyingFishSound() {}
  virtual void PlayGhostSound() {}
  virtual void PlayGameOverSound() {}
  virtual void PlayLevelClearSound() {}
  virtual void PlayHighscoreSound() {}
};

// The level's HUD (GameMenusController). Without one, score and coins still reach the level state,
// as the HUD would put them there.
class LevelHud {
 public:
  virtual ~LevelHud() = default;

  // Adds `value` to the level's score (or sets it, with `reset`) and redraws the label.
  virtual void UpdateScoreText(int value, bool reset);
  virtual void UpdateCoinsText(int value, bool reset);
  virtual void UpdateTimeText(int /*time*/) {}
  virtual void ShowHurryUpText() {}
  virtual void HideMainGUI() {}
  // The play HUD with the touch controls, as the intro's end shows it.
  virtual void ShowControlsGUI() {}
  virtual void TimeoutShow() {}
  virtual void GameOverShow() {}
  virtual void LevelFinishShow(bool /*gameComplete*/) {}
  virtual void ShowLevelFinishHighScoreText() {}
  virtual void UpdateLevelFinishHighScoreText(std::string /*text*/) {}
  virtual void UpdateLevelFinishStars(int /*star*/) {}
  virtual void UpdateLevelFinishScoreText(int /*score*/) {}
  virtual void EnableLevelFinishButtons() {}
  // Puts the pad and the A and B buttons into the HUD's controls group (once).
  virtual void attachOnScreenControls() {}
};

// The hero as the other pieces see him (PlayerController).
class LevelHero {
 public:
  virtual ~LevelHero() = default;

  virtual bool heroIsDead() const { return false; }
  // 1: small; 2 or more: grown.
  virtual int heroLifes() const { return 1; }
  virtual bool heroWalkActivated() const { return false; }
  virtual bool heroLevelFinished() const { return false; }
  // The body's vertical speed (the hero object's body, when there is no controller).
  virtual float GetYVelocity() const;
  virtual bool isFlipped() const { return false; }  // facing right
  // Has come back up from the level's bonus area.
  virtual bool heroExitedBonus() const { return false; }
  virtual void StopTimer() {}
  virtual void DisableProtectedByStar() {}
  // Ends the level; `alsoUnlock` > 0 opens that level too (done here without a hero).
  virtual void LevelFinishedUnlocking(bool gameComplete, int alsoUnlock);

  // --- the on-screen controls and the level's flow steer him ---
  virtual void StartWalk(bool /*GoLeft*/) {}
  virtual void CancelWalk() {}
  virtual void RunFast() {}
  virtual void CancelRunFast() {}
  virtual void Jump() {}
  virtual void cancelCanIncreaseJump() {}
  virtual void Squat() {}
  virtual void Shot() {}
  // The shoot key was let go: the next press may shoot again.
  virtual void allowNextShot() {}
  virtual void startTimer() {}
  // Takes up the keys still held when the intro ends.
  virtual void resumeHeldControls() {}
};

// The main camera's follower (CameraFollowPlayer).
class LevelCamera {
 public:
  virtual ~LevelCamera() = default;
  // The camera follows `target` (nothing: it stops following).
  virtual void setFollowTarget(engine::GameObject* /*target*/) {}
};

// The main camera's parallax background (GameBackground): the picture pair, element 0 near, 1 far.
class LevelBackground {
 public:
  virtual ~LevelBackground() = default;
  virtual void SetSprites(const std::vector<engine::Sprite>& /*sprites*/) {}
  virtual std::vector<engine::Sprite> GetSprites() const { return {}; }
  virtual void setBonusBackground(Enums::BonusLevelType /*type*/) {}
  virtual void resetBackground() {}
};

// The level's map as the pieces ask about it (MapLoader).
class LevelMap {
 public:
  virtual ~LevelMap() = default;
  // The map being played has a hidden bonus area (an "isHiddenBonus" locator), so that
  // GameManager::bonusMapPosition belongs to this level.
  virtual bool hasHiddenBonusArea() const { return false; }
};

class LevelServices {
 public:
  // Never null: the stand-in when the level has no such piece, or it has gone.
  static LevelSounds& sounds();
  static LevelHud& hud();
  static LevelHero& hero();
  static LevelCamera& camera();
  static LevelBackground& background();
  static LevelMap& map();

  // The hero's object (GameManager.player; null without a hero), its body and the body's velocity.
  static engine::GameObject* heroObject();
  static engine::Rigidbody2D* heroBody();
  static engine::Vec2 heroVelocity();

  // Half the height of the main camera's view (its orthographic size): the visible band is [-h, +h].
  static float cameraHalfHeight();
  // |camera.x - x| < 0.55 x the view's width (GameManager::cameraWidth): close enough to be heard.
  static bool nearCamera(float x);
  // The game is paused (time scale 0): per-frame logic of the pieces does nothing then.
  static bool gamePaused();

  // A provider counts while `owner` lives; without an owner (tests' stand-ins) until withdrawn.
  static void provide(LevelSounds& sounds, const engine::Object* owner);
  static void provide(LevelHud& hud, const engine::Object* owner);
  static void provide(LevelHero& hero, const engine::Object* owner);
  static void provide(LevelMap& map, const engine::Object* owner);
  // Withdraws `provider` if it is the one registered (a second copy going leaves the first).
  static void withdraw(const void* provider);
  // Forgets every provider (tests).
  static void clear();
};

}  // namespace game
