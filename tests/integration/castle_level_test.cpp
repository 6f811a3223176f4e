// The first castle (level 10) played as a user would: the built program, headless, with the level's
// committed finishing script. The script runs past the hazards, beats the boss, and the level
// finishes 3 s later with the next world open.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "program_support.h"

namespace {

TEST(CastleLevel, FinishingScriptBeatsTheBossAndOpensTheNextWorld) {
  const auto dir = programtest::scratch("castle");
  const std::string script = std::string(BRICKLAND_SOURCE_DIR) + "/assets/Maps/level10.input.txt";
  const programtest::Run r = programtest::run(
      dir, {"--level", "10", "--input", script, "--until", "finish", "--frames", "5000", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_TRUE(report["finished"].get<bool>());
  ASSERT_TRUE(report["boss"].is_object());
  EXPECT_EQ(report["boss"]["template"], "boss1Prefab");
  EXPECT_EQ(report["boss"]["lifes"], 0);
  EXPECT_TRUE(report["boss"]["fight"].get<bool>());
  EXPECT_TRUE(report["boss"]["levelClear"].get<bool>());
  EXPECT_GE(report["score"].get<int>(), 7000);
  // The next world's first level and the next level are open.
  const auto& saved = report["saved"];
  ASSERT_TRUE(saved.contains("UNLOCKED_LEVELS21")) << saved.dump();
  EXPECT_EQ(saved["UNLOCKED_LEVELS21"].dump(), saved["UNLOCKED_LEVELS11"].dump());
  // The boss's death, then the finish, in that order.
  long killFrame = -1, finishFrame = -1;
  for (const auto& e : report["events"]) {
    if (e["name"] == "kill" && e.value("kind", "") == "boss1Prefab") killFrame = e["frame"];
    if (e["name"] == "finish") finishFrame = e["frame"];
  }
  ASSERT_GE(finishFrame, 0);
  if (killFrame >= 0) EXPECT_NEAR(finishFrame - killFrame, 180, 3) << "3 s after the boss fell";
}

}  // namespace
