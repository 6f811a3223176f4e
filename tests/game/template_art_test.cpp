// What the builder places is drawn: a map holding one object of every row and every enemy kind is
// built with the game's own art, and every object a player is meant to see carries at least one
// sprite with a picture that the drawing stage would draw (active, enabled, with a texture).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/resources.h"
#include "game/core/game_manager.h"
#include "game/enemies/kind_templates.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/templates/game_templates.h"
#include "memory_files.h"

using engine::GameObject;
using game::GameManager;
using game::MapLoader;
using testing_maps::mapText;
using testing_maps::MemoryFiles;

namespace {

// Zones and markers the player is not meant to see: ground boxes (the tiles draw the ground), turn
// markers, traps, pipe mouths (the pipe is tiles) and the clouds exit; hidden blocks show only once
// revealed or bumped.
const std::set<std::string> kUnseen = {"physicsPrefab",    "enemyObstaclePrefab", "trapPrefab",
                                       "bonusEnterPrefab", "bonusExitPrefab",     "bonusCloudsExitPrefab",
                                       "hiddenBlockPrefab"};

std::string object(int& id, int x, int y, const std::string& props = {}, int w = 16, int h = 16) {
  std::string o = "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                  std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  if (props.empty()) return o + "/>\n";
  return o + "><properties>" + props + "</properties></object>\n";
}

std::string prop(const char* name, const std::string& value) {
  return std::string("<property name=\"") + name + "\" value=\"" + value + "\"/>";
}

std::string layer(int& layerId, const char* name, const std::string& objects) {
  return " <objectgroup id=\"" + std::to_string(layerId++) + "\" name=\"" + name + "\">\n" + objects +
         " </objectgroup>\n";
}

// One object of every row the builder reads, every enemy kind and every boss, 3 tiles apart.
std::string everyObjectMap() {
  int id = 1, layerId = 1, x = 16;
  auto next = [&x] { return (x += 48) - 48; };
  std::string layers;
  layers += layer(layerId, "physics", object(id, 0, 192, {}, 16 * 200, 32));
  layers += layer(layerId, "enemies_obstacles", object(id, next(), 176));
  layers += layer(layerId, "player", object(id, 16, 176));
  std::string enemies;
  for (const char* kind : {"cactus", "snowman", "worm", "snail", "turtle", "frog", "hedgehog", "spider", "bird",
                           "vbird", "bee", "chain", "chain2", "fireball", "saw", "ffish", "fblock", "sea_bomb",
                           "sea_fish", "octopus", "crab"}) {
    enemies += object(id, next(), 112, prop("1", kind));
  }
  for (int boss = 1; boss <= 8; ++boss) {
    enemies += object(id, next(), 112, prop("1", "skeleton") + prop("2", std::to_string(boss)));
  }
  layers += layer(layerId, "enemies", enemies);
  layers += layer(layerId, "bonus_blocks", object(id, next(), 112, prop("1", "coin")));
  layers += layer(layerId, "hidden_blocks", object(id, next(), 112, prop("1", "coin")));
  layers += layer(layerId, "destroyable_blocks", object(id, next(), 112, prop("1", "0")));
  layers += layer(layerId, "stand_destroy_blocks", object(id, next(), 112));
  // A row of four coins side by side.
  const int coinX = next();
  next();
  std::string coins;
  for (int i = 0; i < 4; ++i) coins += object(id, coinX + 16 * i, 112);
  layers += layer(layerId, "coins", coins);
  layers += layer(layerId, "trampoline", object(id, next(), 176));
  layers += layer(layerId, "trap", object(id, next(), 176));
  layers += layer(layerId, "checkpoint", object(id, next(), 176));
  layers += layer(layerId, "hidden_bonus_level",
                  object(id, 16 * 180, 0, prop("1", "isHiddenBonus") + prop("2", "under")) +
                      object(id, next(), 176, prop("1", "enter")) + object(id, next(), 176, prop("1", "exit")) +
                      object(id, next(), 176, prop("1", "clouds_exit")));
  layers += layer(layerId, "finish", object(id, next(), 176));
  for (const char* row : {"platform_motor_big", "platform_motor", "platform_zigzag", "platform_gravity",
                          "platform_vertical", "platform_vertical_multiple"}) {
    layers += layer(layerId, row, object(id, next(), 96, {}, 48, 16));
  }
  layers += layer(layerId, "platform_horizontal", object(id, next(), 96, prop("1", "3"), 48, 16));
  return mapText(200, 14, layers);
}

// Whether the object or one of its descendants would draw a sprite with a picture.
bool drawsAPicture(const GameObject& obj) {
  if (!obj.activeInHierarchy()) return false;
  for (const engine::SpriteRenderer* r : obj.getComponents<engine::SpriteRenderer>()) {
    if (r->enabled() && r->sprite().texture()) return true;
  }
  for (const engine::Transform* child : obj.transform().children()) {
    if (drawsAPicture(child->gameObject())) return true;
  }
  return false;
}

class TemplateArt : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::setRoot(std::string(BRICKLAND_SOURCE_DIR) + "/assets");
    GameManager::resetInstanceForTests();
    game::registerGameTemplates();
    files.add("tiles.png", "png");
    files.add("every.tmx", everyObjectMap());
    GameManager::Instance().CurrentLevel = 1;
    game::BareLevelOptions options;
    options.maps = {"every.tmx"};
    options.mapsPath = "";
    options.files = &files;
    engine::SceneManager::registerScene("Level", [&](engine::Scene& s) { loader = &game::buildBareLevelScene(s, options); });
    engine::SceneManager::loadSceneNow("Level");
  }
  void TearDown() override { engine::Resources::resetRoot(); }

  engine::Engine engine;
  MemoryFiles files;
  MapLoader* loader = nullptr;
};

