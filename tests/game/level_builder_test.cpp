// The level builder: placement, the layer rows, keyword tables, maximum score, bonus-area facts and
// the failure rules, on the fixture maps and on small maps written inline.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/storage/resources.h"
#include "engine/tmx/tile_layer_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/kind_templates.h"
#include "game/level/level_scene.h"
#include "game/level/map_loader.h"
#include "game/objects/block_bonus.h"
#include "game/objects/block_bonus_hidden.h"
#include "game/objects/destroy_block.h"
#include "game/objects/moving_platform_horizontal.h"
#include "game/objects/physics_collider_object.h"
#include "game/templates/game_templates.h"
#include "memory_files.h"

using engine::GameObject;
using engine::Vec3;
using game::GameManager;
using game::MapLoader;
using testing_maps::mapText;
using testing_maps::MemoryFiles;

namespace {

// Each test gets its own fixture object and with it a new engine. GameManager is a singleton that
// outlives them, which is why SetUp resets it. Members are destroyed in reverse order, so the
// memory files go before the engine.
class LevelBuild : public ::testing::Test {
 protected:
  // The resource root is static state: TearDown puts it back, or the fixture folder would stay the
  // root for the tests that follow in the same process.
  void SetUp() override {
    engine::Resources::setRoot(BRICKLAND_FIXTURE_DIR);
    GameManager::resetInstanceForTests();
    game::registerGameTemplates();
  }
  void TearDown() override { engine::Resources::resetRoot(); }

  // Builds level `level` of `maps` in a bare level scene; `tweak` may change the builder's fields
  // before it runs.
  MapLoader& build(std::vector<std::string> maps, int level = 1, const engine::tmx::FileSource* files = nullptr,
                   std::function<void(MapLoader&)> tweak = {}) {
    // Levels count from 1, so level 1 takes the first map. A level past the end of the list makes
    // the build fail, which UnreadableMapsLeaveTheLevelEmpty relies on.
    GameManager::Instance().CurrentLevel = level;
    game::BareLevelOptions options;
    options.maps = std::move(maps);
    options.mapsPath = files ? "" : "maps";
    options.files = files;
    MapLoader* loader = nullptr;
    // The lambda refers to options, tweak and loader, which are local to this call, so the scene
    // must be loaded before build returns. Loading it now also fills in loader for the return
    // below.
    engine::SceneManager::registerScene("Level", [&](engine::Scene& s) {
      loader = &game::buildBareLevelScene(s, options);
      if (tweak) tweak(*loader);
    });
    engine::SceneManager::loadSceneNow("Level");
    return *loader;
  }

  // The map is 14 rows tall. Under a camera of size 7 its top edge lies at y 7, so a tile row r
  // starts at 7 - r; 16 pixels make one tile. Adding inline.tmx again replaces the earlier text,
  // which lets a test call this in a loop with different layers.
  MapLoader& buildInline(const std::string& layers, int width = 40, std::function<void(MapLoader&)> tweak = {}) {
    files.add("tiles.png", "png");
    files.add("inline.tmx", mapText(width, 14, layers));
    return build({"inline.tmx"}, 1, &files, std::move(tweak));
  }

  // Keeps the order of creation, so within one layer an index follows the order of the objects in
  // the map. Destroyed objects read as null and are skipped.
  static std::vector<GameObject*> made(const MapLoader& l, std::string_view templateName) {
    std::vector<GameObject*> out;
    for (const auto& r : l.createdObjects) {
      if (r && r->templateName() == templateName) out.push_back(r.get());
    }
    return out;
  }

  engine::Engine engine;
  MemoryFiles files;
};

// Points follow the map's keywords, not the objects made: boss "9" makes nothing yet adds 7000.
// The running total is 14100 after the enemies, 14400 after the bonus blocks, 14750 with the
// hidden one, 15250 with the bricks, 15300 with the coin and 20300 with the flags.
TEST_F(LevelBuild, EdgeCasesMapSumsScoresAndSettlesTheBonusArea) {
  engine::LogCapture log;
  MapLoader& l = build({"maps/edge_cases.tmx"});
  ASSERT_FALSE(l.buildFailed);
  GameManager& gm = GameManager::Instance();
  // worm 100 + skeleton "9" 7000 + skeleton "3" 7000; bonus blocks "Coin" 0 + "coin" 50 + "star" 250;
  // hidden "diamond" 350; bricks "coin" 500 + none + "gold" 0; one coin 50; two flags 5000.
  EXPECT_EQ(gm.maxScore, 20300);
  // The bonus area starts at 180, and that becomes the right-hand bound, while mapWidth keeps all
  // 220 tiles. On a map without a bonus area the two values are equal.
  EXPECT_EQ(gm.mapBoundsMax, 180);
  EXPECT_EQ(gm.bonusMapPosition, 180);
  EXPECT_EQ(gm.mapWidth, 220);
  EXPECT_EQ(gm.BonusLevelType, game::Enums::BonusLevelType::Water);
  EXPECT_EQ(gm.bonusFallPosition, (engine::Vec2{182, 5}));
  EXPECT_EQ(gm.bonusSpawnPosition, (engine::Vec2{62, -2}));
  EXPECT_EQ(l.cameraSize, 7);
  EXPECT_TRUE(log.contains("[level] map maps/edge_cases.tmx: 220 x 14 tiles"));

  // The coin at tile (10, 3) under a camera of size 7 stands at (10, 4, 0).
  const auto coins = made(l, "coinPrefab");
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->transform().position(), (Vec3{10, 4, 0}));
  EXPECT_EQ(coins[0]->tag(), game::Tags::Coin);

