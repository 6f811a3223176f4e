// What the hero's body touches, power-ups, hits, star power and death.

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/contact_faces.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/core/tags.h"
#include "game/player/player_controller.h"

namespace game {

namespace {

constexpr int kDiamondPoints = 350;
constexpr int kMushroomPoints = 100;
constexpr int kShieldPoints = 250;
constexpr int kCoinPoints = 50;
// The blink after a hit, and the star's flashing.
constexpr float kBlinkFadeTime = 0.1f;
constexpr float kStarColorTime = 0.15f;
constexpr engine::Color kStarColor{1, 0, 1, 1};
// The hero's hop out of the screen when killed by a hit or the time.
constexpr engine::Vec2 kDeathImpulse{30, 40};
// The two tweens carry different names so that DisableProtectedByStar can stop the star's flashing
// alone and leave a blink or a scripted move running.
const char* const kStarTween = "StarColor";
const char* const kBlinkTween = "ProtectBlink";

engine::Vec2 boxCentre(const engine::BoxCollider2D& c) {
  const engine::Rect r = c.bounds();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Reads the position from the object itself, so the pick-up branches call this before they destroy
// the object.
void recordPickup(const char* kind, const engine::GameObject& o) {
  const engine::Vec3 p = o.transform().position();
  LevelReport::record("pickup", {{"kind", kind}, {"x", p.x}, {"y", p.y}});
}

}  // namespace

// Sorts a contact by the other object's tag. Pick-ups act at once and are destroyed, while traps
// and bonus entrances just set flags that TriggerExit2D clears again and that EnterPipe and Die
// read later.
void PlayerController::TriggerEnter2D(engine::Collider2D& other) {
  if (isDead) return;
  engine::GameObject& o = other.gameObject();
  // Something already taken in this frame (two colliders of one pick-up) counts once.
  if (o.removed()) return;
  const std::string& tag = o.tag();
  if (tag == Tags::Enemy) {
    EnemyContact(o);
  } else if (tag == Tags::Diamond) {
    LevelServices::hud().UpdateScoreText(kDiamondPoints, false);
    engine::AudioClipRef clip = DiamondClip ? DiamondClip : engine::SoundLibrary::clip("diamond");
    const engine::Camera* cam = engine::Camera::main();
    if (clip) engine::AudioSource::playClipAtPoint(clip, cam ? cam->transform().position() : engine::Vec3{});
    recordPickup("diamond", o);
    engine::destroy(o);
  } else if (tag == Tags::Mushroom) {
    LevelServices::hud().UpdateScoreText(kMushroomPoints, false);
    // Recorded before IncreaseLife changes lifes, so the name fits the hero as he was: with lifes
    // 1 it is a mushroom, with 2 or 3 a flower.
    recordPickup(lifes >= 2 ? "flower" : "mushroom", o);
    engine::destroy(o);
    IncreaseLife();
  } else if (tag == Tags::Shield) {
    LevelServices::hud().UpdateScoreText(kShieldPoints, false);
    recordPickup("star", o);
    engine::destroy(o);
    StartProtectedByStar(0);
  } else if (tag == Tags::Coin) {
    LevelServices::sounds().PlayCoinSound();
    LevelServices::hud().UpdateCoinsText(1, false);
    LevelServices::hud().UpdateScoreText(kCoinPoints, false);
    recordPickup("coin", o);
    engine::destroy(o);
  } else if (tag == Tags::Trap) {
    collidesWithTrap = true;
  } else if (tag == Tags::Checkpoint) {
    CheckpointSave(o);
  } else if (tag == Tags::BonusEnter) {
    collidesWithBonusEnter = true;
    // Entrance and exit share this field; EnterPipe later snaps the hero to this x before he
    // sinks.
    bonusEnterXPos = o.transform().position().x;
  } else if (tag == Tags::BonusExit) {
    collidesWithBonusExit = true;
    bonusEnterXPos = o.transform().position().x;
  } else if (tag == Tags::BonusCloudsExit) {
    LeaveClouds();
  } else if (tag == Tags::BonusBaloon) {
    BaloonRide(o);
  } else if (tag == Tags::FinishFlag) {
    FlagTouched(o);
  }
}

void PlayerController::TriggerExit2D(engine::Collider2D& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == Tags::Trap) {
    collidesWithTrap = false;
  } else if (tag == Tags::BonusEnter) {
    collidesWithBonusEnter = false;
  } else if (tag == Tags::BonusExit) {
    collidesWithBonusExit = false;
  }
}

// The order of the checks decides the outcome: star power first, then enemies that are dead or
// protected, then a stomp from above, then the kick of a paused slider, and last the hit that
// costs the hero a life.
void PlayerController::EnemyContact(engine::GameObject& o) {
  // The hero meets the enemy's "Trigger" child; the controller sits on its root.
  LevelEnemy* e = o.getComponentInParent<LevelEnemy>();
  if (!e) return;
  // With star power each path returns from this block, so the hero loses no life here, whatever
  // the enemy's settings are.
  if (isProtectedByStar) {
    if (e->isDead()) return;
    if (e->decreaseLifeWhenCollidedWithPlayer) {
      if (e->DestroyImmediatelyAfterDie) {
        e->DisableEnemy();
      } else {
        e->DecreaseLife();
      }
    }
    // The step above may already have removed the enemy, so that is asked again before it is hit a
    // second way.
    if (e->isKillableWhenPlayerProtectedByStar && !e->enemyObject().removed()) {
      if (e->isBoss) {
        e->DecreaseLife();
      } else {
        e->DieFlipVertical();
      }
    }
    return;
  }
  if (e->isDead() || e->GetProtected()) return;
  engine::GameObject& enemyObj = e->enemyObject();
  // Kicked away from the hero: to the left when the hero stands right of (or exactly over) it.
  const bool kickLeft = e->enemyBox() && coll ? boxCentre(*coll).x >= boxCentre(*e->enemyBox()).x
                                              : transform().position().x >= enemyObj.transform().position().x;
  // Stored before the outcome is known; DecreaseLife and Die read it for their reports.
  lastHitCause_ = "enemy";
  // Comes before the isProtected check further down, so a hero still blinking from a hit can
  // stomp.
  if (isFalling() && isOverOtherObject(enemyObj)) {
    // A stomp on a paused slider sends it off, and a stomp on a moving one stops it and arranges
    // for it to resume. Neither takes a life from the enemy.
    if (e->canSlide && e->isPaused()) {
      e->Slide(kickLeft);
      JumpEnemy();
    } else if (e->canSlide && e->GetSliding()) {
      e->StopMovement();
      e->ResumeMovementInvoke();
      JumpEnemy();
    } else if (e->isKillable && e->isKillableByStomp) {
      JumpEnemy();
      e->DecreaseLife();
    } else {
      if (e->decreaseLifeWhenCollidedWithPlayer) e->DecreaseLife();
      DecreaseLife();
    }
    return;
  }
  // Touching a paused slider from the side kicks it and returns before DecreaseLife, so the kick
  // costs the hero nothing.
  if (e->canSlide && e->isPaused()) {
    LevelServices::sounds().PlayEnemyStompSound();
    e->Slide(kickLeft);
    return;
  }
  if (isProtected) return;
  if (e->decreaseLifeWhenCollidedWithPlayer) {
    if (e->DestroyImmediatelyAfterDie) {
      e->DisableEnemy();
    } else {
      e->DecreaseLife();
    }
  }
  DecreaseLife();
}

bool PlayerController::isOverOtherObject(engine::GameObject& other) const {
  // The two boxes, not the objects' origins: the hero's origin is its feet and an enemy's the corner of
  // its cell, so a distance between origins would call a stomp a side hit. Over means: the hero's
  // bottom above the other's middle, and the two closer in x than their half widths together.
  const auto* mine = coll;
  const auto* theirs = other.getComponent<engine::BoxCollider2D>();
  // Without both boxes the answer is no, and EnemyContact goes on as if the touch came from the
  // side.
  if (!mine || !theirs) return false;
  const engine::Rect a = mine->bounds();
  const engine::Rect b = theirs->bounds();
  const float dx = std::fabs((a.x + a.width / 2) - (b.x + b.width / 2));
  // Example: an enemy box with y 0 and height 2 has its middle at 1. A hero bottom at 1.2 passes,
  // and with both boxes 1 wide dx must stay below 1, so 0.8 is a stomp and exactly 1 is not.
  return a.y > b.y + b.height / 2 && dx < a.width / 2 + b.width / 2;
}

// Bounces the hero off a stomped enemy. While he grows or shrinks it does nothing, because
// GrowAnimation holds the body kinematic and puts its own saved velocity back at the end.
void PlayerController::JumpEnemy() {
  if (growingUp) return;
  LevelServices::sounds().PlayEnemyStompSound();
  canIncreaseJump = false;
  cancelInvoke("WalkAnimation");
  setRendererSprite(jumpFrames, 0);
  jumpStart = transform().position().y;
  // The vertical speed is replaced, not added to, so the bounce is equally strong after a short or
  // a long fall.
  if (rigid) rigid->setVelocity({rigid->velocity().x, jumpDistance});
}

// Caps at 3. A further power-up at 3 leaves lifes alone but still plays the growth again.
void PlayerController::IncreaseLife() {
  if (lifes < 3) ++lifes;
  growAfterLifeChange();
}

// Takes the value as given, without the cap of IncreaseLife; values other than 2 and 3 start no
// animation.
void PlayerController::IncreaseLifeTo(int life) {
  lifes = life;
  growAfterLifeChange();
}

void PlayerController::growAfterLifeChange() {
  if (lifes == 3) {
    canShot = true;
    startRoutine(GrowAnimation(true, true));
  } else if (lifes == 2) {
    startRoutine(GrowAnimation(true, false));
  }
}

// Does not look at isProtected, so a caller that wants protection to count must check it first. At
// lifes 1 the hero dies; from 2 or 3 he drops straight to 1.
void PlayerController::DecreaseLife() {
  if (isDead) return;
  if (lifes < 2) {
    startRoutine(Die(true));
    return;
  }
  LevelServices::sounds().PlayPlayerDecreaseSound();
  lifes = 1;
  LevelReport::record("hurt", {{"cause", lastHitCause_}, {"lifes", lifes}});
  startRoutine(GrowAnimation(false, false));
  canShot = false;
  playerColor = 0;
  if (currentFrameArray) setRendererSprite(*currentFrameArray, currentFrameIndex);
}

// Freezes the body, flickers between the old and new look, then gives the body its speed back.
// Growing switches the scale, gaining the shot switches the colour, and shrinking switches the
// scale the other way round.
engine::Routine PlayerController::GrowAnimation(bool growUp, bool shotState) {
  cancelInvoke("WalkAnimation");
  growingUp = true;
  // Growing clears this when the routine ends. Shrinking leaves it set, and the blink started
  // below clears it after its last step.
  isProtected = true;
  if (!growUp) {
    playerColor = 0;
    if (currentFrameArray) setRendererSprite(*currentFrameArray, currentFrameIndex);
    StartProtectedAnimation(0);
  } else {
    LevelServices::sounds().PlayPlayerGrowupSound();
  }
  engine::Vec2 velocity{};
  if (rigid) {
    velocity = rigid->velocity();
    rigid->setKinematic(true);
    rigid->setVelocity({0, 0});
  }
  // The shot flicker changes just the colour, so the big scale is set first, as IncreaseLifeTo(3)
  // may be called on a small hero.
  if (shotState) setScales(true);
  // The odd number of steps makes the flicker end on the new look: newState runs true, false,
  // true, false, true.
  for (int i = 0; i < 5; ++i) {
    const bool newState = i % 2 == 0;
    if (growUp && !shotState) {
      setScales(newState);
    } else if (growUp) {
      playerColor = newState ? 1 : 0;
      if (currentFrameArray) setRendererSprite(*currentFrameArray, currentFrameIndex);
    } else {
      setScales(!newState);
    }
    co_await engine::waitSeconds(growAnimationDelay);
  }
  // The hero can die during the waits. Die then owns the body, and restoring the old velocity here
  // would disturb its pause and hop.
  if (isDead) {
    growingUp = false;
    co_return;
  }
  if (rigid) {
    rigid->setKinematic(false);
    rigid->setVelocity(velocity);
  }
  if (growUp) isProtected = false;
  const bool oddPose =
      currentFrameArray == &squatFrames || currentFrameArray == &shotFrames || currentFrameArray == &dieFrames;
  // A squat, shot or death pose, or a hero standing still on the ground, goes back to the idle
  // frame; otherwise the current frame is kept.
  if (oddPose || (feetContact > 0 && !walkActivated)) SetIdleFrame();
  growingUp = false;
  ResumeWalkAnimation();
}

// One step of the blink, which calls itself through the tween's completion with i + 1. Even steps
// fade to 0.4, odd ones back to 1. With a ProtectLoops of 4, for instance, that is four fades of
// 0.1 seconds and about 0.4 seconds of protection.
void PlayerController::StartProtectedAnimation(int i) {
  if (i >= StaticStrings::ProtectLoops) {
    isProtected = false;
    return;
  }
  engine::TweenOptions o;
  o.time = kBlinkFadeTime;
  o.name = kBlinkTween;
  // The tween may finish after the controller is gone; the reference then yields null and the
  // chain ends.
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self, i] {
    if (PlayerController* p = self.get()) p->StartProtectedAnimation(i + 1);
  };
  engine::Tween::fadeTo(gameObject(), i % 2 == 1 ? 1.0f : 0.4f, o);
}

