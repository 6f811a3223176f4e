// The hero's scripted moves on tests/fixtures/maps/finish_line.tmx with the real hero: down the pipe
// into the bonus area and back, the flag's bonus by height, the slide from at most 3.25 to the ground,
// the castle walk, the saved progress (stars, best score, unlocks, coins, power state) and the count-up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/storage/preferences.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/core/saved_progress.h"
#include "game/core/tags.h"
#include "game/level/level_scene.h"
#include "game/player/finish_score_label.h"
#include "game/player/player_controller.h"
#include "game/templates/game_templates.h"

using game::GameManager;
using game::LevelReport;
using game::PlayerController;
using game::SavedProgress;

namespace {

constexpr float kCameraWidth = 14.0f * 19.0f / 11.0f;
constexpr float kPoleX = 30;
constexpr float kGroundY = -5;

class Finish : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brickland-finish-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    engine::Resources::setRoot(std::string(BRICKLAND_SOURCE_DIR) + "/assets");
    engine::Time::clock().fixedRealTime = true;
    engine::Input::install(engine);
    GameManager::resetInstanceForTests();
    LevelReport::resetForTests();
    game::registerGameTemplates();
  }
  void TearDown() override {
    engine::Time::clock().fixedRealTime = false;
    engine::Input::reset();
    engine::Resources::resetRoot();
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }

  PlayerController& load(int level = 1) {
    GameManager::Instance().CurrentLevel = level;
    game::BareLevelOptions options;
    options.maps.assign(level, "finish_line.tmx");  // level n is element n - 1
    options.mapsPath = "";
    options.files = &files;
    engine::SceneManager::registerScene("Finish", [&](engine::Scene& s) { game::buildBareLevelScene(s, options); });
    GameManager::Instance().cameraWidth = kCameraWidth;
    engine::SceneManager::loadSceneNow("Finish");
    GameManager::Instance().cameraWidth = kCameraWidth;
    engine.runFrames(30);
    return hero();
  }
  PlayerController& hero() { return *GameManager::Instance().playerController; }
  engine::Vec3 pos() { return hero().transform().position(); }
  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  engine::GameObject& pole() { return *engine::findWithTag(game::Tags::FinishFlag); }
  // Puts the hero at the pole's left at height y, moving right, and lets the contact happen.
  void touchPoleAt(float y) {
    hero().transform().setPosition({kPoleX - 0.3f, y, 0});
    hero().rigid->setVelocity({0, 0});
    hero().TriggerEnter2D(*pole().getComponent<engine::Collider2D>());
  }
  // The whole finish: slide, castle walk, fade, saving, count-up.
  void finishAt(float y) {
    touchPoleAt(y);
    run(4.5f);
  }

  engine::Engine engine;
  engine::tmx::DirectorySource files{std::string(BRICKLAND_FIXTURE_DIR) + "/maps"};
  std::filesystem::path dir;
};

TEST_F(Finish, TheFlagsBonusGrowsWithTheHeight) {
  struct Case {
    float h;
    int bonus;
  } cases[] = {{9, 2500},     {8.51f, 2500}, {8.5f, 2000},  {7.01f, 2000}, {7, 1500}, {6.5f, 1500},
               {5.51f, 1500}, {5.5f, 1000},  {4.01f, 1000}, {4, 500},      {-3, 500}};
  for (const Case& c : cases) EXPECT_EQ(PlayerController::FlagBonusForHeight(c.h), c.bonus) << c.h;

  // Two units above the pole's position: h = 9; half a unit below: 6.5.
  for (auto [dy, bonus] : {std::pair{2.0f, 2500}, std::pair{-0.5f, 1500}}) {
    load();
    const int before = GameManager::Instance().score;
    touchPoleAt(pole().transform().position().y + dy);
    EXPECT_EQ(GameManager::Instance().score - before, bonus);
    engine::GameObject* label = engine::findObjectByName(game::ObjectNames::FinishScoreText);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getComponent<game::FinishScoreLabel>()->value(), bonus);
  }
}