  // Only the first player object counts.
  const auto players = made(l, "playerPrefab");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(gm.player.get(), players[0]);
  // The player's row is 10, so y is 7 - 10 = -3.
  EXPECT_EQ(players[0]->transform().position(), (Vec3{2, -3, 0}));

  // "skeleton" with boss "9" and the unknown "dragon" make nothing; boss "3" makes boss3.
  EXPECT_EQ(made(l, "mushroomPrefab").size(), 1u);
  EXPECT_EQ(made(l, "boss3Prefab").size(), 1u);
  // Placed at the object's top-left corner plus the template's height correction.
  GameObject* boss = made(l, "boss3Prefab")[0];
  EXPECT_EQ(boss->transform().position(),
            (Vec3{40, -3 + boss->getComponent<game::EnemyControllerBase>()->adjustYPos, 0}));
  // Counts by tag over everything made, so an enemy from an unexpected template would show up too.
  // The two are the worm and boss 3.
  size_t enemies = 0;
  for (const auto& r : l.createdObjects) enemies += r->tag() == game::Tags::Enemy;
  EXPECT_EQ(enemies, 2u);

  const auto flags = made(l, "levelFinishPrefab");
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(flags[0]->transform().position(), (Vec3{160, 0.8f, 0}));
  EXPECT_EQ(flags[1]->transform().position(), (Vec3{165, 0.8f, 0}));

  const auto bricks = made(l, "destroyBlockPrefab");
  ASSERT_EQ(bricks.size(), 3u);
  // The bricks name "coin", nothing and "gold". A word that is no known bonus still sets hasBonus
  // but adds no points; a brick without a word has no bonus.
  auto* b0 = bricks[0]->getComponent<game::DestroyBlock>();
  EXPECT_EQ(b0->spriteType, 2);
  EXPECT_TRUE(b0->hasBonus);
  EXPECT_EQ(b0->type, game::Enums::BonusType::Coin);
  EXPECT_FALSE(bricks[1]->getComponent<game::DestroyBlock>()->hasBonus);
  EXPECT_TRUE(bricks[2]->getComponent<game::DestroyBlock>()->hasBonus);  // "gold": a bonus of the template's type

  const auto blocks = made(l, "bonusBlockPrefab");
  // The size is asserted first because the next line indexes the list; "star" comes third, after
  // "Coin" and "coin".
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[2]->getComponent<game::Block_Bonus>()->type, game::Enums::BonusType::Star);
  EXPECT_EQ(made(l, "hiddenBlockPrefab")[0]->getComponent<game::Block_Bonus_Hidden>()->type,
            game::Enums::BonusType::Diamond);

  const auto platforms = made(l, "horizontalPlatofrmPrefab");
  ASSERT_EQ(platforms.size(), 1u);
  EXPECT_EQ(platforms[0]->getComponent<game::MovingPlatformHorizontal>()->distance, 6);

  EXPECT_EQ(made(l, "bonusEnterPrefab").size(), 1u);
  EXPECT_EQ(made(l, "bonusExitPrefab").size(), 1u);
  EXPECT_EQ(made(l, "bonusEnterPrefab")[0]->transform().position(), (Vec3{60, -3, 0}));

  // Made objects are scene roots; the drawn layer hangs under the builder's object.
  for (const auto& r : l.createdObjects) EXPECT_EQ(r->transform().parent(), nullptr);
  ASSERT_EQ(l.transform().childCount(), 1u);
  EXPECT_TRUE(l.transform().child(0)->gameObject().getComponent<engine::tmx::TileLayerRenderer>());
  // The builder's object stands at the map's top-left corner, y 7. The drawn layer is its child
  // and so moves with it, unlike the made objects checked above, which have no parent.
  EXPECT_EQ(l.transform().position(), (Vec3{0, 7, 0}));
}

// The order matters to the builder: enemies take their depth from the player, so the player's row
// has to run before theirs.
TEST_F(LevelBuild, RowsRunInTheirFixedOrder) {
  MapLoader& l = build({"maps/edge_cases.tmx"});
  std::vector<std::string> order;
  for (const auto& r : l.createdObjects) {
    // Folds a run of equal names into one entry, so three bricks give a single
    // "destroyBlockPrefab". A template that came back after another one would appear twice and
    // fail the comparison, so this also shows that rows do not mix.
    if (order.empty() || order.back() != r->templateName()) order.push_back(r->templateName());
  }
  const std::vector<std::string> expected = {"physicsPrefab",
                                             "playerPrefab",
                                             "mushroomPrefab",
                                             "boss3Prefab",
                                             "bonusBlockPrefab",
                                             "hiddenBlockPrefab",
                                             "destroyBlockPrefab",
                                             "coinPrefab",
                                             "trapPrefab",
                                             "bonusEnterPrefab",
                                             "bonusExitPrefab",
                                             "levelFinishPrefab",
                                             "horizontalPlatofrmPrefab"};
  EXPECT_EQ(order, expected);
}

