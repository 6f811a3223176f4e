// The first world's levels 1-5 played headless in the real level scene with their committed
// finishing scripts (assets/Maps/levelN.input.txt): each run must reach the finish, earn its stars and
// save the level's progress.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/storage/preferences.h"
#include "game/core/saved_progress.h"
#include "scene_test_support.h"

using game::GameManager;
using game::LevelReport;
using game::SavedProgress;

namespace {

struct Case {
  int level;
  int stars;
  const char* bonusArea;  // the script goes through the level's bonus area ("" when it has none)
};

// Each level in a fresh engine and store, as `brickland --level N --input FILE` plays it.
class LevelPlay : public scenetest::LevelSceneTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LevelPlay, TheLevelsScriptFinishesItWithItsStarsAndSavesTheProgress) {
  const Case& c = GetParam();
  auto script = std::make_shared<engine::InputScript>();
  const std::string file =
      std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level" + std::to_string(c.level) + ".input.txt";
  ASSERT_TRUE(engine::InputScript::loadFile(file, *script)) << file;
  loadLevel(c.level);
  engine::Input::playScript(*script);  // frame 0 is the level's first frame, as with --input
  // 200 s of level time at most; the finish panel stops the game (its count-up runs in real time).
  for (int i = 0; i < 60 * 200 && LevelReport::count("finish") == 0; ++i) engine.frame();
  ASSERT_EQ(LevelReport::count("finish"), 1) << "not finished; deaths: " << LevelReport::count("death");
  EXPECT_EQ(LevelReport::count("death"), 0);
  if (*c.bonusArea) {
    ASSERT_EQ(LevelReport::count("bonusEnter"), 1);
    for (const auto& e : LevelReport::events()) {
      if (e.name == "bonusEnter") {
        EXPECT_EQ(*e.field("type"), game::ReportValue(c.bonusArea));
      }
    }
    EXPECT_EQ(LevelReport::count("bonusExit"), 1);
  }
  const int score = GameManager::Instance().score;
  EXPECT_GT(score, 0);
  EXPECT_EQ(SavedProgress::starsForScore(score, GameManager::Instance().maxScore), c.stars);
  EXPECT_EQ(SavedProgress::points(c.level), score);
  EXPECT_EQ(SavedProgress::stars(c.level), c.stars);
  EXPECT_EQ(SavedProgress::maxUnlockedLevel(), c.level + 1);
  EXPECT_TRUE(SavedProgress::levelUnlocked(c.level + 1));
  EXPECT_EQ(SavedProgress::coins(), GameManager::Instance().coins);
  const auto state = SavedProgress::parsePlayerState(SavedProgress::playerState());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->level, c.level);
  EXPECT_EQ(state->lifes, GameManager::Instance().playerController->lifes);
  // The count-up ends on the finish panel, in real time.
  for (int i = 0; i < 60 * 5 && !GameManager::Instance().playerController->countUpDone(); ++i) engine.frame();
  EXPECT_TRUE(GameManager::Instance().playerController->countUpDone());
}

INSTANTIATE_TEST_SUITE_P(FirstWorld, LevelPlay,
                         ::testing::Values(Case{1, 3, ""}, Case{2, 1, ""}, Case{3, 1, "Underground"},
                                           Case{4, 1, "Clouds"}, Case{5, 1, ""}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

}  // namespace
