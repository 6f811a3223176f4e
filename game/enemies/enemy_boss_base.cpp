/*
 * Watches the base's lifes and Started() in update and runs two one-time steps: the fight's
 * opening, guarded by TimerStop, and the death, guarded by started. The death step queues
 * BossKilled, which finishes the level through the hero service. Creation also registers a
 * provider that describes the boss for the run's report.
 */
#include "game/enemies/enemy_boss_base.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/core/saved_progress.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyBossBase, engine::Component, BL_OP(EnemyBossBase, BossKilled))

namespace {

// The level's boss, for the run's report ("boss": null when the level has none).
engine::Ref<EnemyBossBase>& reportedBoss() {
  static engine::Ref<EnemyBossBase> boss;
  return boss;
}

}  // namespace

void EnemyBossBase::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
  audioSource = getComponent<engine::AudioSource>();
  // The boss created last is the one reported; the provider looks it up when called and writes
  // null if there is none.
  reportedBoss() = this;
  LevelReport::setProvider("boss", [](nlohmann::ordered_json& r) {
    const EnemyBossBase* b = reportedBoss().get();
    if (!b || !b->baseScript) {
      r["boss"] = nullptr;
      return;
    }
    const engine::Vec3 p = b->transform().position();
    auto& j = r["boss"];
    j["template"] = b->gameObject().templateName();
    j["x"] = p.x;
    j["y"] = p.y;
    j["lifes"] = b->baseScript->lifes;
    j["awake"] = b->baseScript->Started();
    j["fight"] = b->TimerStop;
    j["levelClear"] = b->levelClearShowed;
  });
}

void EnemyBossBase::update() {
  if (LevelServices::gamePaused() || !baseScript) return;
  // Handled before the waking step, so that started is already set there and a dead boss's loop is
  // not played.
  if (!started && baseScript->lifes <= 0) {
    if (engine::AudioSource* a = audioSource.get()) a->stop();
    started = true;
    // The base's multi-frame death animation reads this at every frame, so it sets the pace of the
    // frames still to come.
    baseScript->animationSpeed = dieAnimationSpeed;
    LevelServices::sounds().MuteMusic(true);
    LevelServices::sounds().PlayLevelClearSound();
    // The object has to outlive this delay; the base's DisableEnemy returns early when isBoss is
    // set.
    invoke("BossKilled", showFinishSceneWithDelay);
  }
  if (!TimerStop && baseScript->Started()) {
    // A boss killed before it woke still stops the timer, but its own loop stays quiet.
    if (engine::AudioSource* a = audioSource.get(); a && !started) a->play();
    TimerStop = true;
    LevelServices::hero().StopTimer();
    LevelServices::sounds().PlayBossMusic();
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
    LevelServices::hud().HideMainGUI();
    LevelServices::hero().LevelFinishedUnlocking(true, 0);
    return;
  }
  LevelServices::hud().HideMainGUI();
  // The next world's unlock is saved with the finish, in one transaction.
  LevelServices::hero().LevelFinishedUnlocking(
      false, SavedProgress::firstLevelOfNextWorld(GameManager::Instance().CurrentLevel));
  engine::Log::info("[EnemyBossBase] Boss killed, show game finish");
}

}  // namespace game
