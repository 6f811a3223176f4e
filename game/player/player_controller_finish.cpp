// The hero's scripted moves: pipes into and out of the bonus area, the balloon ride, the clouds and
// the level finish with its saved progress and the score count-up.

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/enums.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/core/saved_progress.h"
#include "game/core/static_strings.h"
#include "game/core/tags.h"
#include "game/player/finish_score_label.h"
#include "game/player/player_controller.h"

namespace game {

namespace {

// Used both ways: EnterPipe sinks the hero by this much, and ExitBonus starts him this far below
// the spawn point.
constexpr float kPipeDepth = 4;
constexpr float kPipeTime = 1.5f;
// The height the hero is carried to; the balloon itself ends higher by the gap between them.
constexpr float kBaloonTopY = 14;
constexpr float kBaloonTime = 2;
constexpr float kFlagHeightOffset = 7;
constexpr float kHighestSlideStart = 3.25f;
// Where the slide down the pole ends when no ground stands under it.
constexpr float kPoleFootY = -6.92f;
constexpr float kSlideTime = 1.017f;
constexpr float kFlagDrop = 8.75f;
constexpr float kFlagDropTime = 2;
constexpr float kCastleWalk = 14.6f;
constexpr float kCastleWalkTime = 2;
constexpr float kCastleFadeTime = 1;
constexpr float kCountUpStep = 0.05f;
// With the 0.05 second step this makes the count last about 2 seconds: a score of 4000 goes up by
// 100 in 40 steps.
constexpr int kCountUpSteps = 40;
const char* const kScriptedMove = "ScriptedMove";

// The bonus of the flag: the higher the hero touches the pole, the more.
int flagBonus(float h) {
  // The limits are strict, so a height of exactly 8.5 falls into the next band and gives 2000.
  if (h > 8.5f) return 2500;
  if (h > 7) return 2000;
  if (h > 5.5f) return 1500;
  if (h > 4) return 1000;
  return 500;
}

engine::TweenOptions move(float time) {
  engine::TweenOptions o;
  o.time = time;
  o.name = kScriptedMove;
  return o;
}

}  // namespace

int PlayerController::FlagBonusForHeight(float h) {
  return flagBonus(h);
}

void PlayerController::setSortingOrder(int order) {
  if (render) render->setSortingOrder(order);
}

// Starts the sinking move for both directions. The completion goes on to MoveToBonus from an
// entrance and to ExitBonus from an exit, and those two undo the locks set here, ExitBonus through
// ExitBonusFinish.
void PlayerController::EnterPipe() {
  if (isDead || isEnteringBonus) return;
  // Copied now because TriggerExit2D can clear the flag while the hero sinks out of the entrance.
  const bool entry = collidesWithBonusEnter;
  const engine::Vec3 p = transform().position();
  transform().setPosition({bonusEnterXPos, p.y, p.z});
  // Blocks a second EnterPipe, shots, the balloon and the clouds' exit until the move is over.
  isEnteringBonus = true;
  // The solid box would otherwise be in the way as the hero sinks into the pipe.
  if (coll) coll->setEnabled(false);
  if (rigid) {
    rigid->setKinematic(true);
    rigid->setVelocity({0, 0});
  }
  // Draws the hero behind the pipe; the order goes back to 1 on arrival.
  setSortingOrder(-1000);
  isProtected = true;
  engine::TweenOptions o = move(kPipeTime);
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self, entry] {
    if (PlayerController* pc = self.get()) entry ? pc->MoveToBonus() : pc->ExitBonus();
  };
  engine::Tween::moveToY(gameObject(), p.y - kPipeDepth, o);
  LevelServices::sounds().PlayEnterPipeSound();
}

// Arrival in the bonus area, reached from a pipe or, through MoveToClouds, from the balloon.
void PlayerController::MoveToBonus() {
  if (isDead) return;
  GameManager& gm = GameManager::Instance();
  if (gm.BonusLevelType == Enums::BonusLevelType::Water) {
    isSwimming = true;
    moveVelocity = moveVelocitySwimFast;
    SetJumpFrame();
  }
  exitedBonus = false;
  LevelServices::background().setBonusBackground(gm.BonusLevelType);
  isProtected = false;
  setSortingOrder(1);
  // The bonus area lies to the right of the main level in the same map. With bonusMapPosition 200
  // and mapWidth 260 the bounds become 202 to 260; ExitBonusBase sets them back to 0 to 200.
  gm.mapBoundsMin = gm.bonusMapPosition + 2;
  gm.mapBoundsMax = gm.mapWidth;
  placeCameraCollider(gm.mapBoundsMin);
  const engine::Vec3 p = transform().position();
  transform().setPosition({gm.bonusFallPosition.x, gm.bonusFallPosition.y, p.z});
  // The hero is put in the air at the fall position, so contacts counted at the old place must not
  // make him seem grounded.
  feetContact = 0;
  if (rigid) {
    rigid->setKinematic(false);
    rigid->setVelocity({0, 0});
  }
  isEnteringBonus = false;
  // Switched on after the hero has been placed, so the box does not collide at the spot he left.
  if (coll) coll->setEnabled(true);
  {
    LevelSounds& m = LevelServices::sounds();
    switch (gm.BonusLevelType) {
      case Enums::BonusLevelType::Clouds:
        m.PlayCloudsMusic();
        break;
      case Enums::BonusLevelType::Underground:
        m.PlayUndergroundMusic();
        break;
      case Enums::BonusLevelType::Water:
        m.PlayWaterMusic();
        break;
    }
  }
  LevelReport::record("bonusEnter", {{"type", toString(gm.BonusLevelType)}});
}

