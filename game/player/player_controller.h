#pragma once
// The hero: the component on the player's object. Its code spans several files by concern:
//   player_controller.cpp           set-up, input, walking, running, jumping, swimming, ground contact,
//                                   squatting, frames and facing, the camera's left wall, the timer
//   player_controller_shot.cpp      throwing projectiles
//   player_controller_contacts.cpp  what the body touches, power-ups, hits, star power, death
//   player_controller_finish.cpp    bonus areas (pipes, balloon, clouds) and the level finish
//
// Geometry: the object's origin is the middle of the hero's feet; the set-up (start, once the level
// is built) moves it from the map marker's top-left corner to the middle of the marker's bottom edge.
// Every collider is centred on x = 0, so the 180° turn that faces the hero left mirrors nothing
// sideways. Small and big hero share the frames and differ only in scale.
//
// Careful: input, walking, jumping and squatting are ignored while isEnteringBonus, growingUp,
// levelFinished or isDead; the scripted moves rely on it.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/templates.h"
#include "engine/render/sprite.h"
#include "game/core/level_services.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

class PlayerController : public engine::Component, public LevelHero {
 public:
  // The frames of one animation in one look.
  struct ArraySprite2D {
    std::vector<engine::Sprite> array;
  };
  // Indexed by playerColor: element 0 the normal look, element 1 the shooting look.
  using FrameSet = std::vector<ArraySprite2D>;

  // The hero's share of the world's gravity (-9.81 units/s²), chosen by measurement (PlayerJumps in
  // tests/game/player_movement_test.cpp). With the jump speed of 20, the drag of 3 while rising and
  // the boost that holds 20 up to 5.1 tiles, a tapped jump rises 2.47 tiles (top after 0.32 s) and a
  // fully held one 7.54 (top after 0.60 s). The held jump is the tap's rise on top of the boost, so
  // these two are as close to 2.5-3 and 6.5-7.5 as one gravity gets.
  static constexpr float kGravityScale = 4.1f;
  // In water the hero sinks slowly; a stroke (17 units/s) lifts it about 3.6 tiles.
  static constexpr float kSwimGravityScale = 1.0f;

  // --- template values ---
  FrameSet idleFrames;   // frame 0 is used
  FrameSet jumpFrames;   // frame 0 is used
  FrameSet squatFrames;  // frame 0 is used
  FrameSet shotFrames;   // frame 0 is used
  FrameSet dieFrames;    // frame 0 is used
  FrameSet walkFrames;   // the cycle shows frames 0 .. N-2
  FrameSet swimFrames;
  float animationSpeedSlow = 0.15f;  // seconds per walk frame when walking, and per swim frame
  float animationSpeedFast = 0.05f;  // seconds per walk frame when running
  float moveVelocitySlow = 11;       // walking speed, units per second
  float moveVelocityFast = 18;       // running speed
  float moveVelocitySwimSlow = 5;    // swimming and touching ground
  float moveVelocitySwimFast = 8;    // swimming in open water
  float growAnimationDelay = 0.06f;  // step time of the grow / shrink animation
  const engine::Template* BulletPrefab = nullptr;
  const engine::Template* cameraColliderPrefab = nullptr;  // invisible wall at the camera's left edge
  const engine::Template* bubble = nullptr;                // released at each swim stroke
  engine::Ref<engine::GameObject> spriteObject;            // child with the sprite renderer
  engine::AudioClipRef DiamondClip;

  // --- state ---
  bool canShotNow = true;  // the shoot key was released since the last shot
  engine::Ref<engine::GameObject> cameraCollider;
  engine::Ref<engine::GameObject> backgroundObject;  // the main camera's object
  engine::Ref<engine::GameObject> flagObject;        // the waving flag at the finish
  bool exitedBonus = false;                          // back from the bonus area
  float jumpDistance = 20;                           // upward speed of a jump
  float jumpDistanceSwim = 17;                       // upward speed of a swim stroke
  float animationSpeed = 0;                          // current seconds per walk frame
  float moveVelocity = 0;                            // current horizontal speed
  int playerColor = 0;                               // look: 0 normal, 1 shooting
  bool canShot = false;
  bool isDead = false;
  int lifes = 1;                         // 1 small, 2 big, 3 big and shooting (0 once dead)
  engine::Rigidbody2D* rigid = nullptr;  // companions on the player's own object
  engine::SpriteRenderer* render = nullptr;
  engine::BoxCollider2D* coll = nullptr;
  bool canIncreaseJump = false;  // the held-jump boost may still act
  engine::Vec3 smallScale{0.9f, 0.55f, 1};
  engine::Vec3 bigScale{0.9f, 0.9f, 1};
  engine::Vec3 smallSpriteScale{0.8f, 1, 1};
  engine::Vec3 bigSpriteScale{1, 1, 1};
  int currentFrame = 0;  // position in the walk cycle
  float jumpStart = 0;   // world y where the current jump began
  int feetContact = 0;   // ground colliders the feet touch
  bool walkActivated = false;
  bool growingUp = false;
  bool isProtected = false;
  bool isProtectedByStar = false;
  FrameSet* currentFrameArray = nullptr;  // the frame set shown (one of the sets above)
  int currentFrameIndex = 0;
  bool collidesWithTrap = false;
  bool collidesWithBonusEnter = false;
  bool collidesWithBonusExit = false;
  float bonusEnterXPos = 0;
  bool isEnteringBonus = false;  // a scripted move runs
  bool levelFinished = false;
  bool isSwimming = false;
  bool swimAnimationinished = true;  // no swim stroke is running
  bool walkRight = false;
  engine::Ref<engine::GameObject> ScoreText;  // the finish bonus label
  int time = 0;                               // remaining level time in ticks

