#pragma once
// A block hanging in the air that drops when the player passes within `activateOnDistance` of it
// (horizontally, at any height) and, once it lands on ground, becomes ground itself: solid, tagged
// "Physics", on physics layer 0, and no longer an enemy.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class EnemyControllerBase;

class EnemyFallingBlock : public engine::Component {
 public:
  float activateOnDistance = 4;
  engine::Ref<engine::GameObject> trigger;  // the hurting trigger, removed on landing
  engine::Sprite fallDownSprite;            // the look until it has landed
  engine::Sprite feltDownSprite;            // the look after landing: the renderer's sprite when made
  engine::Ref<engine::Rigidbody2D> rigid;
  bool started = false;
  engine::Ref<EnemyControllerBase> baseScript;
  engine::Ref<engine::SpriteRenderer> render;

  void onCreated() override;
  void update() override;
  void onCollisionEnter(const engine::Collision2D& collision) override;

  static constexpr float kDropImpulse = 20;
  bool landed() const { return landed_; }

 private:
  bool landed_ = false;
};

}  // namespace game
