// The hero's movement from scripted input on small inline maps: walking, running, jumping with the
// held boost, ground contact, squatting, the camera's left wall and the level timer.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "game/core/tags.h"
#include "game/objects/bonus_items.h"
#include "game/player/player_feet_controller.h"
#include "game/player/player_trigger_controller.h"
#include "hero_test_support.h"

using engine::Action;
using engine::InputScript;
using hero_testing::HeroLevel;

namespace {

using PlayerMovement = HeroLevel;

TEST_F(PlayerMovement, TheTemplateCarriesTheTriggersOthersTestAgainst) {
  game::PlayerController& p = build(flatGround());
  engine::GameObject& obj = p.gameObject();
  EXPECT_EQ(obj.tag(), game::Tags::Player);
  auto* feet = obj.transform().find("Feet");
  ASSERT_TRUE(feet);
  EXPECT_EQ(feet->gameObject().tag(), game::Tags::PlayerFeet);
  EXPECT_TRUE(feet->gameObject().getComponent<game::PlayerFeetController>());
  auto* head = obj.transform().find("Head");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->gameObject().tag(), game::Tags::PlayerHead);
  auto* trigger = obj.transform().find("BodyTrigger");
  ASSERT_TRUE(trigger);
  auto* tc = trigger->gameObject().getComponent<game::PlayerTriggerController>();
  ASSERT_TRUE(tc);
  EXPECT_EQ(tc->playerController.get(), &p);
  EXPECT_EQ(tc->coll->size(), p.coll->size());
  EXPECT_EQ(tc->coll->offset(), p.coll->offset());
  EXPECT_TRUE(tc->coll->isTrigger());
  EXPECT_EQ(game::GameManager::Instance().player.get(), &obj);
}

TEST_F(PlayerMovement, HoldingRightForTwoSecondsWalksAtTheWalkingSpeed) {
  build(flatGround());
  settle();
  EXPECT_GT(hero().feetContact, 0);
  const float x0 = pos().x;
  play(InputScript().holdAction(0, Action::Right, 120));
  frames(121);
  const float walked = pos().x - x0;
  EXPECT_NEAR(walked, 2 * hero().moveVelocitySlow, 0.5f);
  frames(5);
  EXPECT_EQ(hero().GetXVelocity(), 0);
}

// Height above the take-off of the highest point of a jump, and the time it took to get there.
struct JumpMeasure {
  float height = 0;
  float timeToTop = 0;
};

class PlayerJumps : public HeroLevel {
 protected:
  JumpMeasure jump(long holdFrames) {
    build(flatGround());
    settle();
    const float y0 = pos().y;
    play(InputScript().holdAction(0, Action::Jump, holdFrames));
    JumpMeasure m;
    const double t0 = engine::Time::time();
    for (int i = 0; i < 180; ++i) {
      engine.frame();
      if (pos().y - y0 > m.height) {
        m.height = pos().y - y0;
        m.timeToTop = static_cast<float>(engine::Time::time() - t0);
      }
    }
    return m;
  }
};

// Heights and times measured from scripted jumps on flat ground; the gravity scale was chosen from
// these (see PlayerController::kGravityScale).
TEST_F(PlayerJumps, TappedAndHeldJumpsRiseAsTheGravityScaleWasChosenFor) {
  struct Case {
    long holdFrames;  // 0: pressed and released within one frame
    float minHeight, maxHeight;
    float minTop, maxTop;
  };
  const Case cases[] = {
      {0, 2.4f, 3.0f, 0.28f, 0.36f},   // a one-frame tap: no boost at all
      {1, 2.4f, 3.0f, 0.28f, 0.38f},   // released in the next frame
      {60, 6.5f, 7.6f, 0.55f, 0.65f},  // held to the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holdFrames);
    const JumpMeasure m = jump(c.holdFrames);
    EXPECT_GE(m.height, c.minHeight);
    EXPECT_LE(m.height, c.maxHeight);
    EXPECT_GE(m.timeToTop, c.minTop);
    EXPECT_LE(m.timeToTop, c.maxTop);
    TearDown();
    SetUp();
  }
}

