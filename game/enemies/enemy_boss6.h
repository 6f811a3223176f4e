#pragma once
// The swooping boss: once awake it swoops along a fixed dip 21.875 units to the left and back,
// facing its way, each swoop 2 seconds after a 4-second wait.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class EnemyControllerBase;

class EnemyBoss6 : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  std::vector<engine::Vec3> path1;  // the dip to the left, from where the boss was placed
  std::vector<engine::Vec3> path2;  // the same, back
  engine::AudioClipRef clip;        // the swoop sound

  static constexpr float kSwoopTime = 2;
  static constexpr float kSwoopWait = 4;
  static constexpr const char* kTweenName = "boss6Move";

  void onCreated() override;
  void start() override;
  void update() override;

  void moveLeft();
  void moveRight();
  void PlaySound();

 private:
  void swoop(const std::vector<engine::Vec3>& path, const char* next);
  bool stopped_ = false;
};

}  // namespace game
