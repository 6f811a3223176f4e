// The castles played as a user would: the built program, headless, with each castle's committed
// finishing script. The script runs past the hazards, beats the boss, and the level finishes 3 s
// later with three stars, the next level and the next world's first level open. The final boss
// ends the game instead, and the level select then shows the last castle done with its stars.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/render/texture.h"
#include "engine/storage/preferences.h"
#include "program_support.h"

namespace {

struct Castle {
  int level;
  const char* boss;  // the boss's template
  int nextWorld;     // the first level of the next world, opened by the boss
};

void PrintTo(const Castle& c, std::ostream* os) { *os << "level " << c.level << ", " << c.boss; }

class CastleLevel : public ::testing::TestWithParam<Castle> {};

TEST_P(CastleLevel, FinishingScriptBeatsTheBossAndOpensTheNextWorld) {
  const Castle& c = GetParam();
  const auto dir = programtest::scratch("castle" + std::to_string(c.level));
  const std::string level = std::to_string(c.level);
  const std::string script = std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level" + level + ".input.txt";
  const programtest::Run r = programtest::run(
      dir, {"--level", level, "--input", script, "--until", "finish", "--frames", "5000", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_TRUE(report["finished"].get<bool>());
  ASSERT_TRUE(report["boss"].is_object());
  EXPECT_EQ(report["boss"]["template"], c.boss);
  EXPECT_EQ(report["boss"]["lifes"], 0);
  EXPECT_TRUE(report["boss"]["fight"].get<bool>());
  EXPECT_TRUE(report["boss"]["levelClear"].get<bool>());
  EXPECT_GE(report["score"].get<int>(), 7000);
  // The next world's first level and the next level are open (for level 40 they are the same one),
  // and the run's stars are kept.
  const auto& saved = report["saved"];
  const std::string nextWorld = "UNLOCKED_LEVELS" + std::to_string(c.nextWorld);
  const std::string nextLevel = "UNLOCKED_LEVELS" + std::to_string(c.level + 1);
  ASSERT_TRUE(saved.contains(nextWorld)) << saved.dump();
  ASSERT_TRUE(saved.contains(nextLevel)) << saved.dump();
  EXPECT_EQ(saved[nextWorld].dump(), "1");
  EXPECT_EQ(saved[nextLevel].dump(), "1");
  EXPECT_EQ(saved["STARS" + level].dump(), "3");
  EXPECT_EQ(saved["POINTS" + level], report["score"]);
  // The boss's death, then the finish, in that order.
  long killFrame = -1, finishFrame = -1;
  for (const auto& e : report["events"]) {
    if (e["name"] == "kill" && e.value("kind", "") == c.boss) killFrame = e["frame"];
    if (e["name"] == "finish") finishFrame = e["frame"];
  }
  ASSERT_GE(finishFrame, 0);
  ASSERT_GE(killFrame, 0);
  EXPECT_NEAR(finishFrame - killFrame, 180, 3) << "3 s after the boss fell";
}

INSTANTIATE_TEST_SUITE_P(Castles, CastleLevel,
                         ::testing::Values(Castle{10, "boss1Prefab", 21}, Castle{20, "boss2Prefab", 21},
                                           Castle{30, "boss3Prefab", 41}, Castle{40, "boss4Prefab", 41},
                                           Castle{50, "boss5Prefab", 61}, Castle{60, "boss6Prefab", 61},
                                           // The last world's castles: the next-world rule gives 81.
                                           Castle{70, "boss7Prefab", 81}, Castle{80, "boss8Prefab", 81}),
                         [](const ::testing::TestParamInfo<Castle>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

std::string script(int level) {
  return std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level" + std::to_string(level) + ".input.txt";
}

bool hasText(const nlohmann::json& report, const std::string& text) {
  for (const auto& t : report["texts"])
    if (t == text) return true;
  return false;
}

// Only the final boss ends the game: its own log line and the finish panel's game-over title; the
// castle before it finishes its level as the others do.
TEST(CastleLevel, OnlyTheFinalBossEndsTheGame) {
  for (const auto& [level, finalBoss] : {std::pair{70, false}, std::pair{80, true}}) {
    const auto dir = programtest::scratch("castle-end" + std::to_string(level));
    const programtest::Run r = programtest::run(dir, {"--level", std::to_string(level), "--input", script(level),
                                                      "--until", "finish", "--frames", "5000", "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_TRUE(report["finished"].get<bool>()) << level;
    const std::string log = r.out + r.err;
    EXPECT_EQ(log.find("Final boss killed") != std::string::npos, finalBoss) << level;
    EXPECT_EQ(log.find("Boss killed, show game finish") != std::string::npos, !finalBoss) << level;
    EXPECT_EQ(report["panel"], "levelFinish");
    EXPECT_EQ(hasText(report, "游戏结束"), finalBoss) << level << ": " << report["texts"].dump();
  }
}

// The level select's last page (1280 x 720): from the main menu's play button, three presses of the
// next-page arrow.
constexpr const char* kToLastPage =
    "20 pointer 0 move 640 435\n30 pointer 0 down 640 435\n32 pointer 0 up 640 435\n"
    "70 pointer 0 down 1135 375\n72 pointer 0 up 1135 375\n"
    "100 pointer 0 down 1135 375\n102 pointer 0 up 1135 375\n"
    "130 pointer 0 down 1135 375\n132 pointer 0 up 1135 375\n";

// The gold pixels of the stars under a level button of the last page's bottom row (levels 76-80,
// their middles from x 385 to 895; the stars between y 589 and 605).
int goldStarPixels(const engine::Texture& shot, int level) {
  const int middle = 385 + (level - 76) * 255 / 2;
  int gold = 0;
  for (int y = 589; y <= 605; ++y) {
    for (int x = middle - 50; x <= middle + 50; ++x) {
      const auto p = shot.pixel(x, y);
      gold += p.r > 200 && p.g > 150 && p.b < 90;
    }
  }
  return gold;
}

TEST(CastleLevel, AfterTheFinalBossTheLevelSelectShowsTheLastCastleDone) {
  const auto dir = programtest::scratch("castle-end");
  // Levels 1-79 done with three stars, 80 open.
  std::filesystem::create_directories(dir / "data");
  engine::Preferences::setPath(dir / "data" / "prefs.db");
  for (int n = 1; n <= 80; ++n) engine::Preferences::instance().setInt("UNLOCKED_LEVELS" + std::to_string(n), 1);
  for (int n = 1; n < 80; ++n) {
    engine::Preferences::instance().setInt("STARS" + std::to_string(n), 3);
    engine::Preferences::instance().setInt("POINTS" + std::to_string(n), 5000);
  }
  engine::Preferences::close();
  {
    std::ofstream(dir / "menu.txt") << kToLastPage;
  }
  const auto menuShot = [&](const char* name) {
    const auto file = dir / name;
    const programtest::Run r = programtest::run(
        dir, {"--input", (dir / "menu.txt").string(), "--frames", "180", "--screenshot", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    auto shot = engine::Texture::loadFile(file.string());
    EXPECT_TRUE(shot && shot->width() == 1280 && shot->height() == 720);
    return shot;
  };
  const auto before = menuShot("before.png");
  ASSERT_TRUE(before);
  const int threeStars = goldStarPixels(*before, 79);
  EXPECT_GT(threeStars, 100) << "level 79 shows its three stars";
  EXPECT_NEAR(goldStarPixels(*before, 78), threeStars, threeStars / 10);
  EXPECT_LT(goldStarPixels(*before, 80), threeStars / 10) << "level 80 shows no stars yet";

  const programtest::Run play = programtest::run(
      dir, {"--level", "80", "--input", script(80), "--until", "finish", "--frames", "8000", "--report", "-"});
  ASSERT_EQ(play.status, 0) << play.err;
  const auto report = nlohmann::json::parse(play.out);
  EXPECT_TRUE(report["finished"].get<bool>());
  EXPECT_EQ(report["saved"].value("STARS80", 0), 3);
  EXPECT_EQ(report["saved"].value("UNLOCKED_LEVELS81", 0), 1);

  const auto after = menuShot("after.png");
  ASSERT_TRUE(after);
  EXPECT_NEAR(goldStarPixels(*after, 80), threeStars, threeStars / 10) << "level 80 shows its three stars";
}

}  // namespace
