#pragma once
// A bare level with the real hero: a small map written inline (ground, walls, ledges), saved
// progress in a temporary folder, the game's pictures, and scripted input.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/storage/preferences.h"
#include "engine/storage/resources.h"
#include "game/core/game_manager.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/player/player_controller.h"
#include "game/templates/game_templates.h"
#include "memory_files.h"

namespace hero_testing {

// A physics rectangle in tiles (x, y from the map's top-left, as the map editor shows them).
inline std::string physicsObject(int id, float x, float y, float w, float h) {
  auto px = [](float v) { return std::to_string(static_cast<int>(v * 16)); };
  return "  <object id=\"" + std::to_string(id) + "\" x=\"" + px(x) + "\" y=\"" + px(y) + "\" width=\"" + px(w) +
         "\" height=\"" + px(h) + "\"/>\n";
}

class HeroLevel : public ::testing::Test {
 protected:
  // The view of the level camera: 14 tall, 19 : 11.
  static constexpr float kCameraWidth = 14.0f * 19.0f / 11.0f;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("brickland-hero-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    engine::Resources::setRoot(std::string(BRICKLAND_SOURCE_DIR) + "/assets");
    engine::Input::install(engine);
    game::GameManager::resetInstanceForTests();
    game::registerGameTemplates();
  }
  void TearDown() override {
    engine::Input::reset();
    engine::Resources::resetRoot();
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }

  // Builds a map of `width` x 14 tiles: the physics rectangles given, the player at tile (px, py)
  // (its marker's top-left), plus any other layers. Runs the first frame so the hero has started.
  game::PlayerController& build(const std::string& physics, float px = 2, float py = 10, int width = 60,
                                const std::string& extraLayers = "") {
    std::string layers = " <objectgroup id=\"1\" name=\"physics\">\n" + physics + " </objectgroup>\n" +
                         " <objectgroup id=\"2\" name=\"player\">\n" + physicsObject(900, px, py, 1, 1) +
                         " </objectgroup>\n" + extraLayers;
    files.add("tiles.png", "png");
    files.add("inline.tmx", testing_maps::mapText(width, 14, layers));
    game::BareLevelOptions options;
    // Every level number plays the same map.
    options.maps.assign(static_cast<size_t>(std::max(1, game::GameManager::Instance().CurrentLevel)), "inline.tmx");
    options.mapsPath = "";
    options.files = &files;
    engine::SceneManager::registerScene("HeroLevel", [&](engine::Scene& s) { game::buildBareLevelScene(s, options); });
    game::GameManager::Instance().cameraWidth = kCameraWidth;
    engine::SceneManager::loadSceneNow("HeroLevel");
    game::GameManager::Instance().cameraWidth = kCameraWidth;
    engine.frame();
    return *game::GameManager::Instance().playerController;
  }

  // Flat ground along the whole map, its top at world y -5 (map row 12).
  static std::string flatGround(int width = 60) { return physicsObject(1, 0, 12, static_cast<float>(width), 2); }

  game::PlayerController& hero() { return *game::GameManager::Instance().playerController; }
  engine::Vec3 pos() { return hero().transform().position(); }
  void frames(int n) { engine.runFrames(n); }
  // Runs until the hero stands on the ground (at most two seconds).
  void settle() {
    for (int i = 0; i < 120 && !(hero().feetContact > 0 && hero().GetYVelocity() == 0); ++i) engine.frame();
  }
  void play(const engine::InputScript& s) { engine::Input::playScript(s); }

  engine::Engine engine;
  testing_maps::MemoryFiles files;
  std::filesystem::path dir;
};

}  // namespace hero_testing
