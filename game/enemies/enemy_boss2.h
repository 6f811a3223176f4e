#pragma once
// The jumping boss: once awake it crouches every 4.5 seconds (the first after 1.5), leaps half a
// second later in the direction it faces, and walks on where it lands (its feet trigger reports the
// ground).

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class EnemyControllerBase;

class EnemyBoss2 : public engine::Component {
  BL_OPERATIONS_DECLARE();

 public:
  float xVel = 10;
  float yVel = 10;
  std::vector<engine::Sprite> jumpSprites;  // crouch, then (optionally) the leap
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::SpriteRenderer> render;
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  bool firstGround = false;
  engine::AudioClipRef jumpClip;
  engine::AudioClipRef fightClip;
  engine::AudioClipRef groundClip;

  static constexpr float kFirstJump = 1.5f;
  static constexpr float kJumpEvery = 4.5f;
  static constexpr float kCrouch = 0.5f;

  void onCreated() override;
  void update() override;

  // Landing: a trigger contact of the boss's feet (from EnemyBossTrigger).
  void TriggerEnter2D(engine::Collider2D& other);

 private:
  void Jump();
  void AddVelocity();
  engine::AudioSource* audio() const;
};

// On the jumping boss's feet trigger: passes the start of each trigger contact to the boss.
class EnemyBossTrigger : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mainEnemy;

  void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
