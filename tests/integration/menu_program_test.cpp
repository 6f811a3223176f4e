// The program from its start scene: the SDK channel it binds (--channel), the start-up that never
// hangs on a channel this build lacks, and the menu it opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "program_runner.h"

using menuprogram::DataDir;
using menuprogram::runProgram;

namespace {

TEST(ChannelFlag, IsListedInTheHelp) {
  const auto r = runProgram("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.has("--channel NAME"));
}

TEST(ChannelFlag, AnUnknownNameIsRefusedWithTheNames) {
  const auto r = runProgram("--headless --frames 5 --channel Nope");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.has("--channel \"Nope\" is no channel"));
  EXPECT_TRUE(r.has("Orb, Google"));
}

TEST(ChannelFlag, DesktopRunsBindTheTestChannelAndReachTheMenu) {
  DataDir data("default");
  // The shipped configuration names the production channel; a desktop run binds the test one.
  const auto r = runProgram("--headless --frames 30 " + data.flag());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[QGameSdk] Channel:Test"));
  EXPECT_TRUE(r.has("QgameSdk初始化成功"));
  EXPECT_TRUE(r.has("登录成功"));
  EXPECT_TRUE(r.has("[StartGame] menu opened"));
  EXPECT_TRUE(r.has("IAP Initizalization complete!!"));
  EXPECT_FALSE(r.has("is nothing")) << r.output;  // the start scene carries its singletons
}

TEST(ChannelFlag, TheProductionChannelStartsOnADesktopWithoutItsPhone) {
  DataDir data("orb");
  // No Android activity to talk to: its messages are dropped and the start-up still reaches the menu.
  const auto r = runProgram("--headless --frames 60 --channel Orb " + data.flag());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[QGameSdk] Channel:Orb"));
  EXPECT_TRUE(r.has("[StartGame] menu opened")) << r.output;
  EXPECT_FALSE(r.has("GameSettingis nothing"));
}

TEST(ChannelFlag, ANamedChannelIsBoundByNameOrNumber) {
  DataDir data("named");
  for (const char* name : {"test", "6"}) {
    const auto r = runProgram(std::string("--headless --frames 10 --channel ") + name + " " + data.flag());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.has("[QGameSdk] Channel:Test")) << name;
  }
}

TEST(ChannelFlag, AChannelThisBuildLacksRetriesInsteadOfHanging) {
  DataDir data("missing");
  // 400 frames are 6.7 s: the first try and two retries 3 s apart.
  const auto r = runProgram("--headless --frames 400 --channel WeChat " + data.flag());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[QGameSdk] Channel:WeChat"));
  EXPECT_EQ(r.count("the SDK has no channel bound (WeChat)"), 3u) << r.output;
  EXPECT_FALSE(r.has("[StartGame] menu opened"));
  EXPECT_TRUE(r.has("ran 400 frames"));
}

}  // namespace

