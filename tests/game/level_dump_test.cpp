// `--dump-level`: the JSON report of what the builder made, and its failure exit.

#include "game/level/level_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_manager.h"

namespace {

TEST(LevelDump, ReportsObjectsAndLevelFacts) {
  // The manager is a process-wide singleton, so it is reset first to keep an earlier test's level
  // facts out of this dump.
  game::GameManager::resetInstanceForTests();
  engine::Engine engine;
  std::ostringstream out;
  ASSERT_EQ(game::dumpLevel(std::string(BRICKLAND_FIXTURE_DIR) + "/maps/edge_cases.tmx", out), 0);
  const auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["maxScore"], 20300);
  // The bonus area begins where the main level ends: both values are 180, which leaves 40 of the
  // 220 width for it.
  EXPECT_EQ(j["mapBoundsMax"], 180.0);
  EXPECT_EQ(j["mapWidth"], 220.0);
  EXPECT_EQ(j["bonusMapPosition"], 180.0);
  EXPECT_EQ(j["BonusLevelType"], "Water");
  EXPECT_EQ(j["bonusFallPosition"], nlohmann::json::array({182.0, 5.0}));
  EXPECT_EQ(j["bonusSpawnPosition"], nlohmann::json::array({62.0, -2.0}));
  ASSERT_TRUE(j["objects"].is_array());
  bool coin = false, flag = false;
  for (const auto& o : j["objects"]) {
    // Must be fatal: `o` is const, and `operator[]` with a missing key is undefined on a const
    // json object.
    ASSERT_TRUE(o.contains("template") && o.contains("tag") && o.contains("position"));
    // Every coin is checked, so a second one placed elsewhere would fail; for the finish, `!flag`
    // limits the check to the first match.
    if (o["template"] == "coinPrefab") {
      coin = true;
      EXPECT_EQ(o["tag"], "Coin");
      EXPECT_EQ(o["position"], nlohmann::json::array({10.0, 4.0, 0.0}));
    }
    if (o["template"] == "levelFinishPrefab" && !flag) {
      flag = true;
      EXPECT_EQ(o["tag"], "FinishFlag");
      EXPECT_EQ(o["position"][1], 0.8);  // written as the short decimal, not 0.800000011920929
    }
  }
  // Without these two, a dump lacking either object would pass, since the checks inside the loop
  // would never run.
  EXPECT_TRUE(coin);
  EXPECT_TRUE(flag);
  EXPECT_EQ(j["objects"][0]["template"], "physicsPrefab");
}

TEST(LevelDump, BrokenOrMissingMapsExitNonZeroWithoutOutput) {
  for (const char* name : {"/maps/player_empty.tmx", "/maps/missing_image.tmx", "/maps/absent.tmx"}) {
    game::GameManager::resetInstanceForTests();
    engine::Engine engine;
    // Created anew for each map, so one map's error cannot satisfy the count for the next.
    engine::LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(game::dumpLevel(std::string(BRICKLAND_FIXTURE_DIR) + name, out), 1) << name;
    EXPECT_TRUE(out.str().empty()) << name;
    EXPECT_GE(log.count(engine::LogLevel::Error), 1u) << name;
  }
}

}  // namespace