// Places the hero below the exit pipe and lets him rise. With a spawn y of 3 he starts at -1 and
// ends at 3.04, where ExitBonusFinish frees him.
void PlayerController::ExitBonus() {
  if (isDead) return;
  const engine::Vec2 spawn = GameManager::Instance().bonusSpawnPosition;
  ExitBonusBase(spawn.x, spawn.y - kPipeDepth);
  engine::TweenOptions o = move(kPipeTime);
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self] {
    if (PlayerController* pc = self.get()) pc->ExitBonusFinish();
  };
  engine::Tween::moveToY(gameObject(), spawn.y + 0.04f, o);
  if (!isDead) SetIdleFrame();
}

// The part that leaving by pipe and leaving the clouds share. It does not touch the collider, the
// kinematic state or isEnteringBonus; after a pipe ExitBonusFinish resets those, and LeaveClouds
// has not changed them.
void PlayerController::ExitBonusBase(float x, float y) {
  GameManager& gm = GameManager::Instance();
  isSwimming = false;
  exitedBonus = true;
  moveVelocity = moveVelocitySlow;
  if (rigid) rigid->setVelocity({0, 0});
  walkActivated = false;
  const engine::Vec3 p = transform().position();
  transform().setPosition({x, y, p.z});
  gm.mapBoundsMin = 0;
  gm.mapBoundsMax = gm.bonusMapPosition;
  placeCameraCollider(0);
  LevelServices::background().resetBackground();
  LevelServices::sounds().PlayMainClip();
  LevelReport::record("bonusExit", {{"x", x}, {"y", y}});
}

void PlayerController::ExitBonusFinish() {
  if (isDead) return;
  isProtected = false;
  setSortingOrder(1);
  // Unlike the arrival in the bonus area, the hero ends up standing here, so he starts with one
  // ground contact.
  feetContact = 1;
  if (rigid) {
    rigid->setKinematic(false);
    rigid->setVelocity({0, 0});
  }
  isEnteringBonus = false;
  if (coll) coll->setEnabled(true);
}

// No tween is needed: the hero is put at the spawn point and keeps a dynamic body, so he simply
// falls from there.
void PlayerController::LeaveClouds() {
  if (isDead || isEnteringBonus) return;
  const engine::Vec2 spawn = GameManager::Instance().bonusCloudsSpawn;
  ExitBonusBase(spawn.x, spawn.y);
}

void PlayerController::BaloonRide(engine::GameObject& baloon) {
  if (isDead || isEnteringBonus || levelFinished) return;
  Flip(false);
  SetJumpFrame();
  walkActivated = false;
  isEnteringBonus = true;
  if (rigid) {
    rigid->setVelocity({0, 0});
    rigid->setKinematic(true);
  }
  const engine::Vec3 b = baloon.transform().position();
  const engine::Vec3 p = transform().position();
  // The small hero and the bigger one hang at different distances below the balloon.
  const engine::Vec2 hang = lifes == 1 ? engine::Vec2{-0.9f, -2.48f} : engine::Vec2{-1.16f, -2.8f};
  transform().setPosition({b.x + hang.x, b.y + hang.y, p.z});
  LevelServices::sounds().PlayBaloonSound();
  // Keeps the two together. A small hero hangs 2.48 lower, so he rises to 14 and the balloon to
  // 16.48; both cover the same distance in the same 2 seconds.
  const float gap = b.y - transform().position().y;
  engine::TweenOptions o = move(kBaloonTime);
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self] {
    if (PlayerController* pc = self.get()) pc->MoveToClouds();
  };
  engine::Tween::moveToY(gameObject(), kBaloonTopY, o);
  engine::Tween::moveToY(baloon, kBaloonTopY + gap, move(kBaloonTime));
  LevelReport::record("baloon", {{"x", b.x}, {"y", b.y}});
}