TEST_F(LevelBuild, EnemiesGetTheirHeightCorrectionAndThePlayersDepth) {
  // Moves its object to z 2 when it is created. The usual depth is 0, which an enemy would have
  // anyway, so a different value is needed to show that the depth is taken from the player.
  struct Depth : engine::Component {
    void onCreated() override {
      auto p = transform().position();
      transform().setPosition({p.x, p.y, 2});
    }
  };
  engine::Templates::add("testPlayer", [](GameObject& o) {
    o.setTag(game::Tags::Player);
    o.addComponent<Depth>();
  });
  // The bare base component stands in for a real enemy, with a correction that is easy to
  // recognise. Row 48 / 16 = 3 gives y 7 - 3 = 4, and the correction makes it 4.25.
  engine::Templates::add("testWorm", [](GameObject& o) {
    o.setTag(game::Tags::Enemy);
    o.addComponent<game::EnemyControllerBase>().adjustYPos = 0.25f;
  });
  MapLoader& l = buildInline(R"(
 <objectgroup id="2" name="player"><object id="1" x="32" y="160" width="16" height="16"/></objectgroup>
 <objectgroup id="3" name="enemies">
  <object id="2" x="160" y="48" width="16" height="16"><properties><property name="1" value="worm"/></properties></object>
 </objectgroup>)",
                             40, [](MapLoader& m) {
                               // Swaps the templates on the builder itself, which leaves the
                               // registered playerPrefab and mushroomPrefab alone.
                               m.playerPrefab = engine::Templates::find("testPlayer");
                               m.mushroomPrefab = engine::Templates::find("testWorm");
                             });
  const auto worms = made(l, "testWorm");
  ASSERT_EQ(worms.size(), 1u);
  EXPECT_EQ(worms[0]->transform().position(), (Vec3{10, 4.25f, 2}));
  // The 100 points belong to the keyword "worm", so they are counted although another template was
  // put in its place.
  EXPECT_EQ(GameManager::Instance().maxScore, 100);
}

TEST_F(LevelBuild, EveryEnemyKindMakesItsTemplateAndCountsItsPoints) {
  // points is kept apart from templateName because the two do not go together: chains, saws and
  // fireballs are made but pay 0, while a skeleton without a boss number pays 7000 and makes
  // nothing. "Worm" and "chain3" show that a keyword must match exactly, capitals included.
  struct Kind {
    const char* kind;
    const char* boss;          // property "2"
    const char* templateName;  // "" when nothing is made
    int points;
  };
  const Kind kinds[] = {
      {"cactus", "", "cactusPrefab", 100},
      {"snowman", "", "cannonPrefab", 0},
      {"worm", "", "mushroomPrefab", 100},
      {"snail", "", "snailPrefab", 100},
      {"turtle", "", "turtlePrefab", 100},
      {"frog", "", "frogPrefab", 100},
      {"hedgehog", "", "hedgehogPrefab", 100},
      {"spider", "", "spiderPrefab", 100},
      {"bird", "", "birdPrefab", 100},
      {"vbird", "", "verticalBirdPrefab", 100},
      {"bee", "", "beePrefab", 100},
      {"chain", "", "chainPrefab", 0},
      {"chain2", "", "chainLongPrefab", 0},
      {"fireball", "", "fireballPrefab", 0},
      {"saw", "", "sawPrefab", 0},
      {"ffish", "", "flyingFishPrefab", 100},
      {"fblock", "", "fallingBlockPrefab", 0},
      {"sea_bomb", "", "seaBombPrefab", 100},
      {"sea_fish", "", "seaFishPrefab", 100},
      {"octopus", "", "octopusPrefab", 100},
      {"crab", "", "crabPrefab", 100},
      {"skeleton", "1", "boss1Prefab", 7000},
      {"skeleton", "2", "boss2Prefab", 7000},
      {"skeleton", "3", "boss3Prefab", 7000},
      {"skeleton", "4", "boss4Prefab", 7000},
      {"skeleton", "5", "boss5Prefab", 7000},
      {"skeleton", "6", "boss6Prefab", 7000},
      {"skeleton", "7", "boss7Prefab", 7000},
      {"skeleton", "8", "boss8Prefab", 7000},
      {"skeleton", "", "", 7000},
      {"Worm", "", "", 0},
      {"chain3", "", "", 0},
      {"", "", "", 0},
  };
  std::string layer = R"(<objectgroup id="2" name="player"><object id="1" x="0" y="0"/></objectgroup>
 <objectgroup id="3" name="enemies">)";
  // Ids start at 10 to stay clear of the player's id 1. All 33 enemies share the tile at (1, 1),
  // which is below the limit of 64 objects in one tile; a table grown past that limit would need
  // to spread them out.
  int id = 10;
  for (const Kind& k : kinds) {
    layer += "<object id=\"" + std::to_string(id++) + "\" x=\"16\" y=\"16\"><properties><property name=\"1\" value=\"" +
             k.kind + "\"/><property name=\"2\" value=\"" + k.boss + "\"/></properties></object>";
  }
  layer += "</objectgroup>";
  MapLoader& l = buildInline(layer);
  ASSERT_FALSE(l.buildFailed);
  // The player's row runs first, and the enemies follow in the order of the table, so the whole
  // list can be compared at once instead of by count.
  std::vector<std::string> expected = {"playerPrefab"}, got;
  int points = 0;
  for (const Kind& k : kinds) {
    if (*k.templateName) expected.push_back(k.templateName);
    // Adds up to 64500: fifteen kinds at 100 and nine skeletons at 7000, one of which makes no
    // boss.
    points += k.points;
  }
  for (const auto& r : l.createdObjects) got.push_back(r->templateName());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(GameManager::Instance().maxScore, points);
}

