#pragma once
// A hopping frog: once its enemy base has woken it jumps every 3 seconds in the direction it faces,
// showing its jump frames, and sits idle where it lands (its feet trigger reports the ground).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class EnemyControllerBase;

class EnemyFrog : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float xVel = 10;
  float yVel = 10;
  std::vector<engine::Sprite> jumpSprites;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::SpriteRenderer> render;
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;

  static constexpr float kJumpEvery = 3;
  static constexpr float kJumpFrameTime = 0.2f;

  void onCreated() override;
  void update() override;

  // Landing: a trigger contact of the frog's feet (from EnemyFrogTrigger).
  void TriggerEnter2D(engine::Collider2D& other);

 private:
  void Jump();
  engine::Routine showJumpFrames();
  engine::RoutineId jumpFrames_ = 0;
};

// On the frog's feet trigger: passes the start of each trigger contact to the frog.
class EnemyFrogTrigger : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mainEnemy;

  void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
