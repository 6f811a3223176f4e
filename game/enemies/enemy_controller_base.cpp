/*
 * Drives an enemy from sleep to removal and gives its companion components operations to steer it.
 * fixedUpdate queues BeginWalk when the camera is near; StartWalk then sets the speed and starts
 * WalkAnimation, which re-invokes itself by name and hands over to ShotAnimation and back.
 * Contacts come in through TriggerEnter2D and TriggerStay2D and can end in a turn, a lost life or
 * a death. lifes, paused and isSliding are the shared state that decides which of these still act.
 * StopMovement cancels pending invokes and tweens, so follow-ups must be queued after it.
 */
#include "game/enemies/enemy_controller_base.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_events.h"

namespace game {

// The names passed as strings to invoke, isInvoking and onComplete below all stand in this list; a
// rename has to change both.
BL_OPERATIONS(EnemyControllerBase, engine::Component, BL_OP(EnemyControllerBase, BeginWalk),
              BL_OP(EnemyControllerBase, ResumeMovement), BL_OP(EnemyControllerBase, WalkAnimation),
              BL_OP(EnemyControllerBase, ShotAnimation), BL_OP(EnemyControllerBase, InstatiateBullet),
              BL_OP(EnemyControllerBase, DecreaseLifeAnimation), BL_OP(EnemyControllerBase, DisableEnemy),
              BL_OP(EnemyControllerBase, DecreaseLife), BL_OP(EnemyControllerBase, StopMovement))

void EnemyControllerBase::onCreated() {
  rigid = getComponent<engine::Rigidbody2D>();
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);
  animator = getComponent<engine::Animator>();
  coll = getComponent<engine::BoxCollider2D>();
  if (!rigid || !render || !coll) {
    engine::Log::error("[enemy] " + gameObject().name() +
                       ": the template lacks a rigid body, sprite renderer or box collider");
  }
  // Enemies pass through each other and the hero; their triggers decide what a meeting does.
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject());
  world.setLayerCollision(kPhysicsLayer, kPhysicsLayer, false);
  world.setLayerCollision(kPhysicsLayer, PhysicsLayers::Player, false);
  isWalkable = !walkSprites.empty();
  if (isKinematic && rigid) rigid->setKinematic(true);
  // Held until StartWalk sets a non-zero speed; meanwhile TriggerEnter2D ignores contacts and
  // fixedUpdate does not turn the enemy.
  paused = true;
  // A negative setting means the last frame: 5 shot sprites give 4.
  if (canShot && shotOnFrame < 0) shotOnFrame = static_cast<int>(ShotSprites.size()) - 1;
  if (render && !walkSprites.empty() && render->sprite().texture() == nullptr) render->setSprite(walkSprites.front());
}

bool EnemyControllerBase::isVisible() const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const float camX = cam->transform().position().x;
  // With a camera 20 units wide the limit is 11, one unit beyond the screen's edge at 10, so
  // enemies wake just before they come into view.
  return std::fabs(camX - transform().position().x) <= kVisibleWidthShare * GameManager::Instance().cameraWidth;
}

void EnemyControllerBase::fixedUpdate() {
  // isInvoking keeps later steps from queueing BeginWalk again; once queued, it runs even if the
  // camera moves away.
  if (!started) {
    // Waking: only the living are woken (one killed while it waited stays a corpse).
    if (lifes >= 1 && !isInvoking("BeginWalk") && isVisible()) invoke("BeginWalk", movemeneDelay);
  } else {
    // A walker that should be moving but has almost no horizontal speed has been stopped by a
    // wall, so it turns round.
    if (lifes >= 1 && !paused && isWalkable && startWalkAfterCreate && rigid &&
        std::fabs(rigid->velocity().x) <= kStoppedSpeed) {
      Flip();
      if (isSliding && isVisible()) playBounceClip();
    }
  }
  // Checked for the dead as well: this is how corpses that fall through the ground get removed.
  if (transform().position().y <= kFallOutY) DisableEnemy();
}

void EnemyControllerBase::BeginWalk() {
  if (lifes < 1) return;
  started = true;
  cancelInvoke();
  StartWalk();
}

void EnemyControllerBase::StartWalk() {
  if (!isWalkable || !rigid) return;
  const engine::Vec2 v = GetVelocity(false);
  rigid->setVelocity(v);
  // An enemy with speed 0 stays paused, or fixedUpdate would take it for one stopped by a wall and
  // flip it on each step.
  if (v.x != 0) paused = false;
  WalkAnimation();
}

