#pragma once
// The level camera (on the main camera's object): a fixed 19 : 11 view whatever the window's shape
// (the window shows bars), that follows its target horizontally between the level's camera bounds
// and shifts the two background layers at their own speeds.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/core/level_services.h"

namespace engine {
class Camera;
}

namespace game {

class CameraFollowPlayer : public engine::Component, public LevelCamera {
 public:
  engine::Ref<engine::GameObject> followedObject;  // the hero sets itself here, and clears it when it dies

  void setFollowTarget(engine::GameObject* target) override { followedObject = target; }
  engine::Ref<engine::GameObject> background1;  // moved at backgroundSpeed
  engine::Ref<engine::GameObject> background2;  // moved at foregroundSpeed
  float foregroundSpeed = 0.5f;
  float backgroundSpeed = 0.9f;
  bool followObject = false;   // following is switched on (set on the scene object)
  float moveWhenDistance = 5;  // a longer camera step re-centres the layers instead of shifting them
  float screenWidth = 0;       // width of the view in world units
  float lastXPos = 0;          // camera x at the end of the previous frame
  float aspect = 19.0f / 11.0f;
  float orthographicSize = 0;  // half the view height

  void onCreated() override;
  void lateUpdate() override;

  // The camera x that keeps the view inside [minBound, maxBound] around `targetX`; when the area is
  // narrower than the view, its left edge wins.
  static float clampedX(float targetX, float minBound, float maxBound, float screenWidth);

 private:
  engine::Ref<engine::Camera> camera_;
};

}  // namespace game