void PlayerController::MoveToClouds() {
  if (isDead) return;
  isEnteringBonus = false;
  if (rigid) rigid->setKinematic(false);
  MoveToBonus();
}

// The levelFinished check makes the flag pay once, since LevelFinish sets it at the end of this
// call.
void PlayerController::FlagTouched(engine::GameObject& pole) {
  if (levelFinished || isDead) return;
  {
    LevelSounds& m = LevelServices::sounds();
    m.MuteMusic(true);
    m.PlayFlagDownSound();
  }
  const float py = transform().position().y;
  // Must be read before LevelFinish moves the hero to the pole. A hero at y -1 with the pole at 0
  // gets 6, which pays 1500.
  const float h = py - pole.transform().position().y + kFlagHeightOffset;
  const int bonus = flagBonus(h);
  // Straight into the score: the finish panel shows the total.
  GameManager::Instance().score = SavedProgress::addScore(GameManager::Instance().score, bonus);
  LevelReport::record("flag", {{"bonus", bonus}, {"height", h}});

  if (engine::GameObject* label = engine::findObjectByName(ObjectNames::FinishScoreText)) {
    ScoreText = label;
    if (auto* l = label->getComponent<FinishScoreLabel>()) l->setValue(bonus);
    const engine::Vec3 lp = label->transform().position();
    label->transform().setPosition({lp.x, py + 3, lp.z});
    // The label climbs from 3 to 7 above the hero's height in one second; the fade waits that
    // second and then takes 0.3.
    engine::Tween::moveToY(*label, py + 3 + 4, move(1));
    engine::TweenOptions fade;
    fade.time = 0.3f;
    fade.delay = 1;
    engine::Ref<PlayerController> self = this;
    fade.onUpdateValue = [self](float v) {
      if (PlayerController* pc = self.get()) pc->UpdateScoreTextAlpha(v);
    };
    engine::Tween::valueTo(*label, 1, 0, fade);
  }
  // Looked up first because LevelFinish lowers the flag through this reference.
  flagObject = engine::findObjectByName(ObjectNames::WavingFlag);
  LevelFinish(pole.transform().position().x);
}

float PlayerController::slideEndY(float x, float fromY) const {
  // The ground under the pole: the slide ends where the hero stands on it.
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject());
  const uint32_t mask = world.layerMask(gameObject().layer());
  // The length makes the ray reach down to y -30 from any start: from 3.75 it is 33.75 long.
  const engine::RaycastHit2D hit = world.raycast({x, fromY}, {0, -1}, fromY + 30, mask, false);
  // Just the first hit counts; if it lacks the Physics tag, the fixed foot height is used.
  if (hit && hit.collider->gameObject().compareTag(Tags::Physics)) return hit.point.y;
  return kPoleFootY;
}

// Locks the controls and starts a chain in which each completion calls the next step: slide,
// MoveToCastle, FinishCastle, LevelFinished. The moves take about 4 seconds together.
void PlayerController::LevelFinish(float x) {
  StopTimer();
  LevelServices::hud().HideMainGUI();
  walkActivated = false;
  // Set here to block shots, pipes and the balloon during the finish as well.
  isEnteringBonus = true;
  levelFinished = true;
  isProtected = true;
  SetJumpFrame();
  if (rigid) {
    rigid->setKinematic(true);
    rigid->setVelocity({0, 0});
  }
  animationSpeed = animationSpeedSlow;
  const engine::Vec3 p = transform().position();
  const float px = x - (lifes == 1 ? 0.75f : 1.0f);
  // A hero who touches the pole higher than 3.25 starts the slide at 3.25; the bonus has already
  // been counted from his real height.
  const float py = std::min(p.y, kHighestSlideStart);
  transform().setPosition({px, py, p.z});
  // Off before slideEndY casts its ray, which starts within the hero's own height.
  if (coll) coll->setEnabled(false);
  const float bottom = slideEndY(px, py + 0.5f);
  engine::TweenOptions o = move(kSlideTime);
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self, x] {
    if (PlayerController* pc = self.get()) pc->MoveToCastle(x);
  };
  engine::Tween::moveToY(gameObject(), bottom, o);
  if (engine::GameObject* flag = flagObject.get()) {
    engine::Tween::moveToY(*flag, flag->transform().position().y - kFlagDrop, move(kFlagDropTime));
  }
}

void PlayerController::MoveToCastle(float x) {
  if (isDead) return;
  // Runs the walking frames during the scripted walk; FinishCastle cancels them on arrival.
  WalkAnimation();
  engine::TweenOptions o = move(kCastleWalkTime);
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self] {
    if (PlayerController* pc = self.get()) pc->FinishCastle();
  };
  engine::Tween::moveToX(gameObject(), x + kCastleWalk, o);
}