TEST_F(PlayerJumps, AHeldJumpKeepsFullSpeedUpToTheBoostHeight) {
  build(flatGround());
  settle();
  const float y0 = pos().y;
  play(InputScript().holdAction(0, Action::Jump, 60));
  frames(2);
  float lastFullSpeed = 0;
  for (int i = 0; i < 60; ++i) {
    engine.frame();
    if (hero().GetYVelocity() > 19) lastFullSpeed = pos().y - y0;
  }
  EXPECT_GT(lastFullSpeed, 4.5f);
  EXPECT_LT(lastFullSpeed, 5.1f + 0.45f);
}

TEST_F(PlayerMovement, WalkingAndRunningKeepTheirSpeedsAgainstDragAndFriction) {
  build(flatGround());
  settle();
  // One second is 60 frames and exactly 50 physics steps.
  play(InputScript().holdAction(0, Action::Right, 200).holdAction(80, Action::Run, 120));
  frames(10);
  EXPECT_NEAR(hero().GetXVelocity(), 11, 1e-3);
  float x = pos().x;
  frames(60);
  EXPECT_NEAR(pos().x - x, 11, 0.05f);
  frames(20);
  EXPECT_EQ(hero().moveVelocity, 18);
  EXPECT_NEAR(hero().GetXVelocity(), 18, 1e-3);
  x = pos().x;
  frames(60);
  EXPECT_NEAR(pos().x - x, 18, 0.05f);
}

TEST_F(PlayerMovement, PressAndReleaseInOneFrameAreATap) {
  build(flatGround());
  settle();
  // A run key tapped within one frame does not latch running.
  play(InputScript().holdAction(0, Action::Run, 0));
  frames(3);
  EXPECT_EQ(hero().moveVelocity, hero().moveVelocitySlow);
  EXPECT_TRUE(hero().canShotNow);
  // A walk tapped within one frame does not keep walking.
  play(InputScript().holdAction(0, Action::Right, 0));
  frames(10);
  EXPECT_FALSE(hero().walkActivated);
  EXPECT_EQ(hero().GetXVelocity(), 0);
}

TEST_F(PlayerMovement, ReversingTurnsAtOnceAndARepeatedDirectionChangesNothing) {
  build(flatGround());
  settle();
  hero().StartWalk(false);
  frames(10);
  EXPECT_FALSE(hero().isFlipped());
  const int frame = hero().currentFrame;
  hero().StartWalk(false);  // already walking right
  EXPECT_EQ(hero().currentFrame, frame);
  hero().StartWalk(true);
  EXPECT_TRUE(hero().isFlipped());
  frames(2);
  EXPECT_NEAR(hero().GetXVelocity(), -11, 1e-3);
}

