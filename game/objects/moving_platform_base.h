#pragma once
// Base of the platforms that move by themselves. It owns the body, starts the motion once the camera
// comes near, turns the motion round on request and carries a player standing on it sideways.
//
// The engine's per-frame hook is called update(); the platforms' own step, run every physics step,
// is platformUpdate().

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/objects/platform_top.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class MovingPlatformBase : public engine::Component, public FeetContacts {
 public:
  bool collidesWithPlayer = false;  // the player's feet are on it
  engine::Ref<engine::Rigidbody2D> playerRigid;
  engine::Ref<engine::GameObject> player;  // the object tagged "Player"
  engine::Ref<engine::Rigidbody2D> rigid;
  bool goUp = true;
  bool goRight = true;
  float lastXPos = 0;  // own x at the previous carry step
  bool started = false;

  // A motor platform starts within this many camera widths of the camera.
  static constexpr float kStartDistance = 0.75f;

  bool Started() const { return started; }
  void setStarted() { started = true; }
  // Turns the vertical motion round; a player on a platform that turns downwards sinks with it.
  void ChangeVerticalVelocity();
  void ChangeHorizontalVelocity();
  // While the player is on the platform: the player's vertical velocity becomes vel.y.
  void setPlayerVelocity(engine::Vec2 vel);

  // Every physics step, before the start check.
  virtual void platformUpdate() {}
  // At start, once the level builder has placed the platform.
  virtual void Init() {}
  // When the camera comes near.
  virtual void StartMovement() {}

  // Contacts of the platform's top trigger with the player's feet (from `PlatformTop`).
  void TriggerEnter2D(engine::Collider2D& other) override;
  void TriggerStay2D(engine::Collider2D& other) override;
  void TriggerExit2D(engine::Collider2D& other) override;

  void onCreated() override;
  void start() override;
  void fixedUpdate() override;

 protected:
  engine::Vec3 position() const;
};

// The camera's x, or nothing without a camera.
bool cameraX(float& x);

}  // namespace game