engine::Vec2 EnemyControllerBase::GetVelocity(bool flip) const {
  const float speed = isSliding ? slideVelocity : movementVelocity;
  // Turned about the vertical axis: walks right.
  float x = transform().rotation().y == 0 ? -speed : speed;
  if (flip) x = -x;
  return {x, 0};
}

// Goes by the renderer's flipX and not by the current velocity, which is near zero at a wall. The
// vertical speed is kept, so a falling enemy goes on falling.
void EnemyControllerBase::Flip() {
  if (!rigid || !render) return;
  const float speed = isSliding ? slideVelocity : movementVelocity;
  const float vy = rigid->velocity().y;
  if (render->flipX()) {
    rigid->setVelocity({-speed, vy});
    render->setFlipX(false);
  } else {
    rigid->setVelocity({speed, vy});
    render->setFlipX(true);
  }
}

void EnemyControllerBase::Flip(bool GoLeft) {
  if (render) render->setFlipX(!GoLeft);
}

bool EnemyControllerBase::isFlipped() const {
  return render && render->flipX();
}

void EnemyControllerBase::showSprite(const engine::Sprite& sprite) {
  if (render) render->setSprite(sprite);
}

void EnemyControllerBase::WalkAnimation() {
  if (animationSpeed <= 0 || walkSprites.empty()) return;
  const int n = static_cast<int>(walkSprites.size());
  currentFrame = (currentFrame + 1) % n;
  showSprite(walkSprites[currentFrame]);
  if (canShot && shotEveryLoopCount >= 1 && currentFrame == n - 1) {
    if (walkLoopsCount == shotEveryLoopCount) {
      cancelInvoke("WalkAnimation");
      invoke("ShotAnimation", animationSpeed);
    } else {
      invoke("WalkAnimation", animationSpeed);
    }
    // Counts 1 to shotEveryLoopCount after an initial 0. With a setting of 2, the loop ends see 0,
    // 1, 2, 1, 2: the first shot follows the third loop, then one comes every second loop.
    walkLoopsCount = (walkLoopsCount % shotEveryLoopCount) + 1;
    return;
  }
  invoke("WalkAnimation", animationSpeed);
}

void EnemyControllerBase::ShotAnimation() {
  if (ShotSprites.empty()) {
    invoke("WalkAnimation", animationSpeed);
    return;
  }
  const int n = static_cast<int>(ShotSprites.size());
  currentFrame = (currentFrame + 1) % n;
  showSprite(ShotSprites[currentFrame]);
  // The bullet leaves one frame time after this picture appears.
  if (currentFrame == shotOnFrame) invoke("InstatiateBullet", animationSpeed);
  if (currentFrame == n - 1) {
    ++shotCountDone;
    cancelInvoke("ShotAnimation");
    currentFrame = 0;
    // The shot frames run shotCount times before the walk takes over again.
    if (shotCountDone == shotCount) {
      shotCountDone = 0;
      invoke("WalkAnimation", animationSpeed);
    } else {
      invoke("ShotAnimation", animationSpeed);
    }
    return;
  }
  invoke("ShotAnimation", animationSpeed);
}

void EnemyControllerBase::InstatiateBullet() {
  if (!BulletPrefab) return;
  const engine::Vec3 p = transform().position();
  engine::instantiate(*BulletPrefab, {p.x + spawnBulletAtPosition.x, p.y + spawnBulletAtPosition.y, 0});
}

// Does not look at isProtected; bulletHit checks it before calling. With pauseEnemyWhenLifesCount
// 1, a hit at 2 lives leaves 1 and stops the enemy, and ResumeMovement gives the life back after 5
// seconds; a second hit before that kills it. At the default 0 the pause is never reached, because
// death is tested first.
void EnemyControllerBase::DecreaseLife() {
  --lifes;
  if (lifes <= 0) {
    Die();
  } else if (lifes == pauseEnemyWhenLifesCount) {
    StopMovement();
    if (dieSprites.size() == 1) showSprite(dieSprites.front());
    invoke("ResumeMovement", increaseLifeTime);
  } else if (animateWhenDecreaseLife) {
    DecreaseLifeAnimation(0);
  }
  // Sent for a fatal hit too, after the "kill" from Die.
  enemyEvent("hit", *this);
}

void EnemyControllerBase::DecreaseLifeToZero() {
  lifes = 0;
  Die();
}

void EnemyControllerBase::ResumeMovementInvoke() {
  invoke("ResumeMovement", increaseLifeTime);
}

void EnemyControllerBase::ResumeMovement() {
  paused = false;
  ++lifes;
  // Undoes the kinematic, weightless body that StopMovement left, before StartWalk sets it moving.
  ResetRigid();
  StartWalk();
}

