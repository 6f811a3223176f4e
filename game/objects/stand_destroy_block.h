#pragma once
// A crumbling block: while the player stands on it, it cracks one stage every `changeFrameDelay`
// seconds and, after the last stage, gives way. Stepping off pauses the cracking once the stage
// under way has shown; stepping back on goes on from there.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Stand_Destroy_Block : public engine::Component {
 public:
  bool collidesWithPlayer = false;
  engine::Ref<engine::GameObject> spriteObject;  // the visible part
  std::vector<engine::Sprite> sprites;           // intact look first, then the crack stages
  float changeFrameDelay = 0.3f;
  engine::Ref<engine::SpriteRenderer> render;
  int currentFrame = 0;

  void onCreated() override;
  void onDisable() override;
  // From the top trigger: contacts with the player's feet begin and end.
  void TriggerEnter2D(engine::Collider2D& other);
  void TriggerExit2D(engine::Collider2D& other);

  bool crumbling() const { return crumbling_; }

 private:
  engine::Routine Crumble();
  bool crumbling_ = false;  // a crumble run is under way
};

class Stand_Destroy_Block_Top : public engine::Component {
 public:
  engine::Ref<Stand_Destroy_Block> parent;
  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;
};

}  // namespace game
