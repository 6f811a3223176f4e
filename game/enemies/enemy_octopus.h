#pragma once
// An octopus that swims in bursts towards the player: it sinks slowly with its arms spread, and once
// it has sunk far enough (or is low in the view) it propels itself up and sideways at the player.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class EnemyControllerBase;

class EnemyOctopus : public engine::Component {
 public:
  engine::Sprite spr1;  // sinking
  engine::Sprite spr2;  // propelling
  engine::Ref<EnemyControllerBase> baseScript;
  engine::Ref<engine::Rigidbody2D> rigid;
  bool started = false;
  engine::Ref<engine::SpriteRenderer> render;
  bool canJump = true;
  float posFall = 0;
  engine::Ref<engine::GameObject> player;

  static constexpr float kSinkBeforeBurst = 1.5625f;
  static constexpr float kMaxChase = 7.8125f;  // horizontal distance of the fastest burst
  static constexpr float kBurstSpeedX = 11;
  static constexpr float kBurstSpeedY = 21;

  void onCreated() override;
  void update() override;
};

}  // namespace game
