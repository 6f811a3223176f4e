// The hero's set-up when the level starts: the saved power state, a checkpoint restart, the saved
// coins, and a damaged saved state.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/saved_progress.h"
#include "hero_test_support.h"

using hero_testing::HeroLevel;

namespace {

using PlayerSetup = HeroLevel;

// A saved state reads as lifes, then a level, and it holds up to the level after the saved one:
// "3;4" still gives 3 lifes at level 5, but at level 6 the hero is back to 1. An empty state also
// gives 1.
TEST_F(PlayerSetup, TheSavedPowerStateCountsUpToTheNextLevel) {
  struct Case {
    const char* saved;
    int level;
    int lifes;
  };
  const Case cases[] = {
      {"3;4", 5, 3}, {"3;4", 1, 3}, {"3;4", 6, 1}, {"2;7", 8, 2}, {"", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + " at level " + std::to_string(c.level));
    game::SavedProgress::setPlayerState(c.saved);
    game::GameManager::Instance().CurrentLevel = c.level;
    game::PlayerController& p = build(flatGround());
    EXPECT_EQ(p.lifes, c.lifes);
    EXPECT_EQ(p.canShot, c.lifes == 3);
    // Look 1 goes with 3 lifes only; 2 lifes make the hero big but leave it in look 0, unable to
    // shoot.
    EXPECT_EQ(p.playerColor, c.lifes == 3 ? 1 : 0);
    EXPECT_EQ(p.transform().localScale(), c.lifes > 1 ? p.bigScale : p.smallScale);
    EXPECT_EQ(p.spriteObject->transform().localScale(), c.lifes > 1 ? p.bigSpriteScale : p.smallSpriteScale);
    if (c.lifes == 3) {
      EXPECT_EQ(p.shownSprite(), p.idleFrames[1].array[0]);
    }
    // The framework runs these two once per test, so the loop calls them itself to give each case
    // a fresh level. The last SetUp() is paired with the framework's own TearDown().
    TearDown();
    SetUp();
  }
}

TEST_F(PlayerSetup, ADamagedSavedStateIsLoggedAndTheHeroStartsSmallAndReady) {
  for (const char* saved : {"3;x", "banana", "3;4;5", "7;1", "-1;2"}) {
    SCOPED_TRACE(saved);
    game::SavedProgress::setPlayerState(saved);
    // Created after the state is stored and just before the build, so the count covers the errors
    // logged while the hero is set up.
    engine::LogCapture log;
    game::PlayerController& p = build(flatGround());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(p.lifes, 1);
    EXPECT_EQ(p.moveVelocity, p.moveVelocitySlow);
    EXPECT_EQ(p.animationSpeed, p.animationSpeedSlow);
    ASSERT_TRUE(p.rigid);
    ASSERT_TRUE(p.coll);
    EXPECT_TRUE(p.cameraCollider);
    // And it walks.
    settle();
    p.StartWalk(false);
    frames(5);
    EXPECT_NEAR(p.GetXVelocity(), 11, 1e-3);
    TearDown();
    SetUp();
  }
}

// The game manager outlives a level, so stale values are planted in it first: the build must turn
// score 900 and left bound 33 back into 0.
TEST_F(PlayerSetup, AFreshStartResetsTheLevelAndLoadsTheCoins) {
  game::SavedProgress::setCoins(42);
  game::GameManager& gm = game::GameManager::Instance();
  gm.score = 900;
  gm.mapBoundsMin = 33;
  game::PlayerController& p = build(flatGround());
  EXPECT_EQ(gm.coins, 42);
  EXPECT_EQ(gm.score, 0);
  EXPECT_EQ(gm.mapBoundsMin, 0);
  EXPECT_EQ(p.time, 400);
  EXPECT_EQ(gm.playerController.get(), &p);
  // The hero stands on its feet in the middle of the map marker's tile.
  EXPECT_NEAR(p.transform().position().x, 2.5f, 1e-4);
}

TEST_F(PlayerSetup, ACheckpointRestartRestoresItsRecordAfterTheLevelIsBuilt) {
  // With 3 lifes saved, the single life expected below cannot come from an empty state.
  game::SavedProgress::setPlayerState("3;0");
  game::GameManager& gm = game::GameManager::Instance();
  gm.checkpointReached = true;
  gm.checkpointPosition = {20, -3};
  gm.checkpointMinMapBounds = 8;
  gm.checkpointMaxMapBounds = 30;  // the builder sets the map's width (60); the record wins
  gm.checkpointIsSwimming = true;
  gm.checkpointExitedBonus = true;
  gm.scoreCheckpoint = 1234;
  game::PlayerController& p = build(flatGround());
  EXPECT_TRUE(gm.checkpointReached);
  EXPECT_EQ(gm.mapBoundsMin, 8);
  EXPECT_EQ(gm.mapBoundsMax, 30);
  EXPECT_TRUE(p.isSwimming);
  EXPECT_TRUE(p.exitedBonus);
  EXPECT_EQ(gm.score, 1234);
  EXPECT_EQ(p.lifes, 1);  // a restart at a checkpoint is small
  EXPECT_EQ(p.moveVelocity, p.moveVelocitySlow);
  // The record holds the tile's corner, and the hero stands half a tile further: 20 + 0.5.
  EXPECT_NEAR(p.transform().position().x, 20.5f, 0.01f);
  EXPECT_NEAR(p.cameraCollider->transform().position().x, 8, 1e-4);
}

}  // namespace