  // --- hooks ---
  void onCreated() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;

  // --- movement and animation ---
  void StartWalk(bool GoLeft) override;
  void CancelWalk() override;
  // Walks in the one direction still held, if there is one (after the other was let go).
  void walkInHeldDirection();
  // At the intro's end: what the player already holds takes effect (a walk, running).
  void resumeHeldControls() override;
  void WalkAnimation();  // one walk-frame step
  void ResumeWalkAnimation();
  void RunFast() override;
  void CancelRunFast() override;
  void Jump() override;
  void IncreaseJump();
  void cancelCanIncreaseJump() override;
  void Squat() override;
  void startTimer() override;
  void StopTimer() override;
  void CountDown();
  void Flip(bool GoLeft);
  bool isFlipped() const override;
  void setRendererSprite(FrameSet& array, int index);
  void SetIdleFrame();
  void SetJumpFrame();
  void SetSquatFrame();
  void ChangeFrames(bool normalState);
  void setCanShot(bool canShot);
  void IncreaseFeetContact();
  void DecreaseFeetContact();
  void ChangeVelocity();
  float GetXVelocity() const;
  float GetYVelocity() const override;
  bool isFalling() const;
  float rendererHeight() const;
  bool isWalkActivated() const { return walkActivated; }
  bool GetDead() const { return isDead; }
  int GetLifesCount() const { return lifes; }
  bool isLevelFinished() const { return levelFinished; }

  // --- as the level's other pieces see the hero ---
  bool heroIsDead() const override { return isDead; }
  int heroLifes() const override { return lifes; }
  bool heroWalkActivated() const override { return walkActivated; }
  bool heroLevelFinished() const override { return levelFinished; }
  bool heroExitedBonus() const override { return exitedBonus; }
  void allowNextShot() override { canShotNow = true; }
  engine::Routine SwimAnimation();

  // From PlayerFeetController: contacts of the feet trigger (only "Physics" ones count).
  void TriggerEnter2DPlayerFeet(engine::Collider2D& other);
  void TriggerStay2DPlayerFeet(engine::Collider2D& other);
  void TriggerExit2DPlayerFeet(engine::Collider2D& other);

  // --- projectiles ---
  void Shot() override;
  void resumeAfterShot();

  // --- contacts, power-ups, hits and death (player_controller_contacts.cpp) ---
  void TriggerEnter2D(engine::Collider2D& other);
  void TriggerExit2D(engine::Collider2D& other);
  void JumpEnemy();
  void IncreaseLife();
  void IncreaseLifeTo(int life);
  void DecreaseLife();
  engine::Routine Die(bool addForce);
  engine::Routine GrowAnimation(bool growUp, bool shotState);
  void StartProtectedAnimation(int i);
  void StartProtectedByStar(int i);
  void DisableProtectedByStar() override;
  bool isOverOtherObject(engine::GameObject& other) const;

  // --- bonus areas and the level finish (player_controller_finish.cpp) ---
  // Squat() calls it when standing still at an entry or exit pipe.
  void EnterPipe();
  void MoveToBonus();
  void ExitBonus();
  void ExitBonusBase(float x, float y);
  void ExitBonusFinish();
  void MoveToClouds();
  void LevelFinish(float x);
  void MoveToCastle(float x);
  void FinishCastle();
  void LevelFinished(bool gameComplete);
  // LevelFinished, with `alsoUnlock` (> 0) a level to unlock in the same transaction as the finish's
  // saves (a boss opens the next world).
  void LevelFinishedUnlocking(bool gameComplete, int alsoUnlock) override;
  engine::Routine CountDownCoins(bool newHighScore, int highScore);
  engine::Routine WaitForRealSeconds(float seconds);
  void UpdateScoreTextAlpha(float val);

  // --- contacts and scripted moves: the steps the contacts start (player_controller_contacts.cpp,
  // player_controller_finish.cpp) ---
  void EnemyContact(engine::GameObject& enemyPart);  // the enemy's part the body touched
  void CheckpointSave(engine::GameObject& checkpoint);
  void LeaveClouds();
  void BaloonRide(engine::GameObject& baloon);
  void FlagTouched(engine::GameObject& pole);
  // The flag's bonus for h = hero y - pole y + 7.
  static int FlagBonusForHeight(float h);
  // The finish panel's count-up has reached the score.
  bool countUpDone() const { return countUpDone_; }

  // --- for tests and tools ---
  // The frame the renderer shows (empty when none).
  const engine::Sprite& shownSprite() const;

  BL_OPERATIONS_DECLARE();

 private:
  // Moves the camera wall to x, keeping its y.
  void placeCameraCollider(float x);
  // Applies the small or big scales to the object and the sprite child.
  void setScales(bool big);
  // Reads the saved power state; a malformed value is logged and read as none.
  void restoreSavedState();
  void restoreCheckpoint();
  // Keys released: handled even while the game is paused, so nothing stays held.
  void handleReleases();
  void handlePresses();
  // Sets the horizontal velocity so that the body moves at vx after this step's drag.
  void setWalkVelocity(float vx);
  // Every held action let go, as if released (focus loss, pause).
  void releaseEverything();

  // --- contacts and scripted moves ---
  void growAfterLifeChange();
  void setSortingOrder(int order);
  // Where the slide down the pole at x ends: on the ground under it.
  float slideEndY(float x, float fromY) const;
  const char* lastHitCause_ = "enemy";  // what the next hit's death is put down to in the report
  bool finishSaved_ = false;
  bool countUpDone_ = false;
};

}  // namespace game