void EnemyControllerBase::ResetRigid() {
  if (rigid) {
    rigid->setKinematic(false);
    rigid->setGravityScale(1);
  }
  setColliderTrigger(false);
}

void EnemyControllerBase::setColliderTrigger(bool trigger) {
  if (coll) coll->setTrigger(trigger);
}

void EnemyControllerBase::DecreaseLifeAnimation(int i) {
  if (i == 0) isProtected = true;
  if (i >= kBlinkSteps) {
    isProtected = false;
    return;
  }
  // Every step fades, the first too: eight fades in 0.8 s, then the protection ends.
  engine::TweenOptions o;
  o.time = kBlinkFadeTime;
  o.name = "EnemyBlink";
  o.onComplete = "DecreaseLifeAnimation";
  o.onCompleteParams = i + 1;
  // Even steps fade to 0.4 and odd ones back to 1. The last fade is step 7, so the sprite ends
  // opaque; an odd kBlinkSteps would leave it faint.
  engine::Tween::fadeTo(gameObject(), i % 2 == 1 ? 1.0f : 0.4f, o);
}

// Callers bring lifes below 1 first. A sliding kind drops straight down, a fallDownAfterDie kind
// falls under gravity, and the rest stay where they died and play their death there. The collider
// becomes a trigger in all three, so the corpse blocks nothing.
void EnemyControllerBase::Die() {
  if (canSlide) {
    cancelInvoke();
    StopMovement();
    setColliderTrigger(true);
    DieAnimationFallDown();
  } else if (fallDownAfterDie) {
    StopMovement();
    DieAnimation(false);
    setColliderTrigger(true);
    if (rigid) {
      // Must come after StopMovement, which has just made the body kinematic and weightless.
      rigid->setKinematic(false);
      rigid->setGravityScale(1);
    }
  } else {
    StopMovement();
    setColliderTrigger(true);
    DieAnimation(true);
  }
  enemyEvent("kill", *this);
}

void EnemyControllerBase::DieAnimationFallDown() {
  if (!dieSprites.empty()) showSprite(dieSprites.front());
  if (rigid) rigid->setVelocity({0, kShellDropSpeed});
}

void EnemyControllerBase::DieAnimation(bool fadeOut) {
  awardPoints();
  // With two or more pictures fadeOut plays no part: DieAnimationLong removes the enemy itself.
  if (dieSprites.size() >= 2) {
    startRoutine(DieAnimationLong());
    return;
  }
  if (dieSprites.size() == 1) showSprite(dieSprites.front());
  if (gameObject().activeInHierarchy() && fadeOut) startRoutine(FadeOut());
}

engine::Routine EnemyControllerBase::DieAnimationLong() {
  for (const engine::Sprite& s : dieSprites) {
    showSprite(s);
    co_await engine::waitSeconds(animationSpeed);
  }
  if (!dontDestroyWhenDie) DisableEnemy();
}

engine::Routine EnemyControllerBase::FadeOut() {
  // With the defaults the enemy is removed 2 seconds after death: 1 waiting, 1 fading.
  co_await engine::waitSeconds(waitSecondsToAnimateDie);
  engine::TweenOptions o;
  o.time = dieFadeOutDuration;
  o.name = "EnemyFadeOut";
  o.onComplete = "DisableEnemy";
  engine::Tween::fadeTo(gameObject(), 0, o);
}

void EnemyControllerBase::DieFlipVertical() {
  if (isVisible()) playDeadClip();
  if (flipAfterDieByBullet) {
    engine::Tween::stop(gameObject());
    lifes = 0;
    cancelInvoke();
    if (rigid) {
      rigid->setGravityScale(1);
      rigid->setKinematic(false);
      // Clears the walking speed, so the hop below does not depend on how the enemy was moving.
      rigid->setVelocity({0, 0});
    }
    setColliderTrigger(true);
    if (render) render->setFlipY(true);
    if (canSlide && !dieSprites.empty()) showSprite(dieSprites.front());
    if (rigid) {
      const bool facingRight = render && render->flipX();
      // The hop goes backwards: an enemy facing right gets {-4, 10}, one facing left {4, 10}.
      rigid->addImpulse({facingRight ? -kFlipDeathImpulse.x : kFlipDeathImpulse.x, kFlipDeathImpulse.y});
    }
    enemyEvent("kill", *this);
  } else if (DestroyImmediatelyAfterDie) {
    enemyEvent("kill", *this);
    DisableEnemy();
  } else {
    // Die's own death animation awards its points too: such an enemy pays twice, as it always has.
    lifes = 0;
    Die();
  }
  awardPoints();
}