// Step 0 switches the power on, and later steps alternate the star colour and white. There is no
// step limit: the flashing goes on until isProtectedByStar is cleared, which the next step notices
// and cleans up after.
void PlayerController::StartProtectedByStar(int i) {
  if (i == 0) {
    isProtected = true;
    isProtectedByStar = true;
    LevelServices::sounds().PlayStarMusic();
  } else if (!isProtectedByStar) {
    DisableProtectedByStar();
    return;
  }
  engine::TweenOptions o;
  o.time = kStarColorTime;
  o.name = kStarTween;
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self, i] {
    if (PlayerController* p = self.get()) p->StartProtectedByStar(i + 1);
  };
  engine::Tween::colorTo(gameObject(), i % 2 == 0 ? kStarColor : engine::Color::white(), o);
}

void PlayerController::DisableProtectedByStar() {
  // Only the star's own flashing: the pipe, balloon, flag and castle moves run on as tweens too.
  engine::Tween::stopByName(gameObject(), kStarTween);
  isProtected = false;
  isProtectedByStar = false;
  // The flashing can be stopped halfway through a colour change, so the tint is put back by hand.
  if (render) render->setColor(engine::Color::white());
}

// Everything up to the first wait runs in one go, so other code sees a complete death state. With
// addForce the hero hangs still, then hops and drops out; without it he has already fallen, and
// the routine just waits.
engine::Routine PlayerController::Die(bool addForce) {
  if (isDead) co_return;
  // Worked out first, in order of priority: a fall beats the time, the time beats a trap, and the
  // last enemy hit is what remains.
  const char* cause = !addForce ? "fall" : (time < 1 ? "time" : (collidesWithTrap ? "trap" : lastHitCause_));
  {
    LevelSounds& m = LevelServices::sounds();
    m.PlayGameOverSound();
    m.MuteMusic(true);
  }
  SavedProgress::clearPlayerState();
  StopTimer();
  // LevelFinishedUnlocking refuses to save a finish with lifes below 1.
  lifes = 0;
  // The camera must let go, or it would follow the body as it drops out of view.
  LevelServices::camera().setFollowTarget(nullptr);
  if (engine::GameObject* gui = GameManager::Instance().GameGUICanvas.get()) gui->setActive(false);
  isDead = true;
  walkActivated = false;
  // A scripted move stops here: no completion carries a dead hero into a bonus area or the castle.
  engine::Tween::stop(gameObject());
  cancelInvoke();
  isEnteringBonus = false;
  setRendererSprite(dieFrames, 0);
  if (rigid) {
    rigid->setKinematic(true);
    rigid->setVelocity({0, 0});
  }
  const engine::Vec3 at = transform().position();
  LevelReport::record("death", {{"cause", cause}, {"x", at.x}, {"y", at.y}});
  if (addForce) {
    co_await engine::waitSeconds(0.8);
    if (coll) {
      // A pipe or the flag may have switched the box off. As a trigger it no longer rests on solid
      // ground, so the body can fall through.
      coll->setEnabled(true);
      coll->setTrigger(true);
    }
    if (rigid) {
      // The body has to be dynamic again before the push, since an impulse does not move a
      // kinematic body.
      rigid->setKinematic(false);
      rigid->addImpulse({isFlipped() ? kDeathImpulse.x : -kDeathImpulse.x, kDeathImpulse.y});
    }
    co_await engine::waitSeconds(2);
  } else {
    co_await engine::waitSeconds(1.5);
  }
  {
    LevelHud& m = LevelServices::hud();
    if (time > 0) {
      m.GameOverShow();
    } else {
      m.TimeoutShow();
    }
  }
}

// Copies what a restart from here needs into the GameManager: position, map bounds, swimming,
// speed, background, music and score.
void PlayerController::CheckpointSave(engine::GameObject& checkpoint) {
  GameManager& gm = GameManager::Instance();
  const engine::Vec3 p = checkpoint.transform().position();
  gm.checkpointPosition = {p.x, p.y};
  gm.checkpointReached = true;
  gm.checkpointMaxMapBounds = gm.mapBoundsMax;
  gm.checkpointMinMapBounds = gm.mapBoundsMin;
  gm.checkpointExitedBonus = exitedBonus;
  gm.checkpointIsSwimming = isSwimming;
  gm.checkpointMovementVelocity = moveVelocity;
  gm.checkpointBackgroundSprites = LevelServices::background().GetSprites();
  gm.scoreCheckpoint = gm.score;
  // A null clip leaves the one stored earlier in place.
  if (engine::AudioClipRef clip = LevelServices::sounds().GetAudioClip()) gm.audioClipCheckpoint = clip;
  LevelReport::record("checkpoint", {{"x", p.x}, {"y", p.y}, {"score", gm.score}});
  engine::destroy(checkpoint);
  SavedProgress::setCoins(gm.coins);
}

}  // namespace game
