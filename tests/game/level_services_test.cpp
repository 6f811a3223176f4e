// The level's services: what a piece gets when the level lacks the piece it asks for, and how long a
// registration counts.

#include "game/core/level_services.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"

namespace {

using game::GameManager;
using game::LevelServices;

// A HUD that keeps what it is told instead of crediting the level.
struct HudProbe : engine::Component, game::LevelHud {
  int told = 0;
  void UpdateScoreText(int value, bool) override { told += value; }
};

struct HeroProbe : game::LevelHero {
  bool heroIsDead() const override { return true; }
};

class LevelServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::resetInstanceForTests();
    LevelServices::clear();
    engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::loadSceneNow("Empty");
  }
  void TearDown() override { LevelServices::clear(); }

  engine::Engine engine;
};

TEST_F(LevelServicesTest, WithoutThePiecesEveryCallIsSafeAndTheNumbersStillReachTheLevel) {
  LevelServices::sounds().PlayCoinSound();
  LevelServices::sounds().PlayStarMusic();
  LevelServices::sounds().MuteMusic(true);
  EXPECT_EQ(LevelServices::sounds().GetAudioClip(), nullptr);
  EXPECT_EQ(LevelServices::sounds().musicSource(), nullptr);
  LevelServices::camera().setFollowTarget(nullptr);
  LevelServices::background().setBonusBackground(game::Enums::BonusLevelType::Clouds);
  EXPECT_TRUE(LevelServices::background().GetSprites().empty());
  EXPECT_FALSE(LevelServices::map().hasHiddenBonusArea());
  EXPECT_FALSE(LevelServices::nearCamera(0));

  // As the HUD would: added (clamped), or set with reset.
  GameManager& gm = GameManager::Instance();
  LevelServices::hud().UpdateScoreText(100, false);
  LevelServices::hud().UpdateCoinsText(3, false);
  EXPECT_EQ(gm.score, 100);
  EXPECT_EQ(gm.coins, 3);
  LevelServices::hud().UpdateScoreText(game::SavedProgress::kMaxScore, false);
  EXPECT_EQ(gm.score, game::SavedProgress::kMaxScore);
  LevelServices::hud().UpdateScoreText(7, true);
  LevelServices::hud().UpdateCoinsText(0, true);
  EXPECT_EQ(gm.score, 7);
  EXPECT_EQ(gm.coins, 0);

  // A small, living hero who stands still; his speed is his object's body's when there is one.
  game::LevelHero& hero = LevelServices::hero();
  EXPECT_FALSE(hero.heroIsDead());
  EXPECT_EQ(hero.heroLifes(), 1);
  EXPECT_FALSE(hero.heroWalkActivated());
  EXPECT_FALSE(hero.heroLevelFinished());
  EXPECT_FALSE(hero.heroExitedBonus());
  EXPECT_EQ(hero.GetYVelocity(), 0);
  hero.Jump();
  hero.StopTimer();
  engine::GameObject& body = engine::SceneManager::activeScene().createObject("Hero");
  body.addComponent<engine::Rigidbody2D>().setVelocity({1, -3});
  gm.player = &body;
  EXPECT_EQ(LevelServices::heroObject(), &body);
  EXPECT_EQ(LevelServices::heroVelocity(), (engine::Vec2{1, -3}));
  EXPECT_EQ(hero.GetYVelocity(), -3);
}

TEST_F(LevelServicesTest, ARegistrationCountsOnlyWhileItsOwnerLives) {
  engine::SceneManager::registerScene("Level", [](engine::Scene& s) {
    auto& hud = s.createObject("GameGUI").addComponent<HudProbe>();
    LevelServices::provide(hud, &hud);
  });
  engine::SceneManager::loadSceneNow("Level");
  auto* probe = engine::findObjectOfType<HudProbe>();
  ASSERT_NE(probe, nullptr);
  LevelServices::hud().UpdateScoreText(50, false);
  EXPECT_EQ(probe->told, 50);
  EXPECT_EQ(GameManager::Instance().score, 0);

  // The scene goes, and with it the HUD: the call must not reach freed memory.
  engine::SceneManager::loadSceneNow("Empty");
  LevelServices::hud().UpdateScoreText(50, false);
  EXPECT_EQ(GameManager::Instance().score, 50);
}

TEST_F(LevelServicesTest, WithdrawingRemovesOnlyTheRegisteredProvider) {
  HeroProbe registered;
  HeroProbe other;
  LevelServices::provide(registered, nullptr);
  EXPECT_TRUE(LevelServices::hero().heroIsDead());
  LevelServices::withdraw(&other);
  EXPECT_EQ(&LevelServices::hero(), &registered);
  LevelServices::withdraw(&registered);
  EXPECT_FALSE(LevelServices::hero().heroIsDead());
}

}  // namespace
