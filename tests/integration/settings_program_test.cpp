// The settings panel in the built program, as a player reaches it: from the main menu with the mouse
// and through the pause panel with the keyboard alone. Each run changes the music volume and binds
// jump to X; the level then jumps on X and plays its music at the new volume, which the report's
// "settings" member shows, and a later start reads the same settings back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "program_runner.h"

using menuprogram::DataDir;
using menuprogram::runProgram;

namespace {

// The game's assets with the fixture's flat, safe floor as level 1.
struct FlatLevelOne {
  FlatLevelOne() : dir("settings-assets") {
    namespace fs = std::filesystem;
    root = dir.path / "assets";
    fs::create_directories(root / "Maps");
    for (const auto& e : fs::directory_iterator(fs::path(BRICKLAND_SOURCE_DIR) / "assets")) {
      if (e.path().filename() != "Maps") fs::create_directory_symlink(e.path(), root / e.path().filename());
    }
    const fs::path maps = fs::path(BRICKLAND_FIXTURE_DIR) / "maps";
    fs::copy_file(maps / "menu_level.tmx", root / "Maps" / "level1.tmx");
    fs::copy_file(maps / "tiles.png", root / "Maps" / "tiles.png");
    fs::copy_file(maps / "tiles.tsx", root / "Maps" / "tiles.tsx");
  }
  std::string env() const { return "BRICKLAND_ASSETS='" + root.string() + "'"; }
  DataDir dir;
  std::filesystem::path root;
};

nlohmann::json readReport(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string script(const char* name) {
  return "'" + std::string(BRICKLAND_FIXTURE_DIR) + "/input/" + name + "'";
}

// The hero jumped: in the air and going up, over the floor it stood on.
void expectJumping(const nlohmann::json& report) {
  ASSERT_TRUE(report["hero"].is_object()) << report.dump();
  EXPECT_GT(report["hero"]["vy"].get<double>(), 5.0) << report["hero"].dump();
}

TEST(SettingsProgram, FromTheMenuWithTheMouseTheMusicVolumeAndJumpOnXReachTheLevel) {
  FlatLevelOne assets;
  DataDir data("settings-mouse");
  const auto reportFile = data.path / "report.json";
  const auto r = runProgram("--headless --frames 346 --input " + script("menu_settings_mouse.txt") + " " + data.flag() +
                                " --report '" + reportFile.string() + "'",
                            assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[settings] opened"));
  EXPECT_TRUE(r.has("[settings] jump = x"));
  EXPECT_LT(r.output.find("[settings] closed"), r.output.find("[level] map Maps/level1.tmx")) << r.output;
  const nlohmann::json report = readReport(reportFile);
  ASSERT_TRUE(report.is_object()) << r.output;
  EXPECT_EQ(report["scene"], "GameScene");
  const nlohmann::json& s = report["settings"];
  EXPECT_EQ(s["musicVolume"], 40);
  EXPECT_NEAR(s["music"].get<double>(), 0.4, 1e-4) << "the level's music source (full volume) at 40 %";
  EXPECT_EQ(s["keys"]["jump"], nlohmann::json::array({"x"}));
  EXPECT_EQ(s["panelOpen"], false);
  EXPECT_EQ(report["saved"]["SETTINGS_MUSIC_VOLUME"], 40);
  expectJumping(report);
  EXPECT_NE(readText(data.path / "controls.txt").find("jump = x\n"), std::string::npos);

  // The next start reads them back: straight into the level, X jumps and the music is at 40 %.
  std::ofstream(data.path / "jump.txt") << "200 key x tap\n";
  const auto again = runProgram("--headless --level 1 --frames 206 --input '" + (data.path / "jump.txt").string() +
                                    "' " + data.flag() + " --report '" + reportFile.string() + "'",
                                assets.env());
  ASSERT_EQ(again.status, 0) << again.output;
  const nlohmann::json second = readReport(reportFile);
  EXPECT_NEAR(second["settings"]["music"].get<double>(), 0.4, 1e-4);
  expectJumping(second);
}

TEST(SettingsProgram, ThroughThePausePanelWithTheKeyboardAlone) {
  FlatLevelOne assets;
  DataDir data("settings-keys");
  const auto reportFile = data.path / "report.json";
  const auto r = runProgram("--headless --level 1 --frames 506 --input " + script("pause_settings_keys.txt") + " " +
                                data.flag() + " --report '" + reportFile.string() + "'",
                            assets.env());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("[settings] jump = x")) << r.output;
  const nlohmann::json report = readReport(reportFile);
  ASSERT_TRUE(report.is_object()) << r.output;
  // Escape closed the panel and left the level paused; the second Escape resumed it.
  EXPECT_EQ(report["panel"], nullptr);
  EXPECT_EQ(report["timeScale"], 1.0);
  size_t pauses = 0, resumes = 0;
  for (const auto& e : report["events"]) {
    pauses += e["name"] == "panel" && e["panel"] == "pause";
    resumes += e["name"] == "resume";
  }
  EXPECT_EQ(pauses, 1u);
  EXPECT_EQ(resumes, 1u);
  const nlohmann::json& s = report["settings"];
  EXPECT_EQ(s["musicVolume"], 80);
  EXPECT_NEAR(s["music"].get<double>(), 0.8, 1e-4) << "resumed with its music at 80 %";
  EXPECT_EQ(s["keys"]["jump"], nlohmann::json::array({"x"}));
  EXPECT_EQ(report["saved"]["SETTINGS_MUSIC_VOLUME"], 80);
  expectJumping(report);
}

TEST(SettingsProgram, TheMainMenuOpensItWithTheKeyboardToo) {
  DataDir data("settings-menu-keys");
  // Down shows the highlight on 开始游戏, Down again reaches the gear; Enter opens, a step left turns
  // the music down, Escape closes.
  std::ofstream(data.path / "keys.txt") << "30 key down tap\n35 key down tap\n40 key return tap\n"
                                           "50 key left tap\n60 key escape tap\n";
  const auto r = runProgram("--headless --frames 70 --input '" + (data.path / "keys.txt").string() + "' " +
                            data.flag() + " --report -");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(r.has("[settings] opened")) << r.output;
  EXPECT_LT(r.output.find("[settings] opened"), r.output.find("[settings] closed"));
  EXPECT_TRUE(r.has("\"musicVolume\": 95")) << r.output;
  EXPECT_TRUE(r.has("\"panelOpen\": false"));
}

TEST(SettingsProgram, TheTestbedShowsThePanelAfterThirtyFrames) {
  DataDir data("settings-shot");
  const auto shot = data.path / "settings.png";
  const auto r = runProgram("--headless --scene testbed.settings --frames 30 --screenshot '" + shot.string() + "' " +
                            data.flag() + " --report -");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::file_size(shot) > 10000) << r.output;
  EXPECT_TRUE(r.has("\"panelOpen\": true")) << r.output;
}

}  // namespace
