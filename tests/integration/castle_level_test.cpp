// The castles played as a user would: the built program, headless, with each castle's committed
// finishing script. The script runs past the hazards, beats the boss, and the level finishes 3 s
// later with three stars, the next level and the next world's first level open.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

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
                                           Castle{50, "boss5Prefab", 61}),
                         [](const ::testing::TestParamInfo<Castle>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

}  // namespace