TEST_F(LevelBuild, CloudsLocatorsSetTheFallPointAndASizedExit) {
  GameManager::Instance().BonusLevelType = game::Enums::BonusLevelType::Water;  // left by a previous level
  // With 16 pixels to a tile, the locator at x 400 puts the bound at 25, and "under" replaces the
  // Water left from before. clouds_enter at (416, 32) becomes the fall point (26, 7 - 2 = 5) and
  // makes no object. There is no player layer here, and the locators do not need one.
  MapLoader& l = buildInline(R"(<objectgroup id="2" name="hidden_bonus_level">
  <object id="1" x="400" y="64" width="16" height="16"><properties><property name="1" value="isHiddenBonus"/><property name="2" value="under"/></properties></object>
  <object id="2" x="416" y="32" width="16" height="16"><properties><property name="1" value="clouds_enter"/></properties></object>
  <object id="3" x="480" y="16" width="64" height="32"><properties><property name="1" value="clouds_exit"/></properties></object>
  <object id="4" x="496" y="16"><properties><property name="1" value="Exit"/></properties></object>
 </objectgroup>)");
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.BonusLevelType, game::Enums::BonusLevelType::Underground);
  EXPECT_EQ(gm.mapBoundsMax, 25);
  EXPECT_EQ(gm.bonusFallPosition, (engine::Vec2{26, 5}));
  ASSERT_EQ(l.createdObjects.size(), 1u);  // "Exit" is no role
  GameObject* exit = l.createdObjects[0].get();
  EXPECT_EQ(exit->templateName(), "bonusCloudsExitPrefab");
  EXPECT_EQ(exit->transform().position(), (Vec3{30, 6, 0}));
  // The collider takes the object's size, 64 x 32 pixels or 4 x 2 tiles. The position (30, 6) is
  // its top-left corner while a Rect starts at the bottom, so y is 6 - 2 = 4.
  ASSERT_TRUE(exit->getComponent<engine::BoxCollider2D>());
  EXPECT_EQ(exit->getComponent<engine::BoxCollider2D>()->bounds(), (engine::Rect{30, 4, 4, 2}));
}

TEST_F(LevelBuild, KeywordsAreExactAndBricksPayTheirOwnColumn) {
  // The template starts as Baloon, a type none of the keywords below asks for, so a block that
  // still has it was plainly left untouched by the builder.
  engine::Templates::add(
      "testBlock", [](GameObject& o) { o.addComponent<game::Block_Bonus>().type = game::Enums::BonusType::Baloon; });
  auto block = [](int id, int x, const char* kw) {
    return "<object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) +
           "\" y=\"64\" width=\"16\" height=\"16\"><properties><property name=\"1\" value=\"" + kw +
           "\"/></properties></object>";
  };
  // A brick reads its bonus from property "2", because property "1" holds its sprite number. The
  // number " 3 " has spaces around it on purpose: they are ignored and spriteType becomes 3.
  MapLoader& l = buildInline("<objectgroup id=\"2\" name=\"bonus_blocks\">" + block(1, 0, "Coin") +
                                 block(2, 16, "mush") + block(3, 32, "diamond") +
                                 "</objectgroup>"
                                 "<objectgroup id=\"3\" name=\"destroyable_blocks\">"
                                 "<object id=\"4\" x=\"48\" y=\"64\"><properties><property name=\"1\" "
                                 "value=\"0\"/><property name=\"2\" value=\"coin\"/></properties></object>"
                                 "<object id=\"5\" x=\"64\" y=\"64\"><properties><property name=\"1\" value=\" 3 "
                                 "\"/><property name=\"2\" value=\"star\"/></properties></object>"
                                 "</objectgroup>",
                             40, [](MapLoader& m) { m.bonusBlockPrefab = engine::Templates::find("testBlock"); });
  const auto blocks = made(l, "testBlock");
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0]->getComponent<game::Block_Bonus>()->type, game::Enums::BonusType::Baloon);  // "Coin": no match
  EXPECT_EQ(blocks[1]->getComponent<game::Block_Bonus>()->type, game::Enums::BonusType::Mushroom);
  EXPECT_EQ(blocks[2]->getComponent<game::Block_Bonus>()->type, game::Enums::BonusType::Diamond);
  const auto bricks = made(l, "destroyBlockPrefab");
  ASSERT_EQ(bricks.size(), 2u);
  EXPECT_EQ(bricks[1]->getComponent<game::DestroyBlock>()->spriteType, 3);
  EXPECT_EQ(bricks[1]->getComponent<game::DestroyBlock>()->type, game::Enums::BonusType::Star);
  // 0 + 100 + 350 on blocks; a brick's coin is 500, its star 250.
  EXPECT_EQ(GameManager::Instance().maxScore, 1200);
}

TEST_F(LevelBuild, WithoutABonusLayerTheCameraMayShowTheWholeMap) {
  GameManager& gm = GameManager::Instance();
  // Stale values put in by hand, as if another level had been played before. The checks below then
  // tell which ones a build writes and which it leaves alone.
  gm.bonusMapPosition = 55;
  gm.BonusLevelType = game::Enums::BonusLevelType::Clouds;
  gm.maxScore = 999;  // from a previous build
  MapLoader& l = build({"maps/no_bonus.tmx"});
  ASSERT_FALSE(l.buildFailed);
  EXPECT_EQ(gm.mapBoundsMax, 40);
  EXPECT_EQ(gm.mapWidth, 40);
  // The map's own 100 and not 1099: the sum starts again from 0 with each build.
  EXPECT_EQ(gm.maxScore, 100);
  // The previous level's bonus facts stay; nothing reads them in such a level.
  EXPECT_EQ(gm.bonusMapPosition, 55);
  EXPECT_EQ(gm.BonusLevelType, game::Enums::BonusLevelType::Clouds);
}

