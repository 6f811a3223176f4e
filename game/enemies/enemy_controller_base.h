#pragma once
// The behaviour every enemy shares: dormant until the camera comes near, walking and turning at walls,
// obstacles and other enemies, frame-by-frame animation, optional shooting, lives, the shell pause,
// the kicked slide, the several deaths, the score award and the removal.
//
// Enemy kinds, hazards and bosses are companion components on the same object: they find this one
// with getComponent<EnemyControllerBase>() and call its operations (Flip, WalkAnimation,
// StopMovement, DecreaseLife ...). EnemyTriggerController (on the "Trigger" child) forwards the
// trigger contacts here.
//
// Object layout (see game/enemies/walker_templates.h): the root carries the rigid body, the solid box
// collider and this component; the sprite renderer sits on the root or on a child ("Sprite"), found
// either way. Sprites are drawn facing left: the renderer's flipX set means facing and moving right.
//
// Careful: every numeric field below is a per-template setting; the defaults are what an unset
// template field takes.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/templates.h"
#include "engine/render/sprite.h"
#include "game/core/contact_faces.h"
#include "game/core/map_faces.h"
#include "game/core/tags.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class Animator;
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

class EnemyControllerBase : public engine::Component, public LevelEnemy, public MapEnemyFace {
 public:
  // The physics layer of enemies' solid bodies (see PhysicsLayers in game/core/tags.h).
  static constexpr int kPhysicsLayer = PhysicsLayers::Enemy;
  // Points for a kill; a boss is worth more.
  static constexpr int kKillPoints = 100;
  static constexpr int kBossKillPoints = 7000;
  // |camera x - enemy x| at or below this share of the camera's width counts as visible.
  static constexpr float kVisibleWidthShare = 0.55f;
  // Objects below this y have left the level.
  static constexpr float kFallOutY = -14;
  // A horizontal speed at or below this counts as stopped by a wall (the solver's zeros are not
  // always exact).
  static constexpr float kStoppedSpeed = 0.01f;
  // A vertical speed at or below this counts as standing on the ground.
  static constexpr float kStandingSpeed = 0.05f;
  // The blink after a non-lethal hit: eight fades of 0.1 s, protected meanwhile.
  static constexpr int kBlinkSteps = 8;
  static constexpr float kBlinkFadeTime = 0.1f;
  // The upside-down death: the hop, and the straight drop of a dead shell.
  static constexpr engine::Vec2 kFlipDeathImpulse{4, 10};
  static constexpr float kShellDropSpeed = -15;

  // --- configuration (template settings; the contact flags are LevelEnemy's) ---
  float movementVelocity = 3.5f;         // walking speed, units per second
  float animationSpeed = 0.05f;          // seconds per frame; 0 or less: no walk animation
  float waitSecondsToAnimateDie = 1.0f;  // before the fade-out starts after death
  float dieFadeOutDuration = 1.0f;
  float adjustYPos = 0;     // added by the level builder to the placed y
  float movemeneDelay = 0;  // from the camera coming near to the first step
  int lifes = 1;            // dead below 1
  bool collidesWithOtherEnemies = true;
  bool animateWhenDecreaseLife = false;  // blink and stay protected after a non-lethal hit
  bool dontDestroyWhenDie = false;       // keep the object after the multi-frame death
  bool isKillableByBullet = true;
  bool startWalkAfterCreate = true;  // with isWalkable: turn at walls
  bool firstBulletKill = true;
  bool flipAfterDieByBullet = true;
  int pauseEnemyWhenLifesCount = 0;
  bool isKinematic = false;
  bool canShot = false;
  int shotCount = 1;
  int shotOnFrame = -1;  // negative: the last shot frame
  bool fallDownAfterDie = false;
  int shotEveryLoopCount = -1;  // below 1: never shoots
  engine::Vec2 spawnBulletAtPosition{};
  std::vector<engine::Sprite> walkSprites;
  std::vector<engine::Sprite> dieSprites;  // one: the static death picture; several: animated death
  std::vector<engine::Sprite> ShotSprites;
  const engine::Template* BulletPrefab = nullptr;

  // --- run-time state ---
  bool isWalkable = false;
  int walkLoopsCount = 0;
  bool started = false;
  float slideVelocity = 19.0f;
  float increaseLifeTime = 5.0f;
  engine::Rigidbody2D* rigid = nullptr;  // companions, fetched when created
  engine::SpriteRenderer* render = nullptr;
  engine::Animator* animator = nullptr;
  engine::BoxCollider2D* coll = nullptr;
  int currentFrame = 0;
  bool isSliding = false;
  bool paused = false;
  bool isProtected = false;
  int shotCountDone = 0;

  // --- hooks ---
  void onCreated() override;
  void fixedUpdate() override;

  // --- operations ---
  void DecreaseLife() override;
  void DecreaseLifeToZero();
  void ResumeMovementInvoke() override;
  void StopMovement() override;
  void Flip(bool GoLeft);  // facing only: mirrored = !GoLeft
  void Flip();             // reverse the walking direction
  bool isFlipped() const;
  void DieFlipVertical() override;
  void DisableEnemy() override;
  bool isPaused() const override { return paused; }
  void setPaused(bool pause) { paused = pause; }
  void TriggerEnter2D(engine::Collider2D& other);
  void TriggerStay2D(engine::Collider2D& other);
  engine::Vec2 GetVelocity(bool flip) const;
  void Slide(bool left) override;
  bool isDead() const override { return lifes < 1; }
  bool GetSliding() const override { return isSliding; }
  bool GetProtected() const override { return isProtected; }
  engine::GameObject& enemyObject() override { return gameObject(); }
  const engine::BoxCollider2D* enemyBox() const override { return coll; }
  float mapAdjustY() const override { return adjustYPos; }
  bool Started() const { return started; }
  void WalkAnimation();
  void ShotAnimation();
  void InstatiateBullet();
  void DecreaseLifeAnimation(int i);

  // |camera x - x| <= 0.55 x camera width.
  bool isVisible() const;

  BL_OPERATIONS_DECLARE();

 private:
  void Die();
  void ResumeMovement();
  void ResetRigid();
  void BeginWalk();
  void StartWalk();
  void DieAnimation(bool fadeOut);
  engine::Routine DieAnimationLong();
  void DieAnimationFallDown();
  engine::Routine FadeOut();
  void bulletHit(engine::Collider2D& bullet);
  void showSprite(const engine::Sprite& sprite);
  void setColliderTrigger(bool trigger);
  // Adds the kill's points through the HUD.
  void awardPoints();
  void playDeadClip();
  void playBounceClip();
};

}  // namespace game