namespace {

// The game's assets without their level maps, and optionally the fixture's flat, safe floor as level 1.
struct Assets {
  // levelOne: "menu_level.tmx" as level 1 (or nothing); finish: "menu_finish.tmx" as level 1 and
  // "menu_level.tmx" as level 2 instead (or, with finishOnly, no level 2).
  explicit Assets(bool levelOne, bool finish = false, bool finishOnly = false)
      : dir(finishOnly ? "assets3" : finish ? "assets2" : levelOne ? "assets1" : "assets0") {
    namespace fs = std::filesystem;
    root = dir.path / "assets";
    fs::create_directories(root / "Maps");
    for (const auto& e : fs::directory_iterator(fs::path(BRICKLAND_SOURCE_DIR) / "assets")) {
      if (e.path().filename() != "Maps") fs::create_directory_symlink(e.path(), root / e.path().filename());
    }
    if (!levelOne && !finish) return;
    const fs::path maps = fs::path(BRICKLAND_FIXTURE_DIR) / "maps";
    fs::copy_file(maps / (finish ? "menu_finish.tmx" : "menu_level.tmx"), root / "Maps" / "level1.tmx");
    if (finish && !finishOnly) fs::copy_file(maps / "menu_level.tmx", root / "Maps" / "level2.tmx");
    fs::copy_file(maps / "tiles.png", root / "Maps" / "tiles.png");
    fs::copy_file(maps / "tiles.tsx", root / "Maps" / "tiles.tsx");
  }
  std::string env() const { return "BRICKLAND_ASSETS='" + root.string() + "'"; }
  DataDir dir;
  std::filesystem::path root;
};

TEST(MenuEndToEnd, TheMouseGoesFromTheStartSceneToLevelOneAndBack) {
  Assets assets(true);
  DataDir data("e2e");
  const std::string script = std::string(BRICKLAND_FIXTURE_DIR) + "/input/menu_level1_and_back.txt";
  // Unpaced adverts: one at every point where the game asks, each skipped by the script.
  const auto r = runProgram("--headless --frames 360 --advert-interval 0 --input '" + script + "' " + data.flag(),
                            assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto at = [&](const std::string& s) { return r.output.find(s); };
  // Start-up, the menu, the level select's advert skipped, level 1, pause, the menu again.
  EXPECT_TRUE(r.has("登录成功"));
  ASSERT_TRUE(r.has("[level] map Maps/level1.tmx")) << r.output;
  EXPECT_EQ(r.count("[StartGame] menu opened"), 2u) << r.output;
  EXPECT_EQ(r.count("[AdvertPanel] skipped"), 3u) << r.output;
  EXPECT_LT(at("[StartGame] menu opened"), at("[level] map Maps/level1.tmx"));
  EXPECT_LT(at("[level] map Maps/level1.tmx"), r.output.rfind("[StartGame] menu opened"));
  EXPECT_TRUE(r.has("ran 360 frames"));
}

TEST(MenuEndToEnd, TheMouseAloneFinishesLevelOneAndGoesOnToLevelTwo) {
  Assets assets(false, true);
  DataDir data("level2");
  const std::string script = std::string(BRICKLAND_FIXTURE_DIR) + "/input/menu_mouse_to_level2.txt";
  const auto r = runProgram("--headless --frames 800 --input '" + script + "' " + data.flag(), assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(r.has("[level] map Maps/level1.tmx")) << r.output;
  EXPECT_TRUE(r.has("[level] map Maps/level2.tmx")) << r.output;
  EXPECT_LT(r.output.find("Maps/level1.tmx"), r.output.find("Maps/level2.tmx"));
}

TEST(MenuEndToEnd, ALevelWithoutAMapIsAToastAndTheMenuStays) {
  Assets assets(false);
  DataDir data("nomap");
  std::ofstream(data.path / "script.txt") << "20 pointer 0 down 640 435\n22 pointer 0 up 640 435\n"
                                             "60 pointer 0 down 775 504\n62 pointer 0 up 775 504\n"
                                             "90 pointer 0 down 385 169\n92 pointer 0 up 385 169\n";
  const auto r = runProgram(
      "--headless --frames 120 --input '" + (data.path / "script.txt").string() + "' " + data.flag(), assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[LevelButton] level 1 has no map in this build")) << r.output;
  EXPECT_FALSE(r.has("[level] map"));
  EXPECT_EQ(r.count("[StartGame] menu opened"), 1u);
}

TEST(MenuEndToEnd, NextLevelPastTheLastMapIsTheMenusToastNotAnEmptyLevel) {
  Assets assets(false, true, /*finishOnly=*/true);
  DataDir data("lastmap");
  const std::string script = std::string(BRICKLAND_FIXTURE_DIR) + "/input/menu_mouse_to_level2.txt";
  const auto r = runProgram("--headless --frames 800 --input '" + script + "' " + data.flag(), assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(r.has("[level] map Maps/level1.tmx")) << r.output;
  EXPECT_TRUE(r.has("[GameMenusController] level 2 has no map in this build")) << r.output;
  EXPECT_FALSE(r.has("Maps/level2.tmx")) << r.output;
  EXPECT_EQ(r.count("[StartGame] menu opened"), 2u) << r.output;
}

// The menu clicks of menu_level1_and_back.txt up to level 1, then Escape at `first` and `second`.
std::string pauseScript(const DataDir& data, int first, int second) {
  const auto path = data.path / "pause.txt";
  std::ofstream(path) << "20 pointer 0 move 640 435\n30 pointer 0 down 640 435\n32 pointer 0 up 640 435\n"
                         "60 pointer 0 down 775 504\n62 pointer 0 up 775 504\n"
                         "90 pointer 0 move 385 169\n92 pointer 0 down 385 169\n94 pointer 0 up 385 169\n"
                      << first << " key escape tap\n"
                      << second << " key escape tap\n";
  return path.string();
}

TEST(MenuEndToEnd, EscapeWhileThePauseAdvertShowsLeavesThePausePanelUp) {
  Assets assets(true);
  DataDir data("escape-advert");
  const auto report = (data.path / "report.json").string();
  // The second Escape comes while the pause panel's advert (2 s) covers the game: it is ignored.
  const auto r = runProgram("--headless --frames 600 --advert-interval 0 --input '" + pauseScript(data, 260, 290) +
                                "' --report '" + report + "' " + data.flag(),
                            assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto json = nlohmann::json::parse(std::ifstream(report));
  EXPECT_EQ(json["panel"], "pause") << json.dump();
  EXPECT_EQ(json["timeScale"], 0) << json.dump();
}

TEST(MenuEndToEnd, EscapeAfterThePauseAdvertResumesTheLevel) {
  Assets assets(true);
  DataDir data("escape-after");
  const auto report = (data.path / "report.json").string();
  const auto r = runProgram("--headless --frames 600 --advert-interval 0 --input '" + pauseScript(data, 260, 420) +
                                "' --report '" + report + "' " + data.flag(),
                            assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto json = nlohmann::json::parse(std::ifstream(report));
  EXPECT_TRUE(json["panel"].is_null()) << json.dump();
  EXPECT_EQ(json["timeScale"], 1) << json.dump();
}

TEST(AdvertIntervalFlag, IsListedAndPacesTheTestChannelsInterstitials) {
  const auto help = runProgram("--help");
  EXPECT_TRUE(help.has("--advert-interval S"));
  const auto bad = runProgram("--headless --frames 1 --advert-interval -3");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.has("--advert-interval needs a number of seconds"));

  // A new player's first minutes: the level select and the pause panel ask for interstitials, and
  // with the default pacing none is shown before a level is finished.
  Assets assets(true);
  DataDir data("paced");
  const auto r = runProgram("--headless --frames 400 --input '" + pauseScript(data, 260, 330) + "' " + data.flag(),
                            assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[level] map Maps/level1.tmx")) << r.output;
  EXPECT_TRUE(r.has("HasInters 返回false (no level finished yet)")) << r.output;
  EXPECT_FALSE(r.has("[AdvertPanel] showing")) << r.output;
}

}  // namespace