TEST_F(TemplateArt, EveryPlacedObjectAPlayerShouldSeeDrawsAPicture) {
  ASSERT_NE(loader, nullptr);
  ASSERT_FALSE(loader->buildFailed);
  engine.frame();  // what a player sees: the first frame, after the start hooks have run
  std::set<std::string> placed;
  for (const auto& ref : loader->createdObjects) {
    ASSERT_TRUE(ref);
    const GameObject& obj = *ref;
    placed.insert(obj.templateName());
    if (kUnseen.count(obj.templateName())) continue;
    EXPECT_TRUE(drawsAPicture(obj)) << obj.templateName() << " \"" << obj.name() << "\" at x "
                                    << obj.transform().position().x << " draws nothing";
  }
  // The map really holds every template the builder places (what enemies throw or call up is
  // cloned by them, not by the builder).
  std::set<std::string> thrown;
  for (const game::KindTemplate& k : game::extraKindTemplates()) thrown.insert(k.name);
  for (std::string_view name : game::gameTemplateNames()) {
    if (thrown.count(std::string(name))) continue;
    EXPECT_TRUE(placed.count(std::string(name))) << name << " was not placed by the test map";
  }
}

TEST_F(TemplateArt, MapCoinsSpinThroughTheCoinFrames) {
  const GameObject* coin = nullptr;
  for (const auto& ref : loader->createdObjects) {
    if (ref && ref->templateName() == "coinPrefab") coin = ref.get();
  }
  ASSERT_NE(coin, nullptr);
  const engine::Transform* pic = coin->transform().find("Sprite");
  ASSERT_NE(pic, nullptr);
  auto* renderer = pic->gameObject().getComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Four frames at 16 a second: half a second shows each of them.
  std::set<float> shown;
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(renderer->sprite().texture());
    shown.insert(renderer->sprite().rect().x);
    engine.frame();
  }
  EXPECT_EQ(shown.size(), 4u);
}

TEST_F(TemplateArt, CoinsSideBySideShowDifferentFrames) {
  std::vector<const engine::SpriteRenderer*> row;
  for (const auto& ref : loader->createdObjects) {
    if (!ref || ref->templateName() != "coinPrefab") continue;
    const engine::Transform* pic = ref->transform().find("Sprite");
    ASSERT_NE(pic, nullptr);
    row.push_back(pic->gameObject().getComponent<engine::SpriteRenderer>());
  }
  ASSERT_EQ(row.size(), 4u);
  // Not all the same face at once: each coin is one frame on from its left neighbour, now and later.
  for (int frame : {0, 1, 7, 20}) {
    while (engine::Time::frameCount() < static_cast<uint64_t>(frame)) engine.frame();
    std::set<float> shown;
    for (const engine::SpriteRenderer* r : row) shown.insert(r->sprite().rect().x);
    EXPECT_EQ(shown.size(), 4u) << "frame " << frame;
  }
}

}  // namespace
