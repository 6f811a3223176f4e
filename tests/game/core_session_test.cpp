// GameManager's first state and Reset, and the scene singletons (GameSetting).

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/game_setting.h"

using game::GameManager;
using game::GameSetting;

namespace {

// These tests pin down the start values of GameManager, what its Reset clears, and how GameSetting
// is found or made in a scene. GameManager is one object that outlives scenes, so the tests of its
// values begin with resetInstanceForTests to drop what earlier tests left. GameSetting is a
// component, so its tests need an engine and a loaded scene before they call Instance().
TEST(GameManagerState, FirstUseGivesTheStartValues) {
  GameManager::resetInstanceForTests();
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(&gm, &GameManager::Instance());
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_TRUE(gm.canSlideWorlds);
  EXPECT_TRUE(gm.firstStart);
  EXPECT_EQ(gm.score, 0);
  EXPECT_EQ(gm.coins, 0);
  EXPECT_EQ(gm.maxScore, 0);
  EXPECT_FALSE(gm.checkpointReached);
  EXPECT_EQ(gm.BonusLevelType, game::Enums::BonusLevelType::Underground);
  EXPECT_FALSE(gm.player);
}

// Each field first gets a value that clearing would visibly change, so both a forgotten field and
// one cleared too many are caught. The checkpoint's position and score survive while
// checkpointReached turns false, so a position alone does not show that a checkpoint was reached.
TEST(GameManagerState, ResetClearsOnlyTheFourRunFields) {
  GameManager::resetInstanceForTests();
  GameManager& gm = GameManager::Instance();
  gm.gameStarted = true;
  gm.mapBoundsMin = 12;
  gm.score = 900;
  gm.checkpointReached = true;
  gm.mapBoundsMax = 180;
  gm.maxScore = 20300;
  gm.coins = 42;
  gm.CurrentLevel = 9;
  gm.checkpointPosition = {30, 2};
  gm.scoreCheckpoint = 300;
  gm.bonusMapPosition = 180;
  gm.Reset();
  EXPECT_FALSE(gm.gameStarted);
  EXPECT_EQ(gm.mapBoundsMin, 0);
  EXPECT_EQ(gm.score, 0);
  EXPECT_FALSE(gm.checkpointReached);
  EXPECT_EQ(gm.mapBoundsMax, 180);
  EXPECT_EQ(gm.maxScore, 20300);
  EXPECT_EQ(gm.coins, 42);
  EXPECT_EQ(gm.CurrentLevel, 9);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(gm.checkpointPosition, (engine::Vec2{30, 2}));
  EXPECT_EQ(gm.scoreCheckpoint, 300);
  EXPECT_EQ(gm.bonusMapPosition, 180);
}

// The hero belongs to scene A while GameManager lives on. Once B replaces A, the reference must
// test as empty instead of pointing to a destroyed object.
TEST(GameManagerState, SceneReferencesEmptyWhenTheirSceneGoes) {
  engine::Engine engine;
  engine::SceneManager::registerScene(
      "A", [](engine::Scene& s) { GameManager::Instance().player = &s.createObject("hero"); });
  engine::SceneManager::registerScene("B", [](engine::Scene&) {});
  engine::SceneManager::loadSceneNow("A");
  EXPECT_TRUE(GameManager::Instance().player);
  engine::SceneManager::loadSceneNow("B");
  EXPECT_FALSE(GameManager::Instance().player);
}

TEST(GameSettingSingleton, MissingOneIsMadeWithAnErrorAndNeutralValues) {
  engine::Engine engine;
  engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
  engine::SceneManager::loadSceneNow("Empty");
  // Capturing starts after the scene has loaded, so the single error counted at the end can only
  // come from the Instance() calls.
  engine::LogCapture log;
  GameSetting& s = GameSetting::Instance();
  // The type's name runs straight into the message without a space, and the comparison is exact.
  EXPECT_TRUE(log.containsExact("GameSettingis nothing"));
  EXPECT_EQ(s.gameObject().name(), "GameSetting");
  EXPECT_TRUE(s.IsAndroid());
  EXPECT_FALSE(s.isGravityEngine());
  // Found again, not made again.
  EXPECT_EQ(&GameSetting::Instance(), &s);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
}

TEST(GameSettingSingleton, TheSceneCopyIsFoundAndASecondOneRemovesItself) {
  engine::Engine engine;
  engine::SceneManager::registerScene("Two", [](engine::Scene& s) {
    auto& first = s.createObject("Settings").addComponent<GameSetting>();
    first.appChannelType = GameSetting::ChannelType::TiKTok;
    first.analyticsType = GameSetting::AnalyticsType::GravityEngine;
    s.createObject("Settings copy").addComponent<GameSetting>();
  });
  // Here capturing starts before the load, so a complaint made while the scene is being built is
  // caught as well.
  engine::LogCapture log;
  engine::SceneManager::loadSceneNow("Two");
  // The spare copy is gone once a frame has run, so the count is taken after it.
  engine.frame();
  EXPECT_FALSE(log.contains("is nothing"));
  EXPECT_EQ(engine::findObjectsOfType<GameSetting>().size(), 1u);
  GameSetting& s = GameSetting::Instance();
  EXPECT_EQ(s.gameObject().name(), "Settings");
  // The channel was set on the first component only, so this shows that the configured copy
  // survived and not the neutral one.
  EXPECT_TRUE(s.IsTiKTok());
  EXPECT_FALSE(s.IsWeiXin());
  EXPECT_TRUE(s.isGravityEngine());
}

TEST(GameSettingSingleton, QueriesCompareTheChannel) {
  engine::Engine engine;
  engine::SceneManager::registerScene("One",
                                      [](engine::Scene& s) { s.createObject("Settings").addComponent<GameSetting>(); });
  engine::SceneManager::loadSceneNow("One");
  GameSetting& s = GameSetting::Instance();
  using C = GameSetting::ChannelType;
  // For each channel exactly one query is true. The same component is switched from row to row, so
  // the queries must read the current channel and not one remembered from the start.
  const struct {
    C channel;
    bool android, ios, weixin, tiktok, noad;
  } cases[] = {{C::Android, 1, 0, 0, 0, 0},
               {C::Ios, 0, 1, 0, 0, 0},
               {C::WeiXin, 0, 0, 1, 0, 0},
               {C::TiKTok, 0, 0, 0, 1, 0},
               {C::NoAd, 0, 0, 0, 0, 1}};
  for (const auto& c : cases) {
    s.appChannelType = c.channel;
    EXPECT_EQ(s.IsAndroid(), c.android);
    EXPECT_EQ(s.IsIos(), c.ios);
    EXPECT_EQ(s.IsWeiXin(), c.weixin);
    EXPECT_EQ(s.IsTiKTok(), c.tiktok);
    EXPECT_EQ(s.IsNoAd(), c.noad);
  }
}

}  // namespace
