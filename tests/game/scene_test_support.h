#pragma once
// A headless level scene for tests: a fresh engine, a temporary preferences file, the null mixer,
// a clean GameManager, report and level hooks, and "GameScene" built for a chosen level (with a map
// file from tests/fixtures/maps, or none).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "game/core/game_manager.h"
#include "game/core/level_report.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scenes.h"
#include "game/ui/game_menus_controller.h"
#include "game/ui/level_flow_hooks.h"

namespace scenetest {

class LevelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("brickland-scene-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    game::GameManager::resetInstanceForTests();
    game::LevelReport::resetForTests();
    game::LevelFlowHooks::clear();
    game::gameSceneOptions() = {};
    engine::Time::clock().fixedRealTime = true;
    quiet = std::make_unique<engine::LogCapture>();
    engine::AudioSystem::install(engine, true);
    engine::Input::install(engine);
    game::registerScenes();
  }
  void TearDown() override {
    engine::AudioSystem::stopAll();
    engine::Time::clock().fixedRealTime = false;
    game::LevelFlowHooks::clear();
    game::gameSceneOptions() = {};
    quiet.reset();
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }

  // Loads "GameScene" for `level`, with a fixture map (name under tests/fixtures/maps) or none.
  void loadLevel(int level, const std::string& fixtureMap = "") {
    game::GameManager::Instance().CurrentLevel = level;
    if (!fixtureMap.empty())
      game::gameSceneOptions().mapFile = std::string(BRICKLAND_FIXTURE_DIR) + "/maps/" + fixtureMap;
    engine::SceneManager::loadSceneNow(game::kGameSceneName);
  }
  // Runs frames until the intro has ended (at most `limit`).
  void playIntro(int limit = 400) {
    for (int i = 0; i < limit && game::LevelReport::count("introEnd") == 0; ++i) engine.frame();
  }
  // A bare hero (no pictures or body) registered as the level's player controller.
  game::PlayerController& addHero() {
    engine::GameObject& o = engine::SceneManager::activeScene().createObject("Hero");
    return o.addComponent<game::PlayerController>();
  }
  game::GameMenusController& menus() { return *game::GameManager::Instance().gameMenusController.get(); }

  engine::Engine engine;
  std::filesystem::path dir;
  std::unique_ptr<engine::LogCapture> quiet;
};

}  // namespace scenetest
