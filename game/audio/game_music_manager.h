#pragma once
// The level's music and sound effects. One per level scene, on the object that carries the looping
// music source. The background piece of the current place (main level, bonus area, boss) is kept in
// savedClip, so the star music can hand back to it; the music volume is remembered while menus mute
// it. Effects are fire-and-forget: each plays on its own temporary object that removes itself when
// the clip has ended, so any number overlap.
//
// Muting all sound by the player is the listener volume (the main menu's toggle), not this class.

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/level_services.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameMusicManager : public engine::Component, public LevelSounds {
 public:
  // --- background pieces (set on the scene object) ---
  engine::AudioClipRef MainMusic;
  engine::AudioClipRef CloudsMusic;
  engine::AudioClipRef UndergroundMusic;
  engine::AudioClipRef WaterMusic;
  engine::AudioClipRef CastleMusic;  // every tenth level
  engine::AudioClipRef BossMusic;
  engine::AudioClipRef StarMusic;  // its length is the length of the star power-up

  // --- effects, one clip per effect ---
  engine::AudioClipRef coinClip;
  engine::AudioClipRef enemyStompClip;
  engine::AudioClipRef jumpNormalClip;
  engine::AudioClipRef jumpWaterClip;
  engine::AudioClipRef hitBlockClip;
  engine::AudioClipRef destroyBlockClip;
  engine::AudioClipRef mushroomAppearClip;
  engine::AudioClipRef playerGrowupClip;
  engine::AudioClipRef playerDecreaseLifeClip;
  engine::AudioClipRef shotClip;
  engine::AudioClipRef enemyDeadClip;
  engine::AudioClipRef enterPipeClip;
  engine::AudioClipRef iceBlockClip;
  engine::AudioClipRef runningTimeClip;
  engine::AudioClipRef trampoline1Clip;
  engine::AudioClipRef trampoline2Clip;
  engine::AudioClipRef slidingEnemyBounceClip;
  engine::AudioClipRef baloonClip;
  engine::AudioClipRef enemyStoneClip;
  engine::AudioClipRef explosionClip;
  engine::AudioClipRef fallingBlockClip;
  engine::AudioClipRef flyingFishClip;
  engine::AudioClipRef ghostClip;
  engine::AudioClipRef gameOverClip;
  engine::AudioClipRef levelClearClip;
  engine::AudioClipRef highscoreClip;
  engine::AudioClipRef flagDownClip;

  // --- kept by the manager ---
  engine::Ref<engine::AudioSource> audioSource;  // the music source on this object
  engine::AudioClipRef savedClip;                // the piece of the current place
  float savedVolume = 1.0f;                      // music volume to restore after a mute
  engine::AudioClipRef mainClip;                 // CastleMusic on levels 10, 20, ..., else MainMusic

  // Fills every clip field from the game's sound library (the names in assets/audio).
  void loadDefaultClips();

  void onCreated() override;

  // --- background music: each replaces the music clip and starts it from the beginning ---
  // The place pieces only update savedClip while the star music plays.
  void PlayMainMusic() override;
  void PlayCastleMusic() override;
  void PlayCloudsMusic() override;
  void PlayUndergroundMusic() override;
  void PlayWaterMusic() override;
  void PlayMainClip() override;
  void PlayBossMusic() override;                           // always plays
  void PlayAudioClip(engine::AudioClipRef clip) override;  // always plays; savedClip becomes clip
  // The star's piece; PlaySavedClip and DisablePlayerProtected follow after its length. A second star
  // before the first has ended starts the count again (the first star's pair is cancelled).
  void PlayStarMusic() override;
  // Plays savedClip unless the hero is dead or has finished the level.
  void PlaySavedClip();

  void MuteMusic(bool mute) override;
  engine::AudioClipRef GetAudioClip() const override { return savedClip; }
  engine::AudioSource* musicSource() const override { return audioSource.get(); }
  // Ends the hero's star protection.
  void DisablePlayerProtected();

  // One effect on a throw-away source named "Temporary AudioSource", removed after the clip's length.
  void PlayClip(engine::AudioClipRef clip) override;
  // The flag-down sound, then the level-clear sound after its length.
  void PlayFlagDownSound() override;

  void PlayCoinSound() override;
  void PlayEnemyStompSound() override;
  void PlayJumpNormalSound() override;
  void PlayJumpWaterSound() override;
  void PlayHitBlockSound() override;
  void PlayBlockDestroySound() override;
  void PlayMushroomAppearSound() override;
  void PlayPlayerGrowupSound() override;
  void PlayPlayerDecreaseSound() override;
  void PlayShotSound() override;
  void PlayEnemyDeadSound() override;
  void PlayEnterPipeSound() override;
  void PlayIceBlockSound() override;
  void PlayRunningTimeSound() override;
  void PlayTrampoline1Sound() override;
  void PlayTrampoline2Sound() override;
  void PlaySlidingEnemyBounceSound() override;
  void PlayBaloonSound() override;
  void PlayEnemyStoneSound() override;
  void PlayExplosionSound() override;
  void PlayFallingBlockSound() override;
  void PlayFlyingFishSound() override;
  void PlayGhostSound() override;
  void PlayGameOverSound() override;
  void PlayLevelClearSound() override;
  void PlayHighscoreSound() override;

  // The clip now on the music source (null when none).
  engine::AudioClipRef currentClip() const;
  // The star music is the current music clip.
  bool starMusicPlaying() const;

  BL_OPERATIONS_DECLARE();

 private:
  // The place pieces: savedClip ← clip; plays only when the star music is not the current clip.
  void playPlaceMusic(const engine::AudioClipRef& clip);
  void playMusic(const engine::AudioClipRef& clip);
};

// Name of the temporary effect objects.
inline constexpr const char* kTemporaryAudioSourceName = "Temporary AudioSource";

}  // namespace game