TEST_F(Finish, TheSlideStartsAtMost3Point25UpAndEndsOnTheGroundThenTheHeroWalksIntoTheCastle) {
  PlayerController& p = load();
  touchPoleAt(6);  // above the top of the pole: moved down first
  EXPECT_TRUE(p.levelFinished);
  EXPECT_TRUE(p.isEnteringBonus);
  EXPECT_FLOAT_EQ(pos().y, 3.25f);
  EXPECT_FLOAT_EQ(pos().x, kPoleX - 0.75f);  // small
  const float flagY = engine::findObjectByName(game::ObjectNames::WavingFlag)->transform().position().y;
  run(1.1f);
  EXPECT_NEAR(pos().y, kGroundY, 0.01f);
  run(2.0f);
  EXPECT_NEAR(pos().x, kPoleX + 14.6f, 0.01f);
  EXPECT_NEAR(engine::findObjectByName(game::ObjectNames::WavingFlag)->transform().position().y, flagY - 8.75f, 0.01f);
  // The touch ends the finish once: touching again gives nothing more.
  const int score = GameManager::Instance().score;
  p.TriggerEnter2D(*pole().getComponent<engine::Collider2D>());
  EXPECT_EQ(GameManager::Instance().score, score);
  run(1.5f);
  EXPECT_EQ(LevelReport::count("finish"), 1);
}

TEST_F(Finish, FinishingSavesTheStarsBestScoreUnlocksCoinsAndPowerState) {
  PlayerController& p = load(3);
  GameManager& gm = GameManager::Instance();
  gm.maxScore = 10000;
  gm.coins = 12;
  gm.score = 7000;  // + 500 at the foot of the pole: 7500 of 10000, three stars
  p.IncreaseLifeTo(2);
  run(0.5f);
  finishAt(kGroundY);
  EXPECT_EQ(SavedProgress::points(3), 7500);
  EXPECT_EQ(SavedProgress::stars(3), 3);
  EXPECT_EQ(SavedProgress::maxUnlockedLevel(), 4);
  EXPECT_TRUE(SavedProgress::levelUnlocked(4));
  EXPECT_EQ(SavedProgress::coins(), 12);
  EXPECT_EQ(SavedProgress::playerState(), "2;3");
  EXPECT_FALSE(gm.checkpointReached);
  run(2.5f);  // 40 steps of 0.05 s of real time
  EXPECT_TRUE(p.countUpDone());
}

