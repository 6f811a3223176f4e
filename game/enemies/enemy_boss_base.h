#pragma once
// Runs a boss fight. When the boss wakes the level timer stops and the boss music starts; when it dies
// the music falls silent, the level-clear sound plays, and `showFinishSceneWithDelay` seconds later
// the level finishes and the next world opens (the final boss finishes the game instead).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class EnemyControllerBase;

class EnemyBossBase : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float dieAnimationSpeed = 0.15f;  // frame time of the death frames
  float showFinishSceneWithDelay = 3;
  bool isFinalBoss = false;
  engine::Ref<EnemyControllerBase> baseScript;
  bool started = false;  // the death has been handled
  bool levelClearShowed = false;
  bool TimerStop = false;                        // the fight has begun
  engine::Ref<engine::AudioSource> audioSource;  // the boss's own sound loop (optional)

  void onCreated() override;
  void update() override;

 private:
  void BossKilled();
  void showLevelClear();
};

}  // namespace game