void PlayerController::FinishCastle() {
  if (isDead) return;
  cancelInvoke("WalkAnimation");
  SetIdleFrame();
  engine::TweenOptions o = move(kCastleFadeTime);
  engine::Ref<PlayerController> self = this;
  o.onCompleteCall = [self] {
    if (PlayerController* pc = self.get()) pc->LevelFinished(false);
  };
  engine::Tween::fadeTo(gameObject(), 0, o);
}

void PlayerController::LevelFinished(bool gameComplete) {
  LevelFinishedUnlocking(gameComplete, 0);
}

// Can be called more than once, for example by the flag and by a boss. The first valid call saves
// and shows the panel; later ones just add their unlock. An alsoUnlock of 0 means there is nothing
// extra to unlock.
void PlayerController::LevelFinishedUnlocking(bool gameComplete, int alsoUnlock) {
  // A late finish (a boss felled by a last projectile) after the hero died saves nothing but the
  // boss's unlock: the death's own panel follows, and a power state of 0 must never be stored.
  if (isDead || lifes < 1) {
    engine::Log::warning(alsoUnlock > 0
                             ? "[player] the level finished after the hero died; only the boss's unlock is saved"
                             : "[player] the level finished after the hero died; nothing is saved");
    if (alsoUnlock > 0) SavedProgress::unlockLevel(alsoUnlock);
    return;
  }
  if (finishSaved_) {
    if (alsoUnlock > 0) SavedProgress::unlockLevel(alsoUnlock);
    return;
  }
  finishSaved_ = true;
  GameManager& gm = GameManager::Instance();
  gm.checkpointReached = false;
  LevelServices::hud().LevelFinishShow(gameComplete);
  const int n = gm.CurrentLevel;
  // Everything the finish saves goes in one transaction: a kill never leaves half of it.
  const SavedProgress::FinishResult r =
      SavedProgress::saveLevelFinish(n, gm.score, gm.maxScore, gm.coins, {lifes, n}, alsoUnlock);
  LevelReport::record(
      "finish",
      {{"level", n}, {"score", gm.score}, {"stars", r.stars}, {"newHighScore", r.newHighScore}, {"saved", r.saved}});
  // The progress has been handed over for saving by now, so the count-up is display only.
  startRoutine(CountDownCoins(r.newHighScore, r.best));
}

// Raises the shown score step by step, then shows the high score line and enables the buttons. A
// score of 0 finishes on the first step.
engine::Routine PlayerController::CountDownCoins(bool newHighScore, int highScore) {
  GameManager& gm = GameManager::Instance();
  const int score = gm.score;
  // At least 1, so the count ends for any score (below 40 the plain division gives 0).
  const int step = std::max(1, score / kCountUpSteps);
  // The stars light at 60 and 75 percent of the level's maximum: 6000 and 7500 for a maximum of
  // 10000.
  const float twoStars = static_cast<float>(gm.maxScore) * 6.0f / 10.0f;
  const float threeStars = static_cast<float>(gm.maxScore) * 7.5f / 10.0f;
  int counter = 0;
  while (true) {
    co_await WaitForRealSeconds(kCountUpStep);
    counter += step;
    LevelHud* m = &LevelServices::hud();
    if (m && static_cast<float>(counter) >= twoStars) {
      m->UpdateLevelFinishStars(1);
      if (static_cast<float>(counter) >= threeStars) m->UpdateLevelFinishStars(2);
    }
    // The last step can overshoot, so the count is cut back: 4030 goes up by 100, reaches 4100 on
    // step 41 and shows 4030.
    if (counter >= score) {
      counter = score;
      if (m) {
        m->ShowLevelFinishHighScoreText();
        if (newHighScore) {
          m->UpdateLevelFinishHighScoreText(StaticStrings::newHighscoreText);
          LevelServices::sounds().PlayHighscoreSound();
        } else {
          m->UpdateLevelFinishHighScoreText(std::string(StaticStrings::highscoreText) + " " +
                                            std::to_string(highScore));
        }
        m->UpdateLevelFinishScoreText(counter);
        m->EnableLevelFinishButtons();
      }
      countUpDone_ = true;
      co_return;
    }
    if (m) m->UpdateLevelFinishScoreText(counter);
  }
}

engine::Routine PlayerController::WaitForRealSeconds(float seconds) {
  co_await engine::waitRealSeconds(seconds);
}

void PlayerController::UpdateScoreTextAlpha(float val) {
  // The label may be gone before its fade ends; the update is then skipped.
  if (engine::GameObject* label = ScoreText.get()) {
    if (auto* l = label->getComponent<FinishScoreLabel>()) l->setAlpha(val);
  }
}

}  // namespace game