TEST_F(Finish, StarsForAScoreAndAScoreBelowTheBestKeepsTheSavedBest) {
  struct Case {
    int level;
    int maxScore;
    int score;  // before the flag's 500
    int stars;
  } cases[] = {{1, 10000, 5499, 1}, {2, 10000, 5500, 2}, {3, 10000, 6999, 2}, {4, 10000, 7000, 3}, {5, 0, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    load(c.level);
    GameManager::Instance().maxScore = c.maxScore;
    GameManager::Instance().score = c.score;
    finishAt(kGroundY);
    EXPECT_EQ(SavedProgress::stars(c.level), c.stars);
    EXPECT_EQ(SavedProgress::points(c.level), c.score + 500);
  }
  // Level 2 again with less: the saved best and its stars stay.
  load(2);
  GameManager::Instance().maxScore = 10000;
  GameManager::Instance().score = 9000;
  SavedProgress::setPoints(2, 20000);
  finishAt(kGroundY);
  EXPECT_EQ(SavedProgress::points(2), 20000);
  EXPECT_EQ(SavedProgress::stars(2), 2);
  ASSERT_GE(LevelReport::count("finish"), 1);
  EXPECT_EQ(*LevelReport::events().back().field("newHighScore"), game::ReportValue(false));
}

TEST_F(Finish, TheLastLevelUnlocksNothingPastItsNumberButWritesTheKeyAfterIt) {
  SavedProgress::setMaxUnlockedLevel(80);
  load(80);
  finishAt(kGroundY);
  EXPECT_EQ(SavedProgress::maxUnlockedLevel(), 80);
  EXPECT_TRUE(SavedProgress::levelUnlocked(81));
}

TEST_F(Finish, ALateFinishAfterDeathSavesNothingAndASmallScoreStillCountsUp) {
  PlayerController& p = load();
  p.startRoutine(p.Die(true));
  run(0.1f);
  p.LevelFinished(false);
  EXPECT_EQ(SavedProgress::points(1), 0);
  EXPECT_EQ(SavedProgress::maxUnlockedLevel(), 0);
  EXPECT_EQ(LevelReport::count("finish"), 0);

  PlayerController& q = load();
  GameManager::Instance().score = 7;  // a boss's finish can be this small: the count must still end
  q.LevelFinished(false);
  run(0.5f);
  EXPECT_TRUE(q.countUpDone());
}

TEST_F(Finish, DownThePipeIntoTheBonusAreaAndBackUpTheReturnPipe) {
  PlayerController& p = load();
  GameManager& gm = GameManager::Instance();
  // Stand on the pipe (its top at y -3, its middle at 15) and press down.
  p.transform().setPosition({15, -2.9f, 0});
  run(0.5f);
  ASSERT_TRUE(p.collidesWithBonusEnter);
  engine::InputScript s;
  s.holdAction(0, engine::Action::Down, 5);
  engine::Input::playScript(s);
  run(0.1f);
  ASSERT_TRUE(p.isEnteringBonus);
  EXPECT_FLOAT_EQ(pos().x, 15);
  run(0.75f);
  EXPECT_NEAR(pos().y, -2.9f - 4 * 0.85f / 1.5f, 0.12f);  // 4 units down in 1.5 s, linear
  run(0.8f);
  EXPECT_FALSE(p.isEnteringBonus);
  EXPECT_EQ(gm.mapBoundsMin, 62);
  EXPECT_EQ(gm.mapBoundsMax, 90);
  EXPECT_NEAR(pos().x, 64, 0.01f);
  EXPECT_EQ(LevelReport::count("bonusEnter"), 1);
  EXPECT_FALSE(p.exitedBonus);

  // The exit pipe's mouth at 81: 4 below the return pipe's top at (21, -3), then up in 1.5 s.
  p.transform().setPosition({81, -2.9f, 0});
  run(0.5f);
  ASSERT_TRUE(p.collidesWithBonusExit);
  engine::Input::playScript(s);
  run(1.6f);
  EXPECT_TRUE(p.exitedBonus);
  // The left bound starts again from 0 (and at once follows the hero, half a view behind it).
  EXPECT_NEAR(gm.mapBoundsMin, 21 - kCameraWidth / 2, 0.01f);
  EXPECT_EQ(gm.mapBoundsMax, 60);
  EXPECT_NEAR(pos().x, 21, 0.01f);
  EXPECT_LT(pos().y, -3);
  run(1.6f);
  EXPECT_FALSE(p.isEnteringBonus);
  EXPECT_NEAR(pos().y, -3, 0.1f);
  EXPECT_EQ(LevelReport::count("bonusExit"), 1);
}

TEST_F(Finish, TheBalloonCarriesTheHeroUpToTheCloudsAndTheCloudsExitBringsHimBackAtOnce) {
  PlayerController& p = load();
  GameManager& gm = GameManager::Instance();
  gm.BonusLevelType = game::Enums::BonusLevelType::Clouds;
  gm.bonusFallPosition = {70, 2};
  gm.bonusCloudsSpawn = {40, -3};
  engine::GameObject& balloon = engine::SceneManager::activeScene().createObject("Balloon");
  balloon.setTag(game::Tags::BonusBaloon);
  balloon.transform().setPosition({10, -1, 0});
  auto& touch = balloon.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{0, 0});
  touch.setTrigger(true);
  p.transform().setPosition({9, -3.5f, 0});
  p.TriggerEnter2D(touch);
  // Hanging under it (a small hero), carried by a kinematic body with no input.
  EXPECT_TRUE(p.isEnteringBonus);
  EXPECT_TRUE(p.rigid->isKinematic());
  EXPECT_NEAR(pos().x, 10 - 0.9f, 1e-4f);
  EXPECT_NEAR(pos().y, -1 - 2.48f, 1e-4f);
  EXPECT_EQ(LevelReport::count("baloon"), 1);
  const float gap = balloon.transform().position().y - pos().y;
  run(1);
  EXPECT_NEAR(pos().y, (-3.48f + 14) / 2, 0.15f);  // half-way to y 14 after 1 s of 2, linear
  EXPECT_NEAR(balloon.transform().position().y - pos().y, gap, 1e-3f) << "both rise together";
  run(1.1f);
  // Arrived in the clouds: at their arrival point, playing again, the camera on the bonus area.
  EXPECT_FALSE(p.isEnteringBonus);
  EXPECT_FALSE(p.rigid->isKinematic());
  EXPECT_FALSE(p.exitedBonus);
  EXPECT_FALSE(p.isSwimming);
  EXPECT_EQ(LevelReport::count("bonusEnter"), 1);
  EXPECT_EQ(gm.mapBoundsMin, gm.bonusMapPosition + 2);
  EXPECT_EQ(gm.mapBoundsMax, gm.mapWidth);
  EXPECT_NEAR(pos().x, 70, 0.3f);

  // The clouds' exit: back at the spawn point in the main level at once, no pipe.
  engine::GameObject& exit = engine::SceneManager::activeScene().createObject("CloudsExit");
  exit.setTag(game::Tags::BonusCloudsExit);
  auto& exitBox = exit.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{0, 0});
  exitBox.setTrigger(true);
  p.TriggerEnter2D(exitBox);
  EXPECT_NEAR(pos().x, 40, 1e-4f);
  EXPECT_NEAR(pos().y, -3, 1e-4f);
  EXPECT_TRUE(p.exitedBonus);
  EXPECT_FALSE(p.isEnteringBonus);
  EXPECT_EQ(gm.mapBoundsMin, 0);
  EXPECT_EQ(gm.mapBoundsMax, gm.bonusMapPosition);
  EXPECT_EQ(p.moveVelocity, p.moveVelocitySlow);
  EXPECT_EQ(LevelReport::count("bonusExit"), 1);
  // During another ride the clouds exit does nothing.
  p.TriggerEnter2D(touch);
  ASSERT_TRUE(p.isEnteringBonus);
  p.TriggerEnter2D(exitBox);
  EXPECT_EQ(LevelReport::count("bonusExit"), 1);
}