void EnemyControllerBase::DisableEnemy() {
  if (isBoss) return;
  // Several paths lead here, such as a finished fade and the fall-out check, so a repeated call
  // has to do nothing.
  if (gameObject().removed()) return;
  gameObject().setActive(false);
  engine::destroy(gameObject());
}

void EnemyControllerBase::StopMovement() {
  engine::Tween::stop(gameObject());
  isSliding = false;
  paused = true;
  if (rigid) {
    rigid->setGravityScale(0);
    rigid->setVelocity({0, 0});
    rigid->setKinematic(true);
  }
  cancelInvoke();
}

void EnemyControllerBase::Slide(bool left) {
  paused = false;
  // Also drops a waiting ResumeMovement, which would otherwise add a life and restart the walk in
  // mid-slide.
  cancelInvoke();
  ResetRigid();
  isSliding = true;
  if (!rigid || !render) return;
  if (left) {
    render->setFlipX(false);
    rigid->setVelocity({-slideVelocity, 0});
  } else {
    render->setFlipX(true);
    rigid->setVelocity({slideVelocity, 0});
  }
}

void EnemyControllerBase::TriggerEnter2D(engine::Collider2D& other) {
  if (lifes < 1 || paused) return;
  engine::GameObject& o = other.gameObject();
  if (isSliding) {
    if (o.compareTag(Tags::Trap)) DieFlipVertical();
    return;
  }
  const bool kinematic = rigid && rigid->isKinematic();
  if (o.compareTag(Tags::Enemy) && collidesWithOtherEnemies) {
    EnemyControllerBase* e = o.getComponent<EnemyControllerBase>();
    // Only this enemy turns here. A sliding one is no reason to turn: its own TriggerStay2D
    // settles that meeting.
    if (e && e != this && e->lifes >= 1 && e->collidesWithOtherEnemies && !e->isSliding && !kinematic) Flip();
  } else if (o.compareTag(Tags::EnemyObstacle)) {
    // An enemy in the air passes obstacles without turning; a vertical speed of 0.05 still counts
    // as standing.
    const bool standing = rigid && std::fabs(rigid->velocity().y) <= kStandingSpeed;
    const bool dynamic = rigid && rigid->bodyType() == engine::BodyType::Dynamic;
    if (standing && (dynamic || isBoss)) Flip();
  } else if (o.compareTag(Tags::BlockTrigger) && !kinematic) {
    DieFlipVertical();
  }
}

void EnemyControllerBase::TriggerStay2D(engine::Collider2D& other) {
  if (lifes < 1) return;
  engine::GameObject& o = other.gameObject();
  if (isSliding && o.compareTag(Tags::Enemy)) {
    EnemyControllerBase* e = o.getComponent<EnemyControllerBase>();
    if (e && e != this && e->lifes >= 1 && e->collidesWithOtherEnemies) {
      // Two sliders kill each other; a killable enemy dies and the slide goes on; an unkillable
      // one ends the slider instead.
      if (e->isSliding) {
        e->DieFlipVertical();
        DieFlipVertical();
      } else if (e->isKillable) {
        e->DieFlipVertical();
      } else {
        DieFlipVertical();
      }
      return;
    }
  }
  if (o.compareTag(Tags::Bullet)) bulletHit(other);
}

void EnemyControllerBase::bulletHit(engine::Collider2D& bullet) {
  engine::GameObject& b = bullet.gameObject();
  // A contact can be reported again while the two overlap, so a bullet no longer active must not
  // hit twice.
  if (!enemyBulletIsActive(b)) return;
  if (!isProtected && isKillable && isKillableByBullet) {
    if (DestroyImmediatelyAfterDie) {
      // The event needs the enemy, so it goes out before the removal.
      enemyEvent("kill", *this);
      DisableEnemy();
    } else if (firstBulletKill) {
      if (flipAfterDieByBullet) {
        DieFlipVertical();
      } else {
        lifes = 0;
        Die();
      }
    } else {
      DecreaseLife();
    }
  }
  // Absorbed while protected, spent on anything else.
  enemyDisableBullet(b);
}

void EnemyControllerBase::awardPoints() {
  enemyAwardPoints(isBoss ? kBossKillPoints : kKillPoints);
}

void EnemyControllerBase::playDeadClip() {
  enemyPlaySound(EnemySound::Dead);
}

void EnemyControllerBase::playBounceClip() {
  enemyPlaySound(EnemySound::SlidingBounce);
}

}  // namespace game