TEST_F(LevelBuild, BonusLayerWithoutItsLocatorStillBoundsTheCameraByThisMap) {
  // If the build did not write the bound, this 180 would survive and lie beyond the end of a map
  // 40 tiles wide.
  GameManager::Instance().mapBoundsMax = 180;  // left by a previous level
  buildInline(R"(
 <objectgroup id="2" name="hidden_bonus_level">
  <object id="1" x="160" y="48" width="16" height="16"><properties><property name="1" value="clouds_finish"/></properties></object>
  <object id="2" x="176" y="48" width="16" height="16"><properties><property name="1" value="isHiddenBonus"/><property name="2" value="cloud"/></properties></object>
  <object id="3" x="320" y="48" width="16" height="16"><properties><property name="1" value="isHiddenBonus"/><property name="2" value="sky"/></properties></object>
 </objectgroup>)");
  GameManager& gm = GameManager::Instance();
  // A later locator overrides an earlier one; an unknown kind leaves the type as it was.
  EXPECT_EQ(gm.mapBoundsMax, 20);
  EXPECT_EQ(gm.bonusMapPosition, 20);
  EXPECT_EQ(gm.BonusLevelType, game::Enums::BonusLevelType::Clouds);
  // clouds_finish at (160, 48) gives column 10 and y 7 - 3 = 4. It comes before the locators in
  // the layer and does not depend on them.
  EXPECT_EQ(gm.bonusCloudsSpawn, (engine::Vec2{10, 4}));

  // Second half: a bonus layer that has a spawn point but no locator. The bound must then fall
  // back to the map's own width, 40, instead of keeping the 180 set here.
  GameManager::resetInstanceForTests();
  GameManager::Instance().mapBoundsMax = 180;
  // Uses the picture tiles.png that buildInline added above; a map whose picture is missing would
  // not load.
  files.add("inline2.tmx", mapText(40, 14, R"(<objectgroup id="2" name="hidden_bonus_level">
  <object id="1" x="160" y="48"><properties><property name="1" value="spawn"/></properties></object></objectgroup>)"));
  build({"inline2.tmx"}, 1, &files);
  EXPECT_EQ(GameManager::Instance().mapBoundsMax, 40);
}

// A player layer with no object in it is an error, whereas a map with no player layer at all still
// builds as long as no enemy needs the player.
TEST_F(LevelBuild, APlayerLayerWithoutObjectsStopsTheBuild) {
  // -1 is a value no map can have. Finding it unchanged at the end shows that the build stopped
  // before it wrote the map's width.
  GameManager::Instance().mapWidth = -1;
  engine::LogCapture log;
  MapLoader& l = build({"maps/player_empty.tmx"});
  EXPECT_TRUE(l.buildFailed);
  EXPECT_TRUE(
      log.containsExact("[level] maps/player_empty.tmx: layer \"player\" has no object; the level is not built"));
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(made(l, "physicsPrefab").size(), 1u);  // rows before the player's are built
  // Coins come after the player in the fixed order, so none are made. What was made before the
  // stop is kept, not taken back.
  EXPECT_TRUE(made(l, "coinPrefab").empty());
  EXPECT_EQ(GameManager::Instance().mapWidth, -1);
}

// The text "x2" is refused as a whole rather than read as 2 or 0. The single brick and the missing
// coins show where the build stopped: inside the brick row, with the later rows left out.
TEST_F(LevelBuild, AMalformedIntegerStopsTheBuildAtThatObject) {
  GameManager::Instance().mapWidth = -1;
  engine::LogCapture log;
  MapLoader& l = build({"maps/bad_integer.tmx"});
  EXPECT_TRUE(l.buildFailed);
  EXPECT_TRUE(
      log.containsExact("[level] maps/bad_integer.tmx: object 3 in layer \"destroyable_blocks\": property \"1\" is not "
                        "an integer: \"x2\""));
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(made(l, "destroyBlockPrefab").size(), 1u);
  EXPECT_TRUE(made(l, "coinPrefab").empty());
  EXPECT_EQ(GameManager::Instance().mapWidth, -1);
}

// The object has no properties at all. A missing distance is an error and does not count as 0
// tiles, so a platform that would never move is not made silently.
TEST_F(LevelBuild, AHorizontalPlatformNeedsAnIntegerDistance) {
  engine::LogCapture log;
  MapLoader& l = buildInline(R"(<objectgroup id="2" name="platform_horizontal">
  <object id="8" x="16" y="16" width="48" height="16"/></objectgroup>)");
  EXPECT_TRUE(l.buildFailed);
  EXPECT_TRUE(log.containsExact(
      "[level] inline.tmx: object 8 in layer \"platform_horizontal\": property \"1\" is not an integer: \"\""));
}

// Numbers no level needs, which physics cannot hold, stop the build before anything is made, with an
// error naming the object.
TEST_F(LevelBuild, ObjectsBeyondTheMapsLimitsStopTheBuildNamingTheObject) {
  // Writes n coins in a line, with ids counting up from firstId. x and stepX are in pixels: a step
  // of 0.1 keeps many coins in one tile, and a step of 16 gives each coin its own.
  auto coins = [](int n, int firstId, float x, float stepX) {
    std::string out = "<objectgroup id=\"3\" name=\"coins\">";
    for (int i = 0; i < n; ++i) {
      out += "<object id=\"" + std::to_string(firstId + i) + "\" x=\"" + std::to_string(x + stepX * i) +
             "\" y=\"16\" width=\"16\" height=\"16\"/>";
    }
    return out + "</objectgroup>";
  };
  // Positions and sizes are given in pixels and reported in tiles: 1e15 / 16 = 6.25e+13 and -32 /
  // 16 = -2. The platform's distance is already in tiles, so it is reported as written. Each text
  // in says is a part of the message, which is why the loop uses contains and not containsExact.
  // For the 70 piled coins the first id is 100, so the 65th is 164; for the spread ones the
  // 20001st is 20100.
  const struct {
    std::string layers;
    std::string says;
  } cases[] = {
      {R"(<objectgroup id="2" name="physics"><object id="4" x="1e15" y="16" width="16" height="16"/></objectgroup>)",
       "object 4 in layer \"physics\": x 6.25e+13 is beyond the 100000 tiles a map may reach"},
      {R"(<objectgroup id="2" name="trap"><object id="5" x="16" y="-1e12" width="16" height="16"/></objectgroup>)",
       "object 5 in layer \"trap\": y -6.25e+10 is beyond"},
      {R"(<objectgroup id="2" name="physics"><object id="6" x="16" y="16" width="1e15" height="16"/></objectgroup>)",
       "object 6 in layer \"physics\": width 6.25e+13 is outside 0 to 10000 tiles"},
      {R"(<objectgroup id="2" name="physics"><object id="7" x="16" y="16" width="16" height="-32"/></objectgroup>)",
       "object 7 in layer \"physics\": height -2 is outside 0 to 10000 tiles"},
      {R"(<objectgroup id="2" name="platform_horizontal"><object id="8" x="16" y="16" width="48" height="16">)"
       R"(<properties><property name="1" value="2000000000"/></properties></object></objectgroup>)",
       "object 8 in layer \"platform_horizontal\": property \"1\" (the distance) 2000000000 is beyond"},
      // Piled on one spot: the 65th in one tile.
      {coins(70, 100, 32, 0.1f), "object 164 in layer \"coins\": more than 64 objects in the tile at (2, 1)"},
      // Spread out, but too many.
      {coins(MapLoader::kMaxObjects + 1, 100, 0, 16), "object 20100 in layer \"coins\": the map has more than 20000"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that an earlier case's message cannot satisfy this one.
    engine::LogCapture log;
    MapLoader& l = buildInline(c.layers);
    EXPECT_TRUE(l.buildFailed) << c.says;
    EXPECT_TRUE(log.contains(c.says)) << c.says;
    // The limits are checked for the whole map before the first object is made. Errors found
    // later, such as a malformed integer, leave the earlier rows standing.
    EXPECT_TRUE(l.createdObjects.empty()) << "nothing half-built: " << c.says;
  }
  // Many in one tile, but no more than the limit, still build.
  MapLoader& ok = buildInline(coins(MapLoader::kMaxObjectsPerTile, 100, 32, 0.1f));
  EXPECT_FALSE(ok.buildFailed);
  EXPECT_EQ(made(ok, "coinPrefab").size(), static_cast<size_t>(MapLoader::kMaxObjectsPerTile));
}

TEST_F(LevelBuild, UnreadableMapsLeaveTheLevelEmpty) {
  struct Case {
    std::vector<std::string> maps;
    int level;
    const char* error;
  };
  // The cases fail at different points: the reader cannot find a tileset's picture, the map itself
  // is missing, the level number is past the list, or the list is empty.
  const Case cases[] = {
      {{"maps/missing_image.tmx"},
       1,
       "[tmx] maps/missing_image.tmx: tileset \"tiles\": picture \"missing_tiles.png\" not found "
       "(maps/missing_tiles.png)"},
      {{"maps/nowhere.tmx"}, 1, "[level] maps/nowhere.tmx: map not found or unreadable; the level stays empty"},
      {{"maps/no_bonus.tmx"}, 2, "[level] level 2 has no map (1 maps); the level stays empty"},
      {{}, 1, "[level] level 1 has no map (0 maps); the level stays empty"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    MapLoader& l = build(c.maps, c.level);
    EXPECT_TRUE(l.buildFailed);
    EXPECT_TRUE(l.createdObjects.empty());
    EXPECT_FALSE(l.TiledMap);
    EXPECT_EQ(l.transform().childCount(), 0u);
    EXPECT_TRUE(log.containsExact(c.error)) << c.error;
    // Exactly one error for each failure. When the reader has already reported the missing
    // picture, the builder marks the build as failed without adding a message of its own.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u) << c.error;
  }
}

TEST_F(LevelBuild, EnemiesNeedThePlayerOfThisBuild) {
  engine::LogCapture log;
  // Boss "0" makes nothing, so object 4 passes without a player and still adds its 7000. The snail
  // is the first that has to be made, and it stops the build.
  MapLoader& l = buildInline(R"(<objectgroup id="3" name="enemies">
  <object id="4" x="0" y="0"><properties><property name="1" value="skeleton"/><property name="2" value="0"/></properties></object>
  <object id="5" x="16" y="0"><properties><property name="1" value="snail"/></properties></object>
  <object id="6" x="32" y="0"><properties><property name="1" value="frog"/></properties></object></objectgroup>)");
  EXPECT_TRUE(l.buildFailed);
  EXPECT_TRUE(log.containsExact(
      "[level] inline.tmx: object 5 in layer \"enemies\": an enemy needs the player, and this level has none"));
  EXPECT_TRUE(l.createdObjects.empty());
  // Neither the snail's 100 nor the frog's is added: the player is looked for before an enemy's
  // points are counted, and nothing after the failure is read.
  EXPECT_EQ(GameManager::Instance().maxScore, 7000);
}

TEST_F(LevelBuild, ATemplateWithoutItsComponentStopsTheBuild) {
  // A template with no components at all. The builder has to set the bonus type on a Block_Bonus,
  // so it must report that the component is missing instead of using a null pointer.
  engine::Templates::add("bareBlock", [](GameObject&) {});
  engine::LogCapture log;
  MapLoader& l = buildInline(R"(<objectgroup id="2" name="bonus_blocks">
  <object id="11" x="0" y="0"/></objectgroup><objectgroup id="3" name="coins"><object id="12" x="0" y="0"/></objectgroup>)",
                             40, [](MapLoader& m) { m.bonusBlockPrefab = engine::Templates::find("bareBlock"); });
  EXPECT_TRUE(l.buildFailed);
  EXPECT_TRUE(
      log.containsExact("[level] inline.tmx: object 11 in layer \"bonus_blocks\": the template has no Block_Bonus"));
  EXPECT_TRUE(made(l, "coinPrefab").empty());

  engine::LogCapture log2;
  // The second build covers a template field that is null. The message names the field,
  // coinPrefab, so that it can be found on the builder.
  MapLoader& l2 = buildInline(R"(<objectgroup id="3" name="coins"><object id="12" x="0" y="0"/></objectgroup>)", 40,
                              [](MapLoader& m) { m.coinPrefab = nullptr; });
  EXPECT_TRUE(l2.buildFailed);
  EXPECT_TRUE(log2.containsExact("[level] inline.tmx: object 12 in layer \"coins\": template coinPrefab is not set"));
}

TEST_F(LevelBuild, ReaderSettingsArePassedThrough) {
  // The settings are changed before the map is read, and the loaded map keeps a record of those it
  // was read with. 0.5 and 0.125 have exact binary forms, so plain equality is enough below.
  MapLoader& l = buildInline("", 40, [](MapLoader& m) {
    m.tileObjectEllipsePrecision = 32;
    m.simpleTileObjectCalculation = true;
    m.clipperArcTolerance = 0.5;
    m.clipperMiterLimit = 3;
    m.clipperJoinType = engine::tmx::ClipperJoinType::Miter;
    m.clipperEndType = engine::tmx::ClipperEndType::OpenRound;
    m.clipperDeltaOffset = 0.125f;
  });
  ASSERT_TRUE(l.TiledMap);
  const auto& s = l.TiledMap->settings;
  EXPECT_EQ(s.ellipsePrecision, 32);
  EXPECT_TRUE(s.simpleTileObjectCalculation);
  EXPECT_EQ(s.clipperArcTolerance, 0.5);
  EXPECT_EQ(s.clipperMiterLimit, 3);
  EXPECT_EQ(s.clipperJoinType, engine::tmx::ClipperJoinType::Miter);
  EXPECT_EQ(s.clipperEndType, engine::tmx::ClipperEndType::OpenRound);
  EXPECT_EQ(s.clipperDeltaOffset, 0.125f);
}

TEST_F(LevelBuild, LoadingAgainReplacesTheDrawnLayers) {
  MapLoader& l = build({"maps/edge_cases.tmx"});
  ASSERT_EQ(l.transform().childCount(), 1u);
  GameObject* old = &l.transform().child(0)->gameObject();
  // A Ref turns null once its object is destroyed, while the plain pointer would then dangle.
  // After LoadMap the test therefore looks at oldRef alone.
  engine::Ref<GameObject> oldRef(old);
  l.LoadMap();
  // Ends the frame so that the removal of the old layer is complete before the children are
  // counted; the count then shows one new layer and not two.
  engine.endOfFrame();
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(l.transform().childCount(), 1u);
  EXPECT_EQ(GameManager::Instance().maxScore, 20300);  // summed afresh, not doubled
}

}  // namespace

namespace {

// Gives null both for a missing object and for one without a box on itself, so callers can assert
// on the result alone. Boxes on child objects are not looked for.
engine::BoxCollider2D* boxOf(GameObject* o) {
  return o ? o->getComponent<engine::BoxCollider2D>() : nullptr;
}

TEST_F(LevelBuild, SizedCollidersCoverTheDrawnRectangle) {
  MapLoader& l = build({"maps/bounds.tmx"});
  const auto obstacles = made(l, "enemyObstaclePrefab");
  ASSERT_EQ(obstacles.size(), 1u);
  engine::BoxCollider2D* box = boxOf(obstacles[0]);
  ASSERT_TRUE(box);
  // The object's position is its top-left corner and y points up, so the box is centred half a
  // width to the right and half a height down: 1 / 2 = 0.5 and -0.5 / 2 = -0.25.
  EXPECT_EQ(box->size(), (engine::Vec2{1, 0.5f}));
  EXPECT_EQ(box->offset(), (engine::Vec2{0.5f, -0.25f}));
  // Bounds (2, 3, 1, 0.5) under a camera of size 7: [2, 3] x [3.5, 4].
  EXPECT_EQ(box->bounds(), (engine::Rect{2, 3.5f, 1, 0.5f}));
  EXPECT_TRUE(box->isTrigger());
}

TEST_F(LevelBuild, GroundPiecesPutTheirTurnMarkersBeyondTheirTopCorners) {
  MapLoader& l = build({"maps/edge_cases.tmx"});
  const auto ground = made(l, "physicsPrefab");
  ASSERT_EQ(ground.size(), 2u);
  engine::BoxCollider2D* box = boxOf(ground[0]);
  ASSERT_TRUE(box);
  // The ground's top is at -7 + 2 = -5, and its bottom is the map's lower edge, 7 - 14 = -7.
  EXPECT_EQ(box->bounds(), (engine::Rect{0, -7, 170, 2}));
  EXPECT_FALSE(box->isTrigger());
  auto* p = ground[0]->getComponent<game::PhysicsColliderObject>();
  ASSERT_TRUE(p && p->leftEnemyObstacle && p->rightEnemyObstacle);
  // Each marker stands half a tile outside its end and half a tile above the top: x 0 - 0.5 and
  // 170 + 0.5, y -5 + 0.5. An enemy walking on the ground thus meets it at the edge.
  EXPECT_EQ(p->leftEnemyObstacle->transform().position(), (Vec3{-0.5f, -4.5f, 0}));
  EXPECT_EQ(p->rightEnemyObstacle->transform().position(), (Vec3{170.5f, -4.5f, 0}));
  EXPECT_EQ(p->leftEnemyObstacle->tag(), game::Tags::EnemyObstacle);
  const auto traps = made(l, "trapPrefab");
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(boxOf(traps[0])->bounds(), (engine::Rect{100, -7, 3, 1}));
}

TEST_F(LevelBuild, ABuiltLevelRunsFramesWithoutErrors) {
  MapLoader& l = build({"maps/bench_level.tmx"});
  ASSERT_FALSE(l.buildFailed);
  EXPECT_EQ(l.createdObjects.size(), 421u);
  // Capturing starts after the build, so just the errors logged while the 30 frames run are
  // counted.
  engine::LogCapture log;
  engine.runFrames(30);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

// What each template must carry for the contact handling: its tag, and a collider on the root.
TEST(GameTemplates, CarryTheirTagsAndColliders) {
  // This test has no fixture, so it makes its own engine and registers the templates itself. No
  // map is loaded; the objects are made straight from their templates.
  engine::Engine engine;
  game::registerGameTemplates();
  struct Expect {
    const char* name;
    const char* tag;
    bool rootBox;
    bool trigger;
  };
  // Solid things have trigger false and things to touch or pass through have it true. The hidden
  // block is the one entry without a box on its root, so its trigger value is not compared.
  const Expect cases[] = {
      {"playerPrefab", game::Tags::Player, true, false},
      {"mushroomPrefab", game::Tags::Enemy, true, false},
      {"boss8Prefab", game::Tags::Enemy, true, false},
      {"physicsPrefab", game::Tags::Physics, true, false},
      {"coinPrefab", game::Tags::Coin, true, true},
      {"enemyObstaclePrefab", game::Tags::EnemyObstacle, true, true},
      {"bonusBlockPrefab", game::Tags::Physics, true, false},
      {"destroyBlockPrefab", game::Tags::Physics, true, false},
      {"standBlockPrefab", game::Tags::Physics, true, false},
      {"hiddenBlockPrefab", game::Tags::Bonus_Block_Hidden, false, false},
      {"trapPrefab", game::Tags::Trap, true, true},
      {"checkpointPrefab", game::Tags::Checkpoint, true, true},
      {"bonusEnterPrefab", game::Tags::BonusEnter, true, true},
      {"bonusExitPrefab", game::Tags::BonusExit, true, true},
      {"bonusCloudsExitPrefab", game::Tags::BonusCloudsExit, true, true},
      {"levelFinishPrefab", game::Tags::FinishFlag, true, true},
      {"horizontalPlatofrmPrefab", game::Tags::Physics, true, false},
      {"verticalPlatofrmPrefab", game::Tags::Physics, true, false},
      {"gravityPlatofrmPrefab", game::Tags::Physics, true, false},
  };
  for (const Expect& e : cases) {
    const engine::Template* t = engine::Templates::find(e.name);
    ASSERT_TRUE(t) << e.name;
    GameObject& o = engine::instantiate(*t, {0, 0, 0});
    EXPECT_EQ(o.tag(), e.tag) << e.name;
    engine::BoxCollider2D* box = boxOf(&o);
    EXPECT_EQ(box != nullptr, e.rootBox) << e.name;
    if (box) {
      EXPECT_EQ(box->isTrigger(), e.trigger) << e.name;
    }
  }
  // Every field of the builder has a template.
  for (std::string_view n : game::gameTemplateNames()) EXPECT_TRUE(engine::Templates::find(n)) << n;
  // The builder's fields, and the kinds' own (ghost, projectiles) that no field names.
  EXPECT_EQ(game::gameTemplateNames().size(), 51u + game::extraKindTemplates().size());

  GameObject& player = engine::instantiate(*engine::Templates::find("playerPrefab"), {0, 0, 0});
  // Feet and Head are children with tags of their own, so a contact can be told apart from one
  // with the body, which is tagged Player.
  ASSERT_TRUE(player.transform().find("Feet"));
  EXPECT_EQ(player.transform().find("Feet")->gameObject().tag(), game::Tags::PlayerFeet);
  EXPECT_EQ(player.transform().find("Head")->gameObject().tag(), game::Tags::PlayerHead);
  EXPECT_TRUE(player.getComponent<engine::Rigidbody2D>());

  GameObject& hidden = engine::instantiate(*engine::Templates::find("hiddenBlockPrefab"), {0, 0, 0});
  auto* hb = hidden.getComponent<game::Block_Bonus_Hidden>();
  ASSERT_TRUE(hb);
  // The component must already point at its parts when the template has been instantiated. They
  // are checked by name, so a mix-up between child, edges and nearDetectors would show.
  EXPECT_EQ(hb->child->name(), game::ObjectNames::Bonus_Block_Object);
  EXPECT_EQ(hb->edges->name(), game::ObjectNames::Edges);
  EXPECT_EQ(hb->nearDetectors->name(), game::ObjectNames::NearDetectors);
  // The edges start switched off in a new hidden block.
  EXPECT_FALSE(hb->edges->activeSelf());

  GameObject& flag = engine::instantiate(*engine::Templates::find("levelFinishPrefab"), {0, 0, 0});
  // The flag's parts are found by these exact names, so renaming a child in the template without
  // changing ObjectNames fails here.
  EXPECT_TRUE(flag.transform().find(game::ObjectNames::WavingFlag));
  EXPECT_TRUE(flag.transform().find(game::ObjectNames::FinishScoreText));
}

}  // namespace