TEST_F(Finish, AWaterBonusAreaIsReachedSwimmingAtOpenWaterSpeed) {
  PlayerController& p = load();
  GameManager& gm = GameManager::Instance();
  gm.BonusLevelType = game::Enums::BonusLevelType::Water;
  p.transform().setPosition({15, -2.9f, 0});
  run(0.5f);
  ASSERT_TRUE(p.collidesWithBonusEnter);
  p.EnterPipe();
  run(1.6f);
  EXPECT_FALSE(p.isEnteringBonus);
  EXPECT_TRUE(p.isSwimming);
  EXPECT_EQ(p.moveVelocity, p.moveVelocitySwimFast);
  EXPECT_EQ(gm.mapBoundsMin, gm.bonusMapPosition + 2);
  ASSERT_EQ(LevelReport::count("bonusEnter"), 1);
  // Coming back through the return pipe ends the swim.
  p.transform().setPosition({81, -2.9f, 0});
  run(0.5f);
  ASSERT_TRUE(p.collidesWithBonusExit);
  p.EnterPipe();
  run(1.6f);
  EXPECT_FALSE(p.isSwimming);
  EXPECT_EQ(p.moveVelocity, p.moveVelocitySlow);
}

TEST_F(Finish, DeathStopsAScriptedMoveSoItsEndNeverCarriesTheHeroOn) {
  PlayerController& p = load();
  p.transform().setPosition({15, -2.9f, 0});
  run(0.5f);
  p.EnterPipe();
  run(0.5f);
  p.startRoutine(p.Die(true));
  run(2);
  EXPECT_EQ(LevelReport::count("bonusEnter"), 0);
  EXPECT_LT(pos().x, 30);
}

}  // namespace