// Rolling from one key to another: a release ends only its own direction, and a direction still
// held walks on (the hero never stands with an arrow held).
TEST_F(PlayerMovement, AReleaseEndsOnlyItsOwnDirection) {
  struct Case {
    const char* what;
    InputScript script;
    float expectedVx;  // at frame 40, with walking speed 11
  };
  const Case cases[] = {
      {"left let go while right is held", InputScript().holdAction(0, Action::Left, 20).holdAction(10, Action::Right, 60), 11},
      {"right pressed in the frame left is let go", InputScript().holdAction(0, Action::Left, 20).holdAction(20, Action::Right, 60), 11},
      {"right let go while left is held", InputScript().holdAction(0, Action::Right, 20).holdAction(10, Action::Left, 60), -11},
      {"down tapped while walking right", InputScript().holdAction(0, Action::Right, 80).holdAction(15, Action::Down, 3), 11},
      {"both let go", InputScript().holdAction(0, Action::Right, 20).holdAction(5, Action::Left, 15), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(flatGround(), 30);  // room to walk left
    settle();
    play(c.script);
    frames(40);
    EXPECT_NEAR(hero().GetXVelocity(), c.expectedVx, 1e-3);
    EXPECT_EQ(hero().walkActivated, c.expectedVx != 0);
    TearDown();
    SetUp();
  }
}

// Two ledges at the same height: the hero goes off the first one walking or running.
class PlayerLedges : public HeroLevel {
 protected:
  // Highest point above the ledge's top after leaving it.
  float offTheLedge(bool running) {
    build(hero_testing::physicsObject(1, 0, 8, 8, 6) + hero_testing::physicsObject(2, 8, 12, 52, 2), 5, 6);
    settle();
    const float top = pos().y;
    if (running) hero().RunFast();
    hero().StartWalk(false);
    float highest = -100;
    bool left = false;
    for (int i = 0; i < 120; ++i) {
      engine.frame();
      if (hero().feetContact == 0) left = true;
      if (left) highest = std::max(highest, pos().y - top);
    }
    EXPECT_TRUE(left);
    return highest;
  }
};

TEST_F(PlayerLedges, RunningOffAnEdgeHopsAndWalkingOffDropsAtOnce) {
  const float walking = offTheLedge(false);
  TearDown();
  SetUp();
  const float running = offTheLedge(true);
  EXPECT_LE(walking, 0.01f);
  // A hop of 3.8 units/s against gravity and the rising drag lifts the hero a little.
  EXPECT_GT(running, 0.1f);
  EXPECT_LT(running, 0.6f);
}

TEST_F(PlayerMovement, SquattingOnlyStandingStillAndStandingUpOnRelease) {
  build(flatGround());
  settle();
  ASSERT_FALSE(hero().squatFrames.empty());
  const engine::Sprite squat = hero().squatFrames[0].array[0];
  const engine::Sprite idle = hero().idleFrames[0].array[0];
  play(InputScript().holdAction(0, Action::Down, 10));
  frames(2);
  EXPECT_EQ(hero().shownSprite(), squat);
  frames(12);
  EXPECT_EQ(hero().shownSprite(), idle);
  // Walking: no squat.
  play(InputScript().holdAction(0, Action::Right, 30).holdAction(10, Action::Down, 5));
  frames(14);
  EXPECT_NE(hero().shownSprite(), squat);
}

TEST_F(PlayerMovement, TheLeftBoundOnlyMovesRightAndTheWallHoldsTheHero) {
  build(flatGround(80), 2, 10, 80);
  settle();
  game::GameManager& gm = game::GameManager::Instance();
  EXPECT_EQ(gm.mapBoundsMin, 0);
  play(InputScript().holdAction(0, Action::Right, 150));
  frames(160);
  const float bound = gm.mapBoundsMin;
  EXPECT_NEAR(bound, pos().x - kCameraWidth / 2, 0.3f);
  ASSERT_TRUE(hero().cameraCollider);
  EXPECT_NEAR(hero().cameraCollider->transform().position().x, bound, 1e-4);
  play(InputScript().holdAction(0, Action::Left, 240));
  frames(240);
  EXPECT_EQ(gm.mapBoundsMin, bound);
  // Held by the wall at the camera's left edge, half a body's width to its right.
  EXPECT_NEAR(pos().x, bound + hero().coll->size().x * hero().transform().localScale().x / 2, 0.05f);
}

TEST_F(PlayerMovement, NoLeftBoundNearTheMapsRightEnd) {
  build(flatGround(30), 2, 10, 30);
  settle();
  game::GameManager& gm = game::GameManager::Instance();
  play(InputScript().holdAction(0, Action::Right, 200));
  frames(200);
  // The bound stops where the view would pass the map's right edge.
  EXPECT_LE(gm.mapBoundsMin, gm.mapBoundsMax - kCameraWidth);
}

TEST_F(PlayerMovement, ASwimStrokeNeedsNoGroundAndLetsABubbleGo) {
  build(flatGround());
  settle();
  hero().isSwimming = true;
  // Off the ground: a stroke still works.
  hero().transform().setPosition(pos() + engine::Vec3{0, 4, 0});
  hero().feetContact = 0;
  frames(2);
  EXPECT_TRUE(engine::findObjectsOfType<game::SwimBubble>().empty());
  play(InputScript().holdAction(0, Action::Jump, 0));
  frames(2);
  EXPECT_GT(hero().GetYVelocity(), 14);
  const auto bubbles = engine::findObjectsOfType<game::SwimBubble>();
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_NEAR(bubbles[0]->transform().position().x, pos().x + 1, 0.2f);
  // The stroke lifts the hero a few tiles, the swim frames play, and it sinks gently after.
  const float y0 = pos().y;
  float top = y0;
  bool swimFrame = false;
  for (int i = 0; i < 60; ++i) {
    engine.frame();
    top = std::max(top, pos().y);
    for (const auto& f : hero().swimFrames[0].array) swimFrame = swimFrame || hero().shownSprite() == f;
  }
  EXPECT_GT(top - y0, 2.0f);
  EXPECT_LT(top - y0, 4.0f);
  EXPECT_TRUE(swimFrame);
  EXPECT_GT(hero().GetYVelocity(), -12);
  EXPECT_FALSE(hero().swimAnimationinished);
}

TEST_F(PlayerMovement, TheTimerTicksEveryHalfSecondAndTimesOut) {
  build(flatGround());
  hero().time = 51;
  hero().startTimer();
  frames(30);
  EXPECT_EQ(hero().time, 50);
  frames(30);
  EXPECT_EQ(hero().time, 49);
  hero().time = 1;
  frames(30);
  EXPECT_EQ(hero().time, 0);
  EXPECT_FALSE(hero().isDead);
  frames(30);
  EXPECT_TRUE(hero().isDead);
  EXPECT_FALSE(hero().isInvoking("CountDown"));
}

TEST_F(PlayerMovement, ThePausedGameStopsTheTimerAndIgnoresPressesButNotReleases) {
  build(flatGround());
  settle();
  hero().time = 100;
  hero().startTimer();
  play(InputScript().holdAction(0, Action::Right, 20));
  frames(10);
  EXPECT_TRUE(hero().walkActivated);
  engine::Time::setTimeScale(0);
  frames(20);  // the walk key is let go during the pause
  EXPECT_FALSE(hero().walkActivated);
  EXPECT_EQ(hero().time, 100);
  play(InputScript().holdAction(0, Action::Left, 5));
  frames(3);
  EXPECT_FALSE(hero().walkActivated);
  engine::Time::setTimeScale(1);
  frames(10);
  EXPECT_FALSE(hero().walkActivated);
  EXPECT_EQ(hero().GetXVelocity(), 0);
}

TEST_F(PlayerMovement, LosingFocusLetsGoOfWalkAndRun) {
  build(flatGround());
  settle();
  hero().StartWalk(false);
  hero().RunFast();
  frames(5);
  engine.applicationPause(true);
  EXPECT_FALSE(hero().walkActivated);
  EXPECT_EQ(hero().moveVelocity, hero().moveVelocitySlow);
  engine.applicationPause(false);
  frames(5);
  EXPECT_EQ(hero().GetXVelocity(), 0);
}

TEST_F(PlayerMovement, TheWalkCycleLeavesOutTheLastFrameAndCopesWithOneFrame) {
  build(flatGround());
  settle();
  auto& walk = hero().walkFrames;
  ASSERT_EQ(walk[0].array.size(), 5u);
  std::vector<int> shown;
  hero().StartWalk(false);
  for (int i = 0; i < 60 && shown.size() < 6; ++i) {
    if (shown.empty() || shown.back() != hero().currentFrame) shown.push_back(hero().currentFrame);
    engine.frame();
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1, 2}));
  hero().CancelWalk();
  for (auto& look : walk) look.array.resize(1);
  hero().StartWalk(false);
  frames(30);
  EXPECT_EQ(hero().currentFrame, 0);
  EXPECT_EQ(hero().shownSprite(), walk[0].array[0]);
}

TEST_F(PlayerMovement, TurningAroundMovesNoColliderSideways) {
  build(flatGround());
  settle();
  std::vector<engine::Rect> before;
  for (auto* c : hero().gameObject().getComponentsInChildren<engine::BoxCollider2D>()) before.push_back(c->bounds());
  hero().Flip(true);
  EXPECT_TRUE(hero().isFlipped());
  EXPECT_EQ(hero().transform().rotation(), engine::Quat(0, 1, 0, 0));
  size_t i = 0;
  for (auto* c : hero().gameObject().getComponentsInChildren<engine::BoxCollider2D>()) {
    EXPECT_NEAR(c->bounds().x, before[i].x, 1e-4);
    EXPECT_NEAR(c->bounds().width, before[i].width, 1e-4);
    ++i;
  }
  hero().Flip(false);
  EXPECT_EQ(hero().transform().rotation(), engine::Quat::identity());
  EXPECT_FALSE(hero().isFlipped());
}

}  // namespace
