// Throwing projectiles.

#include "engine/core/engine.h"
#include "game/core/level_services.h"
#include "game/player/player_controller.h"

namespace game {

namespace {
// Where a projectile appears, from the hero's feet, whichever way the hero faces.
constexpr float kShotOffsetX = 0.71f;
constexpr float kShotOffsetY = 1.4f;
constexpr float kShotPose = 0.16f;
}  // namespace

// Needs both flags: canShot is the power gained at lifes 3, and canShotNow is used up by each
// shot. A swimming hero keeps his frames, while otherwise the throwing pose stays for 0.16 seconds
// until resumeAfterShot.
void PlayerController::Shot() {
  if (!canShotNow || !canShot || isEnteringBonus || growingUp || isDead) return;
  LevelServices::sounds().PlayShotSound();
  canShotNow = false;
  if (BulletPrefab) {
    const engine::Vec3 p = transform().position();
    engine::instantiate(*BulletPrefab, {p.x + kShotOffsetX, p.y + kShotOffsetY, 0});
  }
  if (!isSwimming) {
    cancelInvoke("WalkAnimation");
    setRendererSprite(shotFrames, 0);
    invoke("resumeAfterShot", kShotPose);
  }
}

// Picks the frame by what the hero does now, as he may have jumped or landed during the pose.
void PlayerController::resumeAfterShot() {
  if (feetContact == 0) {
    SetJumpFrame();
  } else if (walkActivated) {
    ResumeWalkAnimation();
  } else if (!isDead) {
    setRendererSprite(idleFrames, 0);
  }
}

}  // namespace game
