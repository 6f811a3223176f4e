#pragma once
// A trampoline: the player who lands on it is pressed down with it frame by frame and then thrown
// high into the air, if still on it and alive.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "game/objects/platform_top.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Trampoline : public engine::Component, public FeetContacts {
 public:
  engine::Ref<engine::BoxCollider2D> coll;  // the standing surface
  engine::Ref<engine::SpriteRenderer> render;
  float time = 0.1f;                    // seconds per compression frame
  std::vector<engine::Sprite> sprites;  // rest picture first, then the compression frames
  bool started = false;                 // a bounce is under way
  engine::Vec2 initOffset{};            // the surface's offset at rest
  bool collides = false;                // the player's feet are on it

  static constexpr float kPress = 0.3f;  // per frame
  static constexpr float kLaunch = 60;   // the player's vertical speed when thrown

  void onCreated() override;
  // From the trampoline's feet trigger.
  void TriggerEnter2D(engine::Collider2D& other) override;
  void TriggerExit2D(engine::Collider2D& other) override;

 private:
  engine::Routine Bounce();
};

}  // namespace game
