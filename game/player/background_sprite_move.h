#pragma once
// One tile of a background layer: shows its layer's current picture and leapfrogs past its sibling
// tile as the camera moves, so each layer repeats without end.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GameBackground;

class BackgroundSpriteMove : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> secondBack;        // the other tile of the same layer
  engine::Ref<engine::GameObject> BackgroundObject;  // carries GameBackground
  bool isForeground = false;                         // shows back1 when true, back2 otherwise
  engine::Ref<engine::SpriteRenderer> render;
  engine::Ref<GameBackground> gameBack;
  float sizeX = 0;        // this tile's width in world units
  float sizeXSecond = 0;  // the sibling's

  // The tiles overlap by this much, which hides the seam.
  static constexpr float kSeamOverlap = 0.0625f;

  void onCreated() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  // Shows the picture the level's background object holds now.
  void syncSprite();

  // Width of a tile object's sprite times its x scale (0 without a sprite).
  static float widthOf(const engine::GameObject& tile);
};

}  // namespace game
