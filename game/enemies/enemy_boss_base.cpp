#include "game/enemies/enemy_boss_base.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/kind_support.h"

namespace game {

BL_OPERATIONS(EnemyBossBase, engine::Component, BL_OP(EnemyBossBase, BossKilled))

void EnemyBossBase::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
  audioSource = getComponent<engine::AudioSource>();
}

void EnemyBossBase::update() {
  if (kinds::gamePaused() || !baseScript) return;
  if (!started && baseScript->lifes <= 0) {
    if (engine::AudioSource* a = audioSource.get()) a->stop();
    started = true;
    baseScript->animationSpeed = dieAnimationSpeed;
    kinds::muteMusic();
    kinds::playEffect(kinds::Effect::LevelClear);
    invoke("BossKilled", showFinishSceneWithDelay);
  }
  if (!TimerStop && baseScript->Started()) {
    // A boss killed before it woke still stops the timer, but its own loop stays quiet.
    if (engine::AudioSource* a = audioSource.get(); a && !started) a->play();
    TimerStop = true;
    kinds::stopLevelTimer();
    kinds::playBossMusic();
  }
}

void EnemyBossBase::BossKilled() {
  showLevelClear();
}

void EnemyBossBase::showLevelClear() {
  if (levelClearShowed) return;
  levelClearShowed = true;
  if (isFinalBoss) {
    engine::Log::info("[EnemyBossBase] Final boss killed");
    kinds::hideMainGui();
    kinds::levelFinished(true);
    return;
  }
  SavedProgress::unlockLevel(SavedProgress::firstLevelOfNextWorld(GameManager::Instance().CurrentLevel));
  kinds::hideMainGui();
  kinds::levelFinished(false);
  engine::Log::info("[EnemyBossBase] Boss killed, show game finish");
}

}  // namespace game
