/*
 * Loads a fixture map into a new scene and gives tests a handle on what the map loader made. SetUp
 * resets the shared GameManager, registers the templates and seeds the random numbers so that runs
 * repeat. load() must come next, since it sets the loader pointer that made() and one() read. From
 * then on a test moves the player or the camera and steps the engine by frames or seconds.
 */
#pragma once
// A bare level scene built from one of the kinds' fixture maps (tests/fixtures/maps/kinds_*.tmx), with
// the level camera's view width, and small look-ups for the kinds' tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/templates/game_templates.h"

namespace kinds_testing {

class KindsLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    game::GameManager::resetInstanceForTests();
    game::registerGameTemplates();
    engine::Random::seed(7);
  }

  // The scene function borrows this call's local options, so the scene is loaded at once, while
  // they still exist. The camera width is written after the load: 14 * 19 / 11, about 24.2 units.
  game::MapLoader& load(const std::string& map) {
    game::GameManager::Instance().CurrentLevel = 1;
    game::BareLevelOptions options;
    options.maps = {map};
    options.mapsPath = "";
    options.files = &files;
    engine::SceneManager::registerScene("Level",
                                        [&](engine::Scene& s) { loader = &game::buildBareLevelScene(s, options); });
    engine::SceneManager::loadSceneNow("Level");
    EXPECT_FALSE(loader->buildFailed) << map;
    // The level camera's view: size 7 at 19 : 11.
    game::GameManager::Instance().cameraWidth = 7 * 2 * 19.0f / 11.0f;
    return *loader;
  }

  // Entries whose object has since been destroyed read as null and are skipped, so the list can
  // shrink between calls.
  std::vector<engine::GameObject*> made(std::string_view templateName) const {
    std::vector<engine::GameObject*> out;
    for (const auto& r : loader->createdObjects) {
      if (r && r->templateName() == templateName) out.push_back(r.get());
    }
    return out;
  }
  // Too large an index fails the expectation with the template's name; at() then throws and ends
  // the test.
  engine::GameObject& one(std::string_view templateName, size_t i = 0) const {
    auto all = made(templateName);
    EXPECT_GT(all.size(), i) << templateName;
    return *all.at(i);
  }
  static game::EnemyControllerBase& base(engine::GameObject& o) { return *o.getComponent<game::EnemyControllerBase>(); }
  static engine::GameObject& player() { return *game::GameManager::Instance().player.get(); }
  static void movePlayer(float x) {
    engine::Vec3 p = player().transform().position();
    p.x = x;
    player().transform().setPosition(p);
  }
  static void cameraTo(float x) {
    auto& t = engine::Camera::main()->transform();
    t.setPosition({x, 0, t.position().z});
  }
  static float x(const engine::GameObject& o) { return o.transform().position().x; }
  static float y(const engine::GameObject& o) { return o.transform().position().y; }

  void frames(int n) { engine.runFrames(n); }
  // Rounds to whole frames at 60 a second: 0.5 gives 30.
  void run(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60))); }

  engine::Engine engine;
  engine::tmx::DirectorySource files{std::string(BRICKLAND_FIXTURE_DIR) + "/maps"};
  game::MapLoader* loader = nullptr;
};

}  // namespace kinds_testing
