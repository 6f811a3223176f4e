/*
 * Turns key presses and physics steps into the hero's movement, picture and level clock. update()
 * reads input and mostly sets state such as walkActivated, moveVelocity and canIncreaseJump;
 * fixedUpdate() turns that state into the body's velocity, gravity and drag. The feet trigger
 * keeps feetContact, which decides whether the hero may jump on land and whether it shows ground
 * or air frames. Walk frames, the jump boost and the countdown run by name through invoke, so a
 * pending one has to be cancelled before it is started again. start() relies on the frame set
 * chosen in onCreated().
 */
#include "game/player/player_controller.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/excerpt.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/level_services.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/core/tags.h"

namespace game {

using engine::Action;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

// The names given to invoke, invokeRepeating and cancelInvoke in this file are all in this list; a
// method renamed here must be renamed in those strings too.
BL_OPERATIONS(PlayerController, engine::Component, BL_OP(PlayerController, WalkAnimation),
              BL_OP(PlayerController, IncreaseJump), BL_OP(PlayerController, CountDown),
              BL_OP(PlayerController, resumeAfterShot), BL_OP(PlayerController, ResumeWalkAnimation),
              BL_OP(PlayerController, StartProtectedAnimation), BL_OP(PlayerController, StartProtectedByStar),
              BL_OP(PlayerController, DisableProtectedByStar), BL_OP(PlayerController, MoveToBonus),
              BL_OP(PlayerController, ExitBonus), BL_OP(PlayerController, ExitBonusFinish),
              BL_OP(PlayerController, MoveToClouds), BL_OP(PlayerController, MoveToCastle),
              BL_OP(PlayerController, FinishCastle), BL_OP(PlayerController, LevelFinished),
              BL_OP(PlayerController, UpdateScoreTextAlpha), BL_OP(PlayerController, Die))

namespace {

// Map markers stand on their top-left corner; the hero stands on its feet in the middle of that tile.
constexpr Vec3 kMarkerToFeet{0.5f, -1.0f, 0};
// Below this the hero has fallen out of the level.
constexpr float kFallOutY = -14.0f;
// Extra fall speed per physics step, for a snappier fall than the rise.
constexpr float kExtraFall = 1.5f;
// In force while the vertical speed is zero or upward; fixedUpdate() sets the drag to 0 for a
// fall, and setWalkVelocity() makes up for its sideways effect.
constexpr float kRisingDrag = 3.0f;
// The held-jump boost keeps the full upward speed up to this height above the take-off.
constexpr float kBoostHeight = 5.1f;
// A rise that has slowed to this speed, for example under a ceiling, is not boosted again.
constexpr float kBoostMinSpeed = 3.0f;
constexpr float kBoostRate = 0.01f;
// Running off an edge gives this small hop.
constexpr float kRunOffEdgeHop = 3.8f;
// Seconds per count of the level time: 100 counts reach zero after 50 seconds, and the hero dies
// one tick later.
constexpr float kTimerTick = 0.5f;

float sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

// --- set-up ---

void PlayerController::onCreated() {
  GameManager& gm = GameManager::Instance();
  // Set before any frame is drawn, because start() and ChangeFrames() redraw whatever set this
  // points to.
  currentFrameArray = &idleFrames;
  time = StaticStrings::TimeForLevel;
  if (engine::Camera* cam = engine::Camera::main()) backgroundObject = &cam->gameObject();
  gm.player = &gameObject();
  gm.playerController = this;
  LevelServices::provide(*this, this);
  LevelServices::camera().setFollowTarget(&gameObject());
  if (spriteObject) render = spriteObject->getComponent<engine::SpriteRenderer>();
  rigid = getComponent<engine::Rigidbody2D>();
  coll = getComponent<engine::BoxCollider2D>();
  if (rigid) rigid->setGravityScale(kGravityScale);
  // Ready from creation on, for anyone who calls the hero before its start; start() sets them again.
  animationSpeed = animationSpeedSlow;
  moveVelocity = moveVelocitySlow;
}

void PlayerController::start() {
  // The level is built by now: what a checkpoint restores is not overwritten by the builder.
  GameManager& gm = GameManager::Instance();
  // Coins come from the saved progress on a fresh start and at a checkpoint alike; only the score
  // differs between the two.
  gm.coins = SavedProgress::coins();
  LevelServices::hud().UpdateCoinsText(gm.coins, true);
  setScales(false);
  // A marker at (10, 5) puts the feet at (10.5, 4). At a checkpoint restart, restoreCheckpoint()
  // replaces this position with its own.
  transform().setPosition(transform().position() + kMarkerToFeet);
  // Only a fresh start reads the saved power state; a checkpoint restart leaves the small scales
  // set above.
  if (!gm.checkpointReached) {
    gm.Reset();
    restoreSavedState();
    LevelServices::hud().UpdateScoreText(0, true);
  } else {
    restoreCheckpoint();
  }
  rigid = getComponent<engine::Rigidbody2D>();
  coll = getComponent<engine::BoxCollider2D>();
  animationSpeed = animationSpeedSlow;
  moveVelocity = moveVelocitySlow;
  // The camera wall stops the hero and nothing else.
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject());
  // Goes through all 32 layers and switches the wall's collision on for the player's layer and off
  // for the rest.
  for (int layer = 0; layer < 32; ++layer) {
    world.setLayerCollision(kCameraWallPhysicsLayer, layer, layer == kPlayerPhysicsLayer);
  }
  // Comes after the checkpoint is restored, since that may have moved mapBoundsMin, the wall's x.
  if (cameraColliderPrefab) {
    const Vec3 p = {gm.mapBoundsMin, 0, 0};
    cameraCollider = &engine::instantiate(*cameraColliderPrefab, p);
    placeCameraCollider(gm.mapBoundsMin);
  }
  // Drawn only now, when playerColor is settled, so a restored shooting hero appears in its own
  // look at once.
  if (!isDead) setRendererSprite(*currentFrameArray, 0);
  LevelServices::hud().attachOnScreenControls();
}

void PlayerController::restoreSavedState() {
  GameManager& gm = GameManager::Instance();
  const std::string saved = SavedProgress::playerState();
  if (saved.empty()) return;
  auto state = SavedProgress::parsePlayerState(saved);
  if (!state) {
    // Only the level finish writes it, as "p;n"; anything else is damage: start small.
    engine::Log::error("[PlayerController] malformed saved player state " + engine::excerpt(saved) +
                       "; starting small");
    return;
  }
  // A saved state counts up to the level after the one it was saved in: saved in level 3, it is
  // used in level 4 and ignored in level 5.
  if (gm.CurrentLevel > state->level + 1) return;
  if (state->lifes < 1 || state->lifes > 3) {
    engine::Log::error("[PlayerController] saved player state " + engine::excerpt(saved) +
                       " has no such size; starting small");
    return;
  }
  lifes = state->lifes;
  // Size 3 needs the big scales, the right to shoot and look 1 together; size 2 needs the scales
  // alone. No picture is set here because start() draws it afterwards.
  if (lifes == 3) {
    setScales(true);
    canShot = true;
    playerColor = 1;
  } else if (lifes == 2) {
    setScales(true);
  }
}

void PlayerController::restoreCheckpoint() {
  GameManager& gm = GameManager::Instance();
  transform().setPosition(Vec3(gm.checkpointPosition) + kMarkerToFeet);
  gm.mapBoundsMin = gm.checkpointMinMapBounds;
  gm.mapBoundsMax = gm.checkpointMaxMapBounds;
  isSwimming = gm.checkpointIsSwimming;
  exitedBonus = gm.checkpointExitedBonus;
  LevelServices::background().SetSprites(gm.checkpointBackgroundSprites);
  LevelServices::hud().UpdateScoreText(gm.scoreCheckpoint, true);
}

// The sprite is a child, so its scale multiplies the object's: the small hero is drawn at 0.9 *
// 0.8 = 0.72 of the picture's width and 0.55 of its height, the big one at 0.9 of both.
void PlayerController::setScales(bool big) {
  transform().setLocalScale(big ? bigScale : smallScale);
  if (spriteObject) spriteObject->transform().setLocalScale(big ? bigSpriteScale : smallSpriteScale);
}

// Does nothing without a wall, so fixedUpdate() may call it whether or not a prefab was given.
void PlayerController::placeCameraCollider(float x) {
  if (engine::GameObject* wall = cameraCollider.get()) {
    Vec3 p = wall->transform().position();
    p.x = x;
    wall->transform().setPosition(p);
  }
}

void PlayerController::onDestroy() {
  GameManager& gm = GameManager::Instance();
  // Cleared only if it still points here; another hero may have registered itself in the meantime.
  if (gm.playerController == this) gm.playerController.reset();
  LevelServices::withdraw(static_cast<LevelHero*>(this));
}

// --- input ---

void PlayerController::update() {
  if (isDead) return;
  // Presses first: a press and a release in one frame are a one-frame tap (a short jump, a run
  // that stops at once), not a press that stays latched. Until the get-ready intro is over the
  // controls do nothing; what is still held then takes effect when it ends.
  const bool acting = engine::Time::timeScale() != 0 && !GameManager::Instance().introRunning;
  // Presses made during a pause, the intro or the grow animation are dropped, not queued, while
  // releases are still handled below.
  if (acting && !growingUp) handlePresses();
  handleReleases();
}

void PlayerController::handlePresses() {
  if (Input::getActionDown(Action::Left)) StartWalk(true);
  if (Input::getActionDown(Action::Right)) StartWalk(false);
  if (Input::getActionDown(Action::Down)) Squat();
  if (Input::getActionDown(Action::Jump)) Jump();
  if (Input::getActionDown(Action::Run)) {
    Shot();
    RunFast();
  }
}

void PlayerController::handleReleases() {
  // A release ends only its own direction: letting go of left while right is held walks right,
  // and the end of a squat leaves a walk alone.
  const bool leftUp = Input::getActionUp(Action::Left);
  const bool rightUp = Input::getActionUp(Action::Right);
  const bool downUp = Input::getActionUp(Action::Down);
  if (leftUp || rightUp || downUp) {
    const bool ownDirection = walkActivated && ((leftUp && !walkRight) || (rightUp && walkRight));
    // With no walk active, any of these releases still runs CancelWalk(), which ends a squat by
    // showing the idle frame.
    if (ownDirection || !walkActivated) CancelWalk();
    if (ownDirection && engine::Time::timeScale() != 0 && !GameManager::Instance().introRunning) {
      walkInHeldDirection();
    }
  }
  if (Input::getActionUp(Action::Run)) {
    CancelRunFast();
    canShotNow = true;
  }
  if (Input::getActionUp(Action::Jump)) cancelCanIncreaseJump();
}

// With both directions held, or neither, no walk starts. A key that went up in this frame does not
// count as held.
void PlayerController::walkInHeldDirection() {
  const bool left = Input::getAction(Action::Left) && !Input::getActionUp(Action::Left);
  const bool right = Input::getAction(Action::Right) && !Input::getActionUp(Action::Right);
  if (left != right) StartWalk(left);
}

// handlePresses() reacts only to the moment a key goes down, so a key held since before the
// intro's end would go unnoticed without this. A held jump or squat is not picked up.
void PlayerController::resumeHeldControls() {
  if (isDead || growingUp) return;
  walkInHeldDirection();
  if (Input::getAction(Action::Run)) RunFast();
}

void PlayerController::releaseEverything() {
  CancelWalk();
  CancelRunFast();
  canShotNow = true;
  cancelCanIncreaseJump();
}

void PlayerController::onApplicationPause(bool paused) {
  // The keys are let go with the focus; the hero must not walk on by itself meanwhile.
  if (paused && !isDead) releaseEverything();
}

// --- walking ---

void PlayerController::StartWalk(bool GoLeft) {
  if (isEnteringBonus || isDead || growingUp) return;
  // During a walk only a press against the present motion goes on: at vx = 11 a press of right
  // returns here and left turns the hero round. At vx = 0 neither counts as a reversal.
  if (walkActivated) {
    const float vx = GetXVelocity();
    const bool reversal = (vx < 0 && !GoLeft) || (vx > 0 && GoLeft);
    if (!reversal) return;
  }
  walkActivated = true;
  // Each WalkAnimation() schedules the next, so a step left pending would start a second chain and
  // the frames would run too fast.
  cancelInvoke("WalkAnimation");
  walkRight = !GoLeft;
  Flip(GoLeft);
  // In the air the animation waits; the first ground contact starts it.
  if (feetContact > 0) WalkAnimation();
}

void PlayerController::WalkAnimation() {
  // Returning without a new invoke is what ends the cycle. After the level finish these conditions
  // no longer apply, so the scripted walk can animate without walkActivated.
  if (!levelFinished && (isDead || !walkActivated || feetContact <= 0)) return;
  const int n = (walkFrames.empty() ? 0 : static_cast<int>(walkFrames[0].array.size()));
  // The cycle leaves out the set's last frame; a set of one frame shows that frame.
  const int cycle = n - 1;
  // Four frames give a cycle of 3, shown as 0, 1, 2, 0. With one frame or none the cycle is not
  // positive, and the test avoids a remainder by zero.
  currentFrame = cycle > 0 ? (currentFrame + 1) % cycle : 0;
  setRendererSprite(walkFrames, currentFrame);
  // The delay is read anew at each step, so a change between walking and running shows from the
  // next frame on.
  invoke("WalkAnimation", animationSpeed);
}

void PlayerController::CancelWalk() {
  // A key released after the finish must not stop the walk animation that still runs then.
  if (levelFinished) return;
  walkActivated = false;
  cancelInvoke("WalkAnimation");
  if (isDead) return;
  // Only the sideways speed is cleared, so letting go in mid-air leaves the rise or fall as it
  // was.
  if (rigid) rigid->setVelocity({0, GetYVelocity()});
  if (feetContact > 0 && !growingUp && !isEnteringBonus) SetIdleFrame();
}

void PlayerController::ResumeWalkAnimation() {
  if (!walkActivated) {
    if (rigid) rigid->setVelocity({0, GetYVelocity()});
  } else {
    WalkAnimation();
  }
}

void PlayerController::RunFast() {
  if (isSwimming || growingUp) return;
  animationSpeed = animationSpeedFast;
  moveVelocity = moveVelocityFast;
  const float vx = GetXVelocity();
  // A moving hero changes speed at once in its present direction; a standing one only has the new
  // speed noted for its next walk.
  if (vx != 0 && rigid) rigid->setVelocity({sign(vx) * moveVelocityFast, GetYVelocity()});
}

void PlayerController::CancelRunFast() {
  if (growingUp) return;
  animationSpeed = animationSpeedSlow;
  moveVelocity = moveVelocitySlow;
  const float vx = GetXVelocity();
  if (!isDead && vx != 0 && rigid) rigid->setVelocity({sign(vx) * moveVelocitySlow, GetYVelocity()});
}

// Applies a new moveVelocity to a hero already in motion and leaves a standing one at rest.
void PlayerController::ChangeVelocity() {
  const float vx = GetXVelocity();
  if (vx != 0 && rigid) rigid->setVelocity({sign(vx) * moveVelocity, GetYVelocity()});
}

void PlayerController::setWalkVelocity(float vx) {
  // The body's drag damps both axes within the step; it is there for the jump's feel, so the walk
  // is set that much faster and the hero really moves at vx.
  const float damping = 1.0f + engine::Time::fixedDeltaTime() * rigid->drag();
  // With drag 3 and a step of 0.02 s, a walk at 11 is set as 11 * 1.06 = 11.66. In a fall the drag
  // is 0 and vx is used as it is. The caller must have checked rigid.
  rigid->setVelocity({vx * damping, GetYVelocity()});
}

// --- physics step ---

void PlayerController::fixedUpdate() {
  if (!rigid) return;
  GameManager& gm = GameManager::Instance();
  const bool dynamic = rigid->bodyType() == engine::BodyType::Dynamic;
  if (!isDead) {
    const float px = transform().position().x;
    const float half = gm.cameraWidth / 2;
    // Until the camera has measured its view there is no left bound to keep.
    if (half > 0 && px > half && gm.mapBoundsMin < px - half && px < gm.mapBoundsMax - half) {
      // The left bound only ever moves right here: with a view 20 wide and the hero at x = 35, a
      // bound of 22 becomes 25, and walking back leaves it there. It stops moving once the view
      // would pass mapBoundsMax.
      gm.mapBoundsMin = px - half;
      placeCameraCollider(gm.mapBoundsMin);
    }
    // Scripted moves may take the hero below this height, so they are exempt.
    if (!isEnteringBonus && transform().position().y <= kFallOutY) {
      startRoutine(Die(false));
      return;
    }
    if (!growingUp) {
      // Checked at every step, not just on contact: a hero still on the trap when its protection
      // ends is hit then.
      if (collidesWithTrap && !isProtected) DecreaseLife();
      // That hit may have killed the hero, and a dead one must not be set walking.
      if (isDead) return;
      // Any speed below 1 counts as stopped: 0.6 is set going again, 1.2 is left alone.
      if (walkActivated && std::floor(std::fabs(GetXVelocity())) == 0) {
        rigid->setVelocity({isFlipped() ? -moveVelocity : moveVelocity, GetYVelocity()});
      }
    }
  }
  // Swimming has its own, gentler gravity.
  if (dynamic) rigid->setGravityScale(isSwimming ? kSwimGravityScale : kGravityScale);
  const float vy = GetYVelocity();
  if (vy < 0) {
    // Once the hero falls, the boost is over for this jump even if the key stays down.
    canIncreaseJump = false;
    if (dynamic) rigid->setDrag(0);
    // Added on top of gravity at each step: -2 becomes -3.5. A living swimmer is spared so that it
    // sinks slowly; a dead hero drops fast even in water.
    if (!(isSwimming && !isDead)) rigid->setVelocity({GetXVelocity(), vy - kExtraFall});
    if (feetContact == 0 && !isSwimming && !isDead) {
      // The bounds are tested first because a set may lack this look. Comparing with the sprite on
      // show avoids setting the same frame again at every step of the fall.
      const bool showsJump = playerColor < static_cast<int>(jumpFrames.size()) &&
                             !jumpFrames[playerColor].array.empty() && render &&
                             render->sprite() == jumpFrames[playerColor].array[0];
      if (!showsJump) {
        cancelInvoke("WalkAnimation");
        SetJumpFrame();
      }
    }
  } else if (!growingUp && !levelFinished) {
    rigid->setDrag(kRisingDrag);
  }
  // Set at each step, so a collision that slows the hero does not end the walk. The vertical speed
  // is read again inside, which keeps the extra fall added above.
  if (!isDead && walkActivated && dynamic) setWalkVelocity(walkRight ? moveVelocity : -moveVelocity);
}

// --- jumping ---

void PlayerController::Jump() {
  if (isEnteringBonus || isDead || growingUp || !rigid) return;
  if (!isSwimming) {
    // On land a jump needs ground under the feet; a swim stroke below does not and can be repeated
    // freely.
    if (feetContact < 1) return;
    LevelServices::sounds().PlayJumpNormalSound();
    canIncreaseJump = true;
    cancelInvoke("WalkAnimation");
    setRendererSprite(jumpFrames, 0);
    // The boost height is measured from here: a take-off at y = 2 can be boosted until y = 7.1.
    jumpStart = transform().position().y;
    rigid->setVelocity({GetXVelocity(), jumpDistance});
    cancelInvoke("IncreaseJump");
    // Runs until the key is released. After the boost has ended the ticks find canIncreaseJump
    // false and do nothing.
    invokeRepeating("IncreaseJump", kBoostRate, kBoostRate);
  } else {
    LevelServices::sounds().PlayJumpWaterSound();
    rigid->setVelocity({GetXVelocity(), jumpDistanceSwim});
    if (bubble) {
      const Vec3 p = transform().position();
      // The bubble appears one unit ahead of the hero: at (10, 2) facing left it starts at (9,
      // 3.4).
      engine::instantiate(*bubble, {p.x + (isFlipped() ? -1.0f : 1.0f), p.y + 1.4f, 0});
    }
  }
}

void PlayerController::IncreaseJump() {
  if (!canIncreaseJump || isSwimming || !rigid) return;
  // Both limits must hold, and the speed is then put back to the full jumpDistance, so gravity and
  // drag take effect only after the boost.
  if (transform().position().y - jumpStart < kBoostHeight && GetYVelocity() > kBoostMinSpeed) {
    rigid->setVelocity({GetXVelocity(), jumpDistance});
  }
}

void PlayerController::cancelCanIncreaseJump() {
  cancelInvoke("IncreaseJump");
  canIncreaseJump = false;
}

// --- ground contact ---

void PlayerController::TriggerEnter2DPlayerFeet(engine::Collider2D& other) {
  if (!other.compareTag(Tags::Physics) || levelFinished || isDead) return;
  // Counts overlapping colliders: on the seam of two tiles it is 2, and leaving one still leaves
  // the hero grounded.
  feetContact++;
  // Only the first contact is a landing. Calling WalkAnimation() for each further tile would add
  // another chain of steps.
  if (feetContact == 1) {
    if (!walkActivated) {
      if (rigid) rigid->setVelocity({0, GetYVelocity()});
      SetIdleFrame();
    } else {
      WalkAnimation();
    }
  }
  if (isSwimming) {
    moveVelocity = moveVelocitySwimSlow;
    ChangeVelocity();
  }
}

void PlayerController::TriggerStay2DPlayerFeet(engine::Collider2D& other) {
  if (!other.compareTag(Tags::Physics) || isDead || isEnteringBonus) return;
  // Puts right a count that fell to 0 while the feet still touch ground; otherwise the hero could
  // not jump there.
  if (feetContact == 0) feetContact = 1;
}

void PlayerController::TriggerExit2DPlayerFeet(engine::Collider2D& other) {
  if (!other.compareTag(Tags::Physics) || isDead || isEnteringBonus) return;
  DecreaseFeetContact();
  if (isSwimming) {
    moveVelocity = moveVelocitySwimFast;
    ChangeVelocity();
  }
}

void PlayerController::IncreaseFeetContact() {
  feetContact++;
}

void PlayerController::DecreaseFeetContact() {
  // Held at 0, since a negative count would make the next landing miss the test for 1.
  if (feetContact > 0) feetContact--;
  if (feetContact != 0) return;
  cancelInvoke("WalkAnimation");
  SetJumpFrame();
  // A jump also leaves the ground but has a positive vertical speed, so its take-off is not
  // replaced by the hop. The exact comparison works because RunFast() copies this very value.
  if (moveVelocity == moveVelocityFast && GetYVelocity() <= 0 && rigid) {
    rigid->setVelocity({GetXVelocity(), kRunOffEdgeHop});
  }
}

// --- frames, swimming, squatting ---

void PlayerController::SetIdleFrame() {
  if (!isDead) setRendererSprite(idleFrames, 0);
}

void PlayerController::SetSquatFrame() {
  if (!isDead) setRendererSprite(squatFrames, 0);
}

void PlayerController::SetJumpFrame() {
  if (isDead) return;
  if (isSwimming) {
    // The flag keeps a second routine from starting while one still plays its strokes.
    if (swimAnimationinished) startRoutine(SwimAnimation());
    return;
  }
  setRendererSprite(jumpFrames, 0);
}

engine::Routine PlayerController::SwimAnimation() {
  while (true) {
    if (isDead) co_return;
    swimAnimationinished = false;
    const int n = swimFrames.empty() ? 0 : static_cast<int>(swimFrames[0].array.size());
    for (int i = 0; i < n; ++i) {
      // On the ground the frames are skipped but their time still passes, so the stroke keeps its
      // length.
      if (feetContact == 0 && !isDead) setRendererSprite(swimFrames, i);
      co_await engine::waitSeconds(animationSpeedSlow);
    }
    // Without frames the loop above never waits, and this pause keeps the routine from spinning
    // forever in one step.
    if (n == 0) co_await engine::waitSeconds(animationSpeedSlow);
    swimAnimationinished = true;
    // The strokes loop while the hero floats, and only while it still swims.
    if (!(feetContact == 0 && !isDead && isSwimming)) co_return;
  }
}

void PlayerController::Squat() {
  if (isEnteringBonus || isDead || growingUp) return;
  // A moving or falling hero neither squats nor enters a pipe from here.
  if (GetXVelocity() != 0 || GetYVelocity() != 0) return;
  SetSquatFrame();
  if (collidesWithBonusEnter || collidesWithBonusExit) EnterPipe();
}

void PlayerController::Flip(bool GoLeft) {
  transform().setRotation(GoLeft ? engine::Quat(0, 1, 0, 0) : engine::Quat::identity());
}

// The exact comparison holds because Flip() writes a y of exactly 1 for left, and the identity
// rotation has 0. A turn set in another way may not be recognised.
bool PlayerController::isFlipped() const {
  return transform().rotation().y == 1;
}

void PlayerController::setRendererSprite(FrameSet& array, int index) {
  // Noted before the checks, even when nothing can be drawn, so ChangeFrames() can show the same
  // pose in the other look. The address is kept, so the set must outlive the call.
  currentFrameArray = &array;
  currentFrameIndex = index;
  // A hero made without pictures (tools, some tests) shows nothing and says nothing.
  if (!render || array.empty()) return;
  // Checks the look first, then the frame within it; on a miss the old picture stays.
  if (playerColor < 0 || playerColor >= static_cast<int>(array.size()) || index < 0 ||
      index >= static_cast<int>(array[playerColor].array.size())) {
    engine::Log::error("[PlayerController] no frame " + std::to_string(index) + " in look " +
                       std::to_string(playerColor));
    return;
  }
  render->setSprite(array[playerColor].array[index]);
}

void PlayerController::ChangeFrames(bool normalState) {
  playerColor = normalState ? 0 : 1;
  if (currentFrameArray) setRendererSprite(*currentFrameArray, currentFrameIndex);
}

void PlayerController::setCanShot(bool value) {
  canShot = value;
}

float PlayerController::GetXVelocity() const {
  return rigid ? rigid->velocity().x : 0;
}
float PlayerController::GetYVelocity() const {
  return rigid ? rigid->velocity().y : 0;
}
bool PlayerController::isFalling() const {
  return GetYVelocity() < 0;
}

// Gives half the height of the picture's bounds: 1.8 units high gives 0.9. Without a renderer it
// is 0.
float PlayerController::rendererHeight() const {
  return render ? render->bounds().height / 2 : 0;
}

const engine::Sprite& PlayerController::shownSprite() const {
  // Static because the method returns a reference, which must stay valid after the call.
  static const engine::Sprite none;
  return render ? render->sprite() : none;
}

// --- level timer ---

void PlayerController::startTimer() {
  // A second start replaces the running timer; two of them would count at double speed.
  cancelInvoke("CountDown");
  invokeRepeating("CountDown", kTimerTick, kTimerTick);
}

void PlayerController::StopTimer() {
  cancelInvoke("CountDown");
}

void PlayerController::CountDown() {
  // Zero stays on the label for one tick before the hero dies, and the timer is stopped first so
  // that this happens once. A negative time neither counts nor kills.
  if (time < 1) {
    if (time == 0) {
      StopTimer();
      startRoutine(Die(true));
    }
    return;
  }
  // Tested before the subtraction, so the warning comes on the tick that takes the label one below
  // this value, and once per countdown.
  if (time == StaticStrings::PlayHurryUpSoundWhenTime) {
    LevelServices::hud().ShowHurryUpText();
    LevelServices::sounds().PlayRunningTimeSound();
  }
  time--;
  LevelServices::hud().UpdateTimeText(time);
}

}  // namespace game
