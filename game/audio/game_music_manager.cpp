/*
 * Runs the level's background music on one audio source and plays each effect on a source of its
 * own. Place pieces go through playPlaceMusic, which records the piece in savedClip and holds back
 * playback while the star music is current. The star music starts at once and schedules two
 * delayed calls by name, one to bring savedClip back and one to end the hero's protection.
 * onCreated has to run first, since it finds or adds the music source, registers the manager and
 * picks the level's main piece.
 */
#include "game/audio/game_music_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"

namespace game {

// The names given to invoke and cancelInvoke below (PlaySavedClip, DisablePlayerProtected,
// PlayLevelClearSound) are strings that match entries here, so a rename has to change both places.
BL_OPERATIONS(GameMusicManager, engine::Component, BL_OP(GameMusicManager, PlayMainMusic),
              BL_OP(GameMusicManager, PlayCastleMusic), BL_OP(GameMusicManager, PlayCloudsMusic),
              BL_OP(GameMusicManager, PlayUndergroundMusic), BL_OP(GameMusicManager, PlayWaterMusic),
              BL_OP(GameMusicManager, PlayMainClip), BL_OP(GameMusicManager, PlayBossMusic),
              BL_OP(GameMusicManager, PlayStarMusic), BL_OP(GameMusicManager, PlaySavedClip),
              BL_OP(GameMusicManager, DisablePlayerProtected), BL_OP(GameMusicManager, PlayFlagDownSound),
              BL_OP(GameMusicManager, PlayLevelClearSound), BL_OP(GameMusicManager, PlayHighscoreSound),
              BL_OP(GameMusicManager, PlayGameOverSound), BL_OP(GameMusicManager, MuteMusic))

namespace {
engine::AudioClipRef sound(std::string_view name) {
  return engine::SoundLibrary::clip(name);
}
}  // namespace

// onCreated copies one of these clips into mainClip. Calling this afterwards replaces the fields
// but leaves mainClip on the clip it took before.
void GameMusicManager::loadDefaultClips() {
  MainMusic = sound("main_music");
  CloudsMusic = sound("clouds_music");
  UndergroundMusic = sound("underground_music");
  WaterMusic = sound("water_music");
  CastleMusic = sound("castle_music");
  BossMusic = sound("boss_music");
  StarMusic = sound("star_music");
  coinClip = sound("coin");
  enemyStompClip = sound("enemy_stomp");
  jumpNormalClip = sound("jump_normal");
  jumpWaterClip = sound("jump_water");
  hitBlockClip = sound("hit_block");
  destroyBlockClip = sound("destroy_block");
  mushroomAppearClip = sound("mushroom_appear");
  playerGrowupClip = sound("player_growup");
  playerDecreaseLifeClip = sound("player_decrease_life");
  shotClip = sound("shot");
  enemyDeadClip = sound("enemy_dead");
  enterPipeClip = sound("enter_pipe");
  iceBlockClip = sound("ice_block");
  runningTimeClip = sound("running_time");
  trampoline1Clip = sound("trampoline1");
  trampoline2Clip = sound("trampoline2");
  slidingEnemyBounceClip = sound("sliding_enemy_bounce");
  baloonClip = sound("baloon");
  enemyStoneClip = sound("enemy_stone");
  explosionClip = sound("explosion");
  fallingBlockClip = sound("falling_block");
  flyingFishClip = sound("flying_fish");
  ghostClip = sound("ghost");
  gameOverClip = sound("game_over");
  levelClearClip = sound("level_clear");
  highscoreClip = sound("highscore");
  flagDownClip = sound("flag_down");
}

void GameMusicManager::onCreated() {
  audioSource = getComponent<engine::AudioSource>();
  // An object without a source gets one here, so the volume read below has something to read.
  if (!audioSource) audioSource = &gameObject().addComponent<engine::AudioSource>();
  GameManager& gm = GameManager::Instance();
  gm.MusicManager = this;
  LevelServices::provide(*this, this);
  // Taken from the source itself, so unmuting without an earlier mute restores the source's own
  // volume and not the field's default of 1.
  savedVolume = audioSource->volume();
  // Level 20 leaves remainder 0 and gets the castle piece, level 21 leaves 1 and gets the main
  // one. Level 0 would count as a castle level too.
  mainClip = gm.CurrentLevel % 10 == 0 ? CastleMusic : MainMusic;
  // The music starts with the end of the level intro, not here.
}

engine::AudioClipRef GameMusicManager::currentClip() const {
  return audioSource ? audioSource->clip() : nullptr;
}

bool GameMusicManager::starMusicPlaying() const {
  // The first test matters when no star clip is set: a null StarMusic would equal a null current
  // clip, and the place pieces would then never start.
  return StarMusic && currentClip() == StarMusic;
}

// A null clip is still set on the source and is reported under an empty name. Without a source
// nothing is played or reported.
void GameMusicManager::playMusic(const engine::AudioClipRef& clip) {
  if (!audioSource) return;
  audioSource->setClip(clip);
  audioSource->play();
  LevelReport::record("music", {{"clip", clip ? clip->name() : std::string()}});
}

void GameMusicManager::playPlaceMusic(const engine::AudioClipRef& clip) {
  // Saved before the star check, so a place entered during the star music is the one heard when
  // the star ends.
  savedClip = clip;
  if (!starMusicPlaying()) playMusic(clip);
}

void GameMusicManager::PlayMainMusic() {
  playPlaceMusic(MainMusic);
}
void GameMusicManager::PlayCastleMusic() {
  playPlaceMusic(CastleMusic);
}
void GameMusicManager::PlayCloudsMusic() {
  playPlaceMusic(CloudsMusic);
}
void GameMusicManager::PlayUndergroundMusic() {
  playPlaceMusic(UndergroundMusic);
}
void GameMusicManager::PlayWaterMusic() {
  playPlaceMusic(WaterMusic);
}
void GameMusicManager::PlayMainClip() {
  playPlaceMusic(mainClip);
}

void GameMusicManager::PlayBossMusic() {
  // Saved as well as played, so a star taken during the boss piece hands back to the boss piece.
  savedClip = BossMusic;
  playMusic(BossMusic);
}

void GameMusicManager::PlayAudioClip(engine::AudioClipRef clip) {
  savedClip = clip;
  playMusic(clip);
}

// With a star piece of 10 seconds, a second star taken at second 6 moves both delayed calls from
// second 10 to second 16. The cancels must come before the new invokes, or they would remove the
// new pair as well. Without a star clip the delay is 0.
void GameMusicManager::PlayStarMusic() {
  playMusic(StarMusic);
  // A star taken while another runs: the first star's end must not cut the second one short.
  cancelInvoke("PlaySavedClip");
  cancelInvoke("DisablePlayerProtected");
  const float length = StarMusic ? StarMusic->length() : 0.0f;
  invoke("PlaySavedClip", length);
  invoke("DisablePlayerProtected", length);
}

void GameMusicManager::PlaySavedClip() {
  // Checked when the delayed call fires, not when the star was taken, because the hero may die or
  // finish in between.
  if (const LevelHero& hero = LevelServices::hero(); hero.heroIsDead() || hero.heroLevelFinished()) {
    // After death or the finish the music stays silent; the star's piece must not play on either.
    if (starMusicPlaying() && audioSource) audioSource->stop();
    return;
  }
  playMusic(savedClip);
}

void GameMusicManager::MuteMusic(bool mute) {
  if (!audioSource) return;
  if (mute) {
    // Only a volume above 0 is remembered. Muting twice from 0.6 keeps 0.6, whereas saving the 0
    // of the second call would leave the music silent after unmuting.
    if (audioSource->volume() > 0) savedVolume = audioSource->volume();
    audioSource->setVolume(0);
  } else {
    audioSource->setVolume(savedVolume);
  }
}

// Scheduled apart from PlaySavedClip, so the protection is ended even when that method returns
// early without starting music.
void GameMusicManager::DisablePlayerProtected() {
  LevelServices::hero().DisableProtectedByStar();
}

void GameMusicManager::PlayClip(engine::AudioClipRef clip) {
  // Returns before the object is created, so an unset clip leaves nothing behind and its length is
  // not read below.
  if (!clip) return;
  engine::GameObject& obj = engine::SceneManager::activeScene().createObject(kTemporaryAudioSourceName);
  auto& source = obj.addComponent<engine::AudioSource>();
  source.setClip(clip);
  source.setSpatialBlend(0);
  source.play();
  // The delay is the clip's full length; a shorter one would remove the source while it is still
  // sounding.
  engine::destroy(obj, clip->length());
}

void GameMusicManager::PlayFlagDownSound() {
  PlayClip(flagDownClip);
  // Each effect has its own source, so without this delay both sounds would overlap. With no
  // flag-down clip the delay is 0.
  invoke("PlayLevelClearSound", flagDownClip ? flagDownClip->length() : 0.0f);
}

// This and the effect methods below only choose a clip; one that is unset makes no sound, through
// the null check in PlayClip.
void GameMusicManager::PlayCoinSound() {
  PlayClip(coinClip);
}
void GameMusicManager::PlayEnemyStompSound() {
  PlayClip(enemyStompClip);
}
void GameMusicManager::PlayJumpNormalSound() {
  PlayClip(jumpNormalClip);
}
void GameMusicManager::PlayJumpWaterSound() {
  PlayClip(jumpWaterClip);
}
void GameMusicManager::PlayHitBlockSound() {
  PlayClip(hitBlockClip);
}
void GameMusicManager::PlayBlockDestroySound() {
  PlayClip(destroyBlockClip);
}
void GameMusicManager::PlayMushroomAppearSound() {
  PlayClip(mushroomAppearClip);
}
void GameMusicManager::PlayPlayerGrowupSound() {
  PlayClip(playerGrowupClip);
}
void GameMusicManager::PlayPlayerDecreaseSound() {
  PlayClip(playerDecreaseLifeClip);
}
void GameMusicManager::PlayShotSound() {
  PlayClip(shotClip);
}
void GameMusicManager::PlayEnemyDeadSound() {
  PlayClip(enemyDeadClip);
}
void GameMusicManager::PlayEnterPipeSound() {
  PlayClip(enterPipeClip);
}
void GameMusicManager::PlayIceBlockSound() {
  PlayClip(iceBlockClip);
}
void GameMusicManager::PlayRunningTimeSound() {
  PlayClip(runningTimeClip);
}
void GameMusicManager::PlayTrampoline1Sound() {
  PlayClip(trampoline1Clip);
}
void GameMusicManager::PlayTrampoline2Sound() {
  PlayClip(trampoline2Clip);
}
void GameMusicManager::PlaySlidingEnemyBounceSound() {
  PlayClip(slidingEnemyBounceClip);
}
void GameMusicManager::PlayBaloonSound() {
  PlayClip(baloonClip);
}
void GameMusicManager::PlayEnemyStoneSound() {
  PlayClip(enemyStoneClip);
}
void GameMusicManager::PlayExplosionSound() {
  PlayClip(explosionClip);
}
void GameMusicManager::PlayFallingBlockSound() {
  PlayClip(fallingBlockClip);
}
void GameMusicManager::PlayFlyingFishSound() {
  PlayClip(flyingFishClip);
}
void GameMusicManager::PlayGhostSound() {
  PlayClip(ghostClip);
}
void GameMusicManager::PlayGameOverSound() {
  PlayClip(gameOverClip);
}
// Also reached by name from PlayFlagDownSound's delayed call.
void GameMusicManager::PlayLevelClearSound() {
  PlayClip(levelClearClip);
}
void GameMusicManager::PlayHighscoreSound() {
  PlayClip(highscoreClip);
}

}  // namespace game
