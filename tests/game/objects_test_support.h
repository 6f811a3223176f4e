#pragma once
// A bare level scene built from a small fixture map, a hand-made hero (body, feet and head triggers
// as the level objects see them) and records of what the objects asked for (sounds, score, coins).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tmx_reader.h"
#include "game/core/game_manager.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/templates/game_templates.h"

namespace objects_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
// The effects the objects ask for, as the stand-in sounds below hear them.
enum class Sound { HitBlock, DestroyBlock, Coin, MushroomAppear, Baloon, IceBlock, Trampoline1, Trampoline2 };

// Stands in for the level's music manager, HUD and hero: records what the objects ask for and
// answers with the hero's state the test sets.
struct Recorder : game::LevelSounds, game::LevelHud, game::LevelHero {
  std::vector<Sound> sounds;
  bool dead = false;
  int lifes = 1;
  bool walking = false;
  int score = 0;
  int coins = 0;

  void PlayHitBlockSound() override { sounds.push_back(Sound::HitBlock); }
  void PlayBlockDestroySound() override { sounds.push_back(Sound::DestroyBlock); }
  void PlayCoinSound() override { sounds.push_back(Sound::Coin); }
  void PlayMushroomAppearSound() override { sounds.push_back(Sound::MushroomAppear); }
  void PlayBaloonSound() override { sounds.push_back(Sound::Baloon); }
  void PlayIceBlockSound() override { sounds.push_back(Sound::IceBlock); }
  void PlayTrampoline1Sound() override { sounds.push_back(Sound::Trampoline1); }
  void PlayTrampoline2Sound() override { sounds.push_back(Sound::Trampoline2); }
  void UpdateScoreText(int value, bool) override { score += value; }
  void UpdateCoinsText(int value, bool) override { coins += value; }
  bool heroIsDead() const override { return dead; }
  int heroLifes() const override { return lifes; }
  bool heroWalkActivated() const override { return walking; }
};

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::resetRoot();  // the game's own pictures
    game::GameManager::resetInstanceForTests();
    game::registerGameTemplates();
    engine::Random::seed(7);
    game::LevelServices::clear();
    game::LevelServices::provide(static_cast<game::LevelSounds&>(recorder), nullptr);
    game::LevelServices::provide(static_cast<game::LevelHud&>(recorder), nullptr);
    game::LevelServices::provide(static_cast<game::LevelHero&>(recorder), nullptr);
  }
  void TearDown() override { game::LevelServices::clear(); }

  // Builds tests/fixtures/maps/<name> in a bare level scene.
  game::MapLoader& build(const std::string& name) {
    sounds.clear();
    score = coins = 0;
    game::BareLevelOptions options;
    options.maps = {"maps/" + name};
    options.mapsPath = "maps";
    options.files = &fixtures;
    game::MapLoader* loader = nullptr;
    engine::SceneManager::registerScene("Level",
                                        [&](engine::Scene& s) { loader = &game::buildBareLevelScene(s, options); });
    engine::SceneManager::loadSceneNow("Level");
    EXPECT_FALSE(loader->buildFailed);
    return *loader;
  }

  std::vector<GameObject*> made(const game::MapLoader& l, std::string_view templateName) const {
    std::vector<GameObject*> out;
    for (const auto& r : l.createdObjects) {
      if (r && r->templateName() == templateName) out.push_back(r.get());
    }
    return out;
  }

  // The hero as the objects meet it: a dynamic box with feet and head triggers, origin at its
  // top-left corner like every map object. It becomes GameManager.player.
  GameObject& makeHero(Vec3 at) {
    GameObject& hero = engine::SceneManager::activeScene().createObject("Hero");
    hero.setTag(game::Tags::Player);
    hero.transform().setPosition(at);
    body = &hero.addComponent<engine::Rigidbody2D>();
    body->setFreezeRotation(true);
    auto& box = hero.addComponent<engine::BoxCollider2D>(Vec2{0.8f, 0.9f}, Vec2{0.5f, -0.5f});
    box.setEdgeRadius(0.02f);
    box.setFriction(0);
    GameObject& feet = hero.createChild("Feet");
    feet.setTag(game::Tags::PlayerFeet);
    feet.addComponent<engine::BoxCollider2D>(Vec2{0.6f, 0.2f}, Vec2{0.5f, -0.95f}).setTrigger(true);
    GameObject& head = hero.createChild("Head");
    head.setTag(game::Tags::PlayerHead);
    head.addComponent<engine::BoxCollider2D>(Vec2{0.5f, 0.2f}, Vec2{0.5f, -0.05f}).setTrigger(true);
    game::GameManager::Instance().player = &hero;
    return hero;
  }

  // Frames of 1/60 s (headless runs); physics steps follow at 0.02 s of game time.
  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
  void frames(int n) { engine.runFrames(n); }

  int count(Sound s) const {
    int n = 0;
    for (Sound x : sounds) n += x == s;
    return n;
  }
  static size_t countTemplate(std::string_view name) {
    size_t n = 0;
    for (GameObject* o : engine::allObjects()) n += o->templateName() == name && !o->removed();
    return n;
  }

  engine::Engine engine;
  engine::tmx::DirectorySource fixtures{BRICKLAND_FIXTURE_DIR};
  engine::Rigidbody2D* body = nullptr;
  Recorder recorder;
  std::vector<Sound>& sounds = recorder.sounds;
  bool& dead = recorder.dead;
  int& lifes = recorder.lifes;
  bool& walking = recorder.walking;
  int& score = recorder.score;
  int& coins = recorder.coins;
};

}  // namespace objects_test
