// The run's report: events with their frames, listeners, providers that add members, and the saved
// progress listed as it is stored.

#include "game/core/level_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"
#include "game/core/saved_progress.h"

using game::LevelReport;

namespace {

class LevelReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique, so tests run at the same time in
    // several processes do not share a store.
    dir = std::filesystem::temp_directory_path() / ("brickland-report-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    // The report is reached through static calls and outlives the fixture, so events, providers
    // and listeners of an earlier test have to be dropped here and again in TearDown.
    LevelReport::resetForTests();
    game::GameManager::resetInstanceForTests();
  }
  void TearDown() override {
    LevelReport::resetForTests();
    // The store is closed before its folder is deleted, so no open file is left behind in it.
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }
  nlohmann::ordered_json report() {
    nlohmann::ordered_json j;
    LevelReport::build(j);
    return j;
  }
  engine::Engine engine;
  std::filesystem::path dir;
};

TEST_F(LevelReportTest, EventsCountFramesFromTheFirstLevelFrame) {
  engine.runFrames(3);
  LevelReport::levelSceneBuilt();  // between frames: the next frame is frame 0
  engine.frame();
  LevelReport::record("pickup", {{"kind", "coin"}, {"x", 2.5f}, {"big", false}, {"name", "ignored"}});
  engine.runFrames(4);
  LevelReport::levelSceneBuilt();  // a restart keeps counting
  engine.frame();
  LevelReport::record("death");
  auto j = report();
  ASSERT_EQ(j["events"].size(), 2u);
  // The argument called "name" must not replace the event's own name, so it is missing from the
  // dump; the other members keep the order in which they were passed.
  EXPECT_EQ(j["events"][0].dump(), R"({"name":"pickup","frame":0,"kind":"coin","x":2.5,"big":false})");
  // The pickup came in frame 0, the four frames after it are 1 to 4, and the frame after the
  // second levelSceneBuilt is 5.
  EXPECT_EQ(j["events"][1]["frame"], 5);
  EXPECT_EQ(LevelReport::count("pickup"), 1);
  // The total also counts the three frames run before the level: 3 + 1 + 4 + 1 = 9.
  EXPECT_EQ(j["frames"], 9);
}

TEST_F(LevelReportTest, ProvidersAddMembersInTheirOrderAndListenersHearEvents) {
  LevelReport::setProvider("b", [](nlohmann::ordered_json& r) { r["second"] = 2; });
  LevelReport::setProvider("a", [](nlohmann::ordered_json& r) { r["hero"]["lifes"] = 3; });
  // Setting "b" again replaces its function but keeps its place, which is why "second" still comes
  // before "hero" below.
  LevelReport::setProvider("b", [](nlohmann::ordered_json& r) { r["second"] = "replaced"; });
  // A provider that throws must cost only its own members; the report is still built to its end.
  LevelReport::setProvider("broken", [](nlohmann::ordered_json&) { throw std::runtime_error("boom"); });
  std::vector<std::string> heard;
  const int id = LevelReport::addListener([&](const game::ReportEvent& e) {
    heard.push_back(e.name);
    // This call enters the listener again before the outer call returns. The test on the name ends
    // the recursion, because "afterFinish" records nothing more.
    if (e.name == "finish") LevelReport::record("afterFinish");  // a listener may record
  });
  LevelReport::record("finish");
  LevelReport::removeListener(id);
  LevelReport::record("ignored");
  EXPECT_EQ(heard, (std::vector<std::string>{"finish", "afterFinish"}));
  auto j = report();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"frames", "gameTime", "scene", "level", "timeScale", "second", "hero",
                                            "events", "saved"}));
  EXPECT_EQ(j["second"], "replaced");
  EXPECT_EQ(j["hero"]["lifes"], 3);
}

TEST_F(LevelReportTest, SavedProgressIsListedAndEveryWriteIsAnEvent) {
  game::SavedProgress::setStars(4, 3);
  game::SavedProgress::setPlayerState({2, 4});
  auto j = report();
  // The stored keys come out in name order, not in the order of writing: PLAYER_STATE was written
  // last and is listed first. The events below keep the order of the writes.
  EXPECT_EQ(j["saved"].dump(), R"({"PLAYER_STATE":"2;4","STARS4":3})");
  ASSERT_EQ(j["events"].size(), 2u);
  EXPECT_EQ(j["events"][0]["name"], "save");
  EXPECT_EQ(j["events"][0]["key"], "STARS4");
  EXPECT_EQ(j["events"][0]["value"], 3);
  EXPECT_EQ(j["events"][1]["value"], "2;4");
}

TEST_F(LevelReportTest, WritesAFileOrFailsClearly) {
  const auto file = dir / "r.json";
  EXPECT_TRUE(LevelReport::write(file.string()));
  // With exceptions turned off, a malformed file parses to a discarded value, which is not an
  // object, so the check fails instead of throwing.
  EXPECT_TRUE(nlohmann::json::parse(std::ifstream(file), nullptr, false).is_object());
  EXPECT_FALSE(LevelReport::write((dir / "no" / "such" / "dir.json").string()));
}

}  // namespace
