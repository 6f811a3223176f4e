/*
 * Turns the current level's tile map into game objects. onCreated picks the map index and camera
 * size, LoadMap reads the text and passes it to the tile map reader, and the reader calls
 * OnMapLoaded with the parsed map. There a short-lived Build checks the limits, then walks the
 * object layers in a fixed order, cloning a template for each recognised object and adding up
 * GameManager::maxScore. The first failing step logs its error, ends the walk and sets
 * buildFailed; objects cloned before it remain in the scene and in createdObjects.
 */
#include "game/level/map_loader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/excerpt.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/tmx/tile_layer_renderer.h"
#include "game/core/decimal.h"
#include "game/core/game_manager.h"
#include "game/core/main_camera.h"
#include "game/core/map_faces.h"
#include "game/level/map_collider.h"

namespace game {

using engine::tmx::Map;
using engine::tmx::MapObject;
using engine::tmx::ObjectLayer;
using TemplateField = const engine::Template* MapLoader::*;

namespace {

// Keywords of property "1" of bonus blocks (and "2" of bricks). Exact and case-sensitive: "Coin"
// matches nothing.
struct BonusKeyword {
  // One row ties a map keyword to the bonus it selects and to its worth in the level's maximum
  // score, which depends on what holds it.
  std::string_view keyword;
  Enums::BonusType type;
  int blockPoints;  // bonus and hidden blocks
  int brickPoints;  // a brick holding the bonus
};
// A "coin" adds 50 to the maximum score in a bonus or hidden block but 500 in a brick, while the
// other rows are worth the same in both. "baloon" must be spelled this way in the map.
constexpr BonusKeyword kBonusKeywords[] = {
    {"coin", Enums::BonusType::Coin, 50, 500},        {"star", Enums::BonusType::Star, 250, 250},
    {"diamond", Enums::BonusType::Diamond, 350, 350}, {"mush", Enums::BonusType::Mushroom, 100, 100},
    {"baloon", Enums::BonusType::Baloon, 0, 0},
};

// Returns null for an unknown or empty keyword. Callers take that as "add no points and leave the
// template's bonus type alone", not as an error.
const BonusKeyword* findBonus(std::string_view keyword) {
  for (const BonusKeyword& b : kBonusKeywords) {
    if (b.keyword == keyword) return &b;
  }
  return nullptr;
}

// Enemy kinds of property "1", compared in this order; the first match wins.
struct EnemyKind {
  // The field is a pointer to member, so the table can be constant and still pick the template out
  // of whichever loader is building. fieldName serves the error text when that template is not
  // set.
  std::string_view kind;
  TemplateField field;
  std::string_view fieldName;
  int points;
};
// Takes the member pointer and its printed name from one token, so the two cannot drift apart.
#define BL_KIND(kind, field, points) \
  { kind, &MapLoader::field, #field, points }
// Kinds with 0 points are placed like the others but add nothing to the maximum score.
const EnemyKind kEnemyKinds[] = {
    BL_KIND("cactus", cactusPrefab, 100),
    BL_KIND("snowman", cannonPrefab, 0),
    BL_KIND("worm", mushroomPrefab, 100),
    BL_KIND("snail", snailPrefab, 100),
    BL_KIND("turtle", turtlePrefab, 100),
    BL_KIND("frog", frogPrefab, 100),
    BL_KIND("hedgehog", hedgehogPrefab, 100),
    BL_KIND("spider", spiderPrefab, 100),
    BL_KIND("bird", birdPrefab, 100),
    BL_KIND("vbird", verticalBirdPrefab, 100),
    BL_KIND("bee", beePrefab, 100),
    BL_KIND("chain", chainPrefab, 0),
    BL_KIND("chain2", chainLongPrefab, 0),
    BL_KIND("fireball", fireballPrefab, 0),
    BL_KIND("saw", sawPrefab, 0),
    BL_KIND("ffish", flyingFishPrefab, 100),
    BL_KIND("fblock", fallingBlockPrefab, 0),
    BL_KIND("sea_bomb", seaBombPrefab, 100),
    BL_KIND("sea_fish", seaFishPrefab, 100),
    BL_KIND("octopus", octopusPrefab, 100),
    BL_KIND("crab", crabPrefab, 100),
};
// Looked up by property "2" of a boss object and compared as text, so "1" matches and "01" does
// not. The points are 0 here because enemy() adds kBossPoints itself.
const EnemyKind kBosses[] = {
    BL_KIND("1", boss1Prefab, 0), BL_KIND("2", boss2Prefab, 0), BL_KIND("3", boss3Prefab, 0),
    BL_KIND("4", boss4Prefab, 0), BL_KIND("5", boss5Prefab, 0), BL_KIND("6", boss6Prefab, 0),
    BL_KIND("7", boss7Prefab, 0), BL_KIND("8", boss8Prefab, 0),
};
#undef BL_KIND
constexpr std::string_view kBossKind = "skeleton";
constexpr int kBossPoints = 7000;
constexpr int kCoinPoints = 50;
constexpr int kFinishPoints = 2500;
// The flag pole always stands at this height, whatever the map object's y.
constexpr float kFinishY = 0.8f;

}  // namespace

// One run of OnMapLoaded. Every step returns false when the build has to stop (the error is logged).
class MapLoader::Build {
 public:
  // Keeps references to the loader and the map, so a Build must not outlive either. OnMapLoaded
  // makes it as a local and drops it after run().
  Build(MapLoader& loader, const Map& map) : loader_(loader), map_(map), gm_(GameManager::Instance()) {}

  // The && chain is the build order as well as the error handling: a false from one step skips all
  // the later ones. withinLimits() comes first so that a rejected map creates no objects.
  bool run() {
    // Rows in this order: the player exists before enemies are placed.
    return withinLimits() && row("physics", &Build::physics) && row("enemies_obstacles", &Build::enemyObstacle) &&
           playerRow() && row("enemies", &Build::enemy) && row("bonus_blocks", &Build::bonusBlock) &&
           row("hidden_blocks", &Build::hiddenBlock) && row("destroyable_blocks", &Build::destroyBlock) &&
           plain("stand_destroy_blocks", &MapLoader::standBlockPrefab, "standBlockPrefab") &&
           row("coins", &Build::coin) && plain("trampoline", &MapLoader::trampolinePrefab, "trampolinePrefab") &&
           row("trap", &Build::trap) && plain("checkpoint", &MapLoader::checkpointPrefab, "checkpointPrefab") &&
           bonusArea() && row("finish", &Build::finish) &&
           plain("platform_motor_big", &MapLoader::quadPlatofrmPrefab, "quadPlatofrmPrefab") &&
           plain("platform_motor", &MapLoader::jointPlatofrmPrefab, "jointPlatofrmPrefab") &&
           plain("platform_zigzag", &MapLoader::zigZagPlatofrmPrefab, "zigZagPlatofrmPrefab") &&
           plain("platform_gravity", &MapLoader::gravityPlatofrmPrefab, "gravityPlatofrmPrefab") &&
           plain("platform_vertical", &MapLoader::verticalPlatofrmPrefab, "verticalPlatofrmPrefab") &&
           plain("platform_vertical_multiple", &MapLoader::verticalMultiplePlatofrmPrefab,
                 "verticalMultiplePlatofrmPrefab") &&
           row("platform_horizontal", &Build::horizontalPlatform);
  }

 private:
  using Handler = bool (Build::*)(const MapObject&);

  // --- helpers ---
  bool fail(const MapObject& o, const std::string& what) {
    // Names the layer from layer_, which is why each step sets that before it touches its objects.
    // It returns false so that callers can log and stop in one statement.
    engine::Log::error("[level] " + map_.fileName + ": object " + std::to_string(o.id) + " in layer \"" + layer_ +
                       "\": " + what);
    return false;
  }

  // Before anything is made: every object the builder reads has sane numbers, and there are not too
  // many of them, in all or on one spot.
  bool withinLimits() {
    // Has to list each layer that run() reads. A layer added there but not here would be built
    // without its numbers or object count being checked.
    static constexpr const char* kLayers[] = {"physics",
                                              "enemies_obstacles",
                                              "player",
                                              "enemies",
                                              "bonus_blocks",
                                              "hidden_blocks",
                                              "destroyable_blocks",
                                              "stand_destroy_blocks",
                                              "coins",
                                              "trampoline",
                                              "trap",
                                              "checkpoint",
                                              "hidden_bonus_level",
                                              "finish",
                                              "platform_motor_big",
                                              "platform_motor",
                                              "platform_zigzag",
                                              "platform_gravity",
                                              "platform_vertical",
                                              "platform_vertical_multiple",
                                              "platform_horizontal"};
    // Both tallies run across all the layers together, so a coin and an enemy in the same cell
    // count towards the same tile.
    int count = 0;
    std::unordered_map<int64_t, int> perTile;
    auto number = [](float v) {
      std::ostringstream s;
      s << v;
      return s.str();
    };
    for (const char* name : kLayers) {
      const ObjectLayer* layer = map_.GetObjectLayer(name);
      if (!layer) continue;
      layer_ = name;
      for (const MapObject& o : layer->Objects) {
        // Counts before comparing: a map with exactly kMaxObjects objects passes, and the next
        // object stops the build.
        if (++count > kMaxObjects) {
          return fail(o, "the map has more than " + std::to_string(kMaxObjects) + " objects; the level is not built");
        }
        const engine::Rect& b = o.Bounds;
        // The isfinite test is needed because a NaN compares false with everything and would slip
        // past the range check. It also protects the conversion to an integer tile key further
        // down.
        for (const auto& [what, v] : {std::pair{"x", b.x}, {"y", b.y}}) {
          if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            return fail(o, std::string(what) + " " + number(v) + " is beyond the " + number(kMaxCoordinate) +
                               " tiles a map may reach; the level is not built");
          }
        }
        // Zero is accepted, as point objects have no extent. Negative sizes are refused.
        for (const auto& [what, v] : {std::pair{"width", b.width}, {"height", b.height}}) {
          if (!std::isfinite(v) || v < 0 || v > kMaxSize) {
            return fail(o, std::string(what) + " " + number(v) + " is outside 0 to " + number(kMaxSize) +
                               " tiles; the level is not built");
          }
        }
        // Both within +-kMaxCoordinate here, so the key is exact.
        const int64_t tile = static_cast<int64_t>(std::floor(b.x) + 2 * kMaxCoordinate) * 1000000 +
                             static_cast<int64_t>(std::floor(b.y) + 2 * kMaxCoordinate);
        // The key joins the floored column and row, both shifted by 2 * kMaxCoordinate so that
        // neither is negative. Objects at (3.2, 5.9) and (3.8, 5.1) share tile (3, 5), and one at
        // x = -0.5 belongs to column -1, where a plain cast would have put it in column 0.
        if (++perTile[tile] > kMaxObjectsPerTile) {
          return fail(o, "more than " + std::to_string(kMaxObjectsPerTile) + " objects in the tile at (" +
                             number(std::floor(b.x)) + ", " + number(std::floor(b.y)) + "); the level is not built");
        }
      }
    }
    return true;
  }

  // Each object of the layer, in order; a missing layer builds nothing.
  bool row(const char* layerName, Handler handler) {
    // The handler is a member function pointer, called for one object at a time. The first false
    // ends the layer and, through run(), the build.
    const ObjectLayer* layer = map_.GetObjectLayer(layerName);
    if (!layer) return true;
    layer_ = layerName;
    for (const MapObject& o : layer->Objects) {
      if (!(this->*handler)(o)) return false;
    }
    return true;
  }

  // A layer whose objects are only cloned at their standard position.
  bool plain(const char* layerName, TemplateField field, const char* fieldName) {
    // Works like row() without a handler: size and properties of the map object are ignored and no
    // points are added.
    const ObjectLayer* layer = map_.GetObjectLayer(layerName);
    if (!layer) return true;
    layer_ = layerName;
    for (const MapObject& o : layer->Objects) {
      if (!clone(o, field, fieldName, standard(o))) return false;
    }
    return true;
  }

  // Map y grows downwards from the top edge, while world y grows upwards and has that edge at
  // cameraSize. With a cameraSize of 5, an object at (3, 2) lands at (3, 3, 0) and one at (3, 7)
  // at (3, -2, 0). One tile is one world unit.
  engine::Vec3 standard(const MapObject& o) const { return {o.Bounds.x, loader_.cameraSize - o.Bounds.y, 0}; }

  // A null result means the error is already logged, so callers just return false. A successful
  // clone goes into createdObjects at once, which keeps that list in build order and includes
  // objects whose later setup fails.
  engine::GameObject* clone(const MapObject& o, TemplateField field, std::string_view fieldName, engine::Vec3 at) {
    const engine::Template* t = loader_.*field;
    if (!t || !t->valid()) {
      fail(o, "template " + std::string(fieldName) + " is not set");
      return nullptr;
    }
    engine::GameObject& obj = engine::instantiate(*t, at, engine::Quat::identity());
    loader_.createdObjects.emplace_back(&obj);
    return &obj;
  }

  // The clone's box collider covers exactly the drawn rectangle.
  bool size(engine::GameObject& obj, const MapObject& o) {
    if (!sizeMapCollider(obj, o.Bounds.width, o.Bounds.height)) return fail(o, "the template has no box collider");
    return true;
  }

  // Fetches the component through which the builder passes map settings to a clone. On null the
  // error has been logged and the clone already exists, so the caller only has to stop.
  template <class C>
  C* need(engine::GameObject& obj, const MapObject& o, const char* what) {
    C* c = obj.getComponent<C>();
    if (!c) fail(o, std::string("the template has no ") + what);
    return c;
  }

  // Writes to out only on success, so the caller's initial value survives a failure. The build
  // stops on bad text instead of falling back to a default.
  bool integer(const MapObject& o, const char* property, int& out) {
    const std::string& text = o.GetPropertyAsString(property);
    const auto v = parseDecimalInt(text);
    if (!v) return fail(o, std::string("property \"") + property + "\" is not an integer: " + engine::excerpt(text));
    out = *v;
    return true;
  }

  // --- rows ---
  bool physics(const MapObject& o) {
    engine::GameObject* obj = clone(o, &MapLoader::physicsPrefab, "physicsPrefab", standard(o));
    if (!obj || !size(*obj, o)) return false;
    // placeGroundEnds reports failure through its result, and fail() turns that into a logged
    // error that names the object and layer.
    return placeGroundEnds(*obj) || fail(o, "the template has no PhysicsColliderObject");
  }

  // Clones the marker and stretches its collider to the map rectangle. Both helpers log their own
  // failures, so the result needs no further message.
  bool enemyObstacle(const MapObject& o) {
    engine::GameObject* obj = clone(o, &MapLoader::enemyObstaclePrefab, "enemyObstaclePrefab", standard(o));
    return obj && size(*obj, o);
  }

  // A map without the layer may still be built, as long as it places no enemies, but a layer that
  // is present and empty stops the build.
  bool playerRow() {
    const ObjectLayer* layer = map_.GetObjectLayer("player");
    if (!layer) return true;
    layer_ = "player";
    if (layer->Objects.empty()) {
      engine::Log::error("[level] " + map_.fileName + ": layer \"player\" has no object; the level is not built");
      return false;
    }
    // Only the first object counts; a map with two start points uses the first.
    const MapObject& o = layer->Objects.front();
    engine::GameObject* obj = clone(o, &MapLoader::playerPrefab, "playerPrefab", standard(o));
    if (!obj) return false;
    // Kept apart from gm_.player so that enemy() sees the player made by this build and not one a
    // previous level left in the singleton.
    player_ = obj;
    gm_.player = obj;
    return true;
  }

  // Looks the kind up, checks that there is a player, clones, then moves the clone to its final
  // place. A kind that matches no table is skipped without an error and the build goes on.
  bool enemy(const MapObject& o) {
    const std::string& kind = o.GetPropertyAsString("1");
    const EnemyKind* match = nullptr;
    for (const EnemyKind& k : kEnemyKinds) {
      if (k.kind == kind) {
        match = &k;
        break;
      }
    }
    // Tried only when the ordinary table had no match. A "skeleton" with property "2" set to "3"
    // adds 7000 and selects boss3Prefab; with "9" it adds 7000 and places nothing.
    if (!match && kind == kBossKind) {
      // The boss's points count even when its number names no boss.
      gm_.maxScore += kBossPoints;
      const std::string& number = o.GetPropertyAsString("2");
      for (const EnemyKind& b : kBosses) {
        if (b.kind == number) match = &b;
      }
    }
    if (!match) return true;
    // Tested after the lookup, so unrecognised objects in a level without a player do not fail the
    // build. The player is needed for its z, which the enemy is given below.
    engine::GameObject* playerObj = player_.get();
    if (!playerObj) return fail(o, "an enemy needs the player, and this level has none");
    const float playerZ = playerObj->transform().position().z;
    engine::GameObject* obj = clone(o, match->field, match->fieldName, standard(o));
    if (!obj) return false;
    // Supplies the vertical correction used in the next step. With a cameraSize of 5, an object at
    // y = 2 and mapAdjustY() of -1, the enemy ends at 5 - 2 - 1 = 2, one tile below its standard
    // position.
    MapEnemyFace* ecb = need<MapEnemyFace>(*obj, o, "EnemyControllerBase");
    if (!ecb) return false;
    // Moved after cloning: enemies take their start position when they start, so this counts.
    obj->transform().setPosition({o.Bounds.x, loader_.cameraSize - o.Bounds.y + ecb->mapAdjustY(), playerZ});
    gm_.maxScore += match->points;
    return true;
  }

  // Property "1" picks the bonus: "star" sets that type and adds 250. With no known keyword the
  // block is still placed, keeps its template's bonus and adds nothing to the score.
  bool bonusBlock(const MapObject& o) {
    engine::GameObject* obj = clone(o, &MapLoader::bonusBlockPrefab, "bonusBlockPrefab", standard(o));
    if (!obj) return false;
    MapBonusBlockFace* b = need<MapBonusBlockFace>(*obj, o, "Block_Bonus");
    if (!b) return false;
    if (const BonusKeyword* k = findBonus(o.GetPropertyAsString("1"))) {
      b->setMapBonus(k->type);
      gm_.maxScore += k->blockPoints;
    }
    return true;
  }

  // Follows the same rules as bonusBlock(), with the same blockPoints column, but talks to the
  // hidden block's own interface.
  bool hiddenBlock(const MapObject& o) {
    engine::GameObject* obj = clone(o, &MapLoader::hiddenBlockPrefab, "hiddenBlockPrefab", standard(o));
    if (!obj) return false;
    MapHiddenBlockFace* b = need<MapHiddenBlockFace>(*obj, o, "Block_Bonus_Hidden");
    if (!b) return false;
    if (const BonusKeyword* k = findBonus(o.GetPropertyAsString("1"))) {
      b->setMapBonus(k->type);
      gm_.maxScore += k->blockPoints;
    }
    return true;
  }

  // Property "1" is a required integer for the brick's look, property "2" an optional bonus
  // keyword that is worth brickPoints instead of blockPoints.
  bool destroyBlock(const MapObject& o) {
    // Read before cloning, so that a bad value leaves no half-made brick behind.
    int spriteType = 0;
    if (!integer(o, "1", spriteType)) return false;
    engine::GameObject* obj = clone(o, &MapLoader::destroyBlockPrefab, "destroyBlockPrefab", standard(o));
    if (!obj) return false;
    MapBrickFace* d = need<MapBrickFace>(*obj, o, "DestroyBlock");
    if (!d) return false;
    const std::string& bonus = o.GetPropertyAsString("2");
    // An unknown keyword still makes a bonus brick, of the template's type.
    const BonusKeyword* k = bonus.empty() ? nullptr : findBonus(bonus);
    // Three cases reach this call. An empty "2" passes false and null; "coin" passes true and the
    // Coin type, then adds 500; any other unlisted text passes true with null and adds no points.
    // The type pointer refers to the constant table, so it stays valid after the call.
    d->setMapBrick(spriteType, !bonus.empty(), k ? &k->type : nullptr);
    if (k) gm_.maxScore += k->brickPoints;
    return true;
  }

  // Points are added after the clone succeeded, so the maximum score never counts a coin that was
  // not placed.
  bool coin(const MapObject& o) {
    if (!clone(o, &MapLoader::coinPrefab, "coinPrefab", standard(o))) return false;
    gm_.maxScore += kCoinPoints;
    return true;
  }

  // The collider takes the rectangle drawn in the map, so one object can cover a trap of any
  // permitted size.
  bool trap(const MapObject& o) {
    engine::GameObject* obj = clone(o, &MapLoader::trapPrefab, "trapPrefab", standard(o));
    return obj && size(*obj, o);
  }

  // Unlike the other layers, this one mixes roles, chosen by property "1": some objects clone a
  // template, others only record a position in the GameManager. An unlisted role is ignored.
  bool bonusArea() {
    // The camera may show the whole map unless a locator says where the bonus area begins. Set first
    // in every case, so that a level whose bonus layer lacks that locator does not keep the previous
    // level's bound.
    gm_.mapBoundsMax = static_cast<float>(map_.Width);
    const ObjectLayer* layer = map_.GetObjectLayer("hidden_bonus_level");
    if (!layer) return true;
    layer_ = "hidden_bonus_level";
    for (const MapObject& o : layer->Objects) {
      const std::string& role = o.GetPropertyAsString("1");
      const engine::Vec2 at{o.Bounds.x, loader_.cameraSize - o.Bounds.y};
      if (role == "isHiddenBonus") {
        // In a map 200 tiles wide with this locator at x = 150, mapBoundsMax drops from 200 to
        // 150, which keeps the bonus area beyond the ordinary bound. If there are several such
        // locators, the last one counts.
        gm_.bonusMapPosition = o.Bounds.x;
        gm_.mapBoundsMax = o.Bounds.x;
        const std::string& kind = o.GetPropertyAsString("2");
        if (kind == "under")
          gm_.BonusLevelType = Enums::BonusLevelType::Underground;
        else if (kind == "cloud")
          gm_.BonusLevelType = Enums::BonusLevelType::Clouds;
        else if (kind == "water")
          gm_.BonusLevelType = Enums::BonusLevelType::Water;
      } else if (role == "enter") {
        if (!clone(o, &MapLoader::bonusEnterPrefab, "bonusEnterPrefab", standard(o))) return false;
      } else if (role == "fall" || role == "clouds_enter") {
        // Both roles write the same field, so a map that has both keeps whichever comes later in
        // the layer.
        gm_.bonusFallPosition = at;
      } else if (role == "exit") {
        if (!clone(o, &MapLoader::bonusExitPrefab, "bonusExitPrefab", standard(o))) return false;
      } else if (role == "spawn") {
        gm_.bonusSpawnPosition = at;
      } else if (role == "clouds_exit") {
        // Sized to its drawn rectangle, while "enter" and "exit" keep the collider of their
        // templates.
        engine::GameObject* obj = clone(o, &MapLoader::bonusCloudsExitPrefab, "bonusCloudsExitPrefab", standard(o));
        if (!obj || !size(*obj, o)) return false;
      } else if (role == "clouds_finish") {
        gm_.bonusCloudsSpawn = at;
      }
    }
    return true;
  }

  // Uses the object's x but replaces its y by kFinishY. Each object in the layer places a finish
  // and adds 2500.
  bool finish(const MapObject& o) {
    if (!clone(o, &MapLoader::levelFinishPrefab, "levelFinishPrefab", {o.Bounds.x, kFinishY, 0})) return false;
    gm_.maxScore += kFinishPoints;
    return true;
  }

  // Reads and checks the distance before cloning, so a bad value stops the build without leaving a
  // platform that has no distance set.
  bool horizontalPlatform(const MapObject& o) {
    int distance = 0;
    if (!integer(o, "1", distance)) return false;
    // Widened to 64 bits before abs, because the smallest int has no positive counterpart in int.
    // Negative distances are accepted within the same limit.
    if (std::abs(static_cast<int64_t>(distance)) > static_cast<int64_t>(kMaxCoordinate)) {
      return fail(o, "property \"1\" (the distance) " + std::to_string(distance) + " is beyond the " +
                         std::to_string(static_cast<int>(kMaxCoordinate)) + " tiles a map may reach");
    }
    engine::GameObject* obj = clone(o, &MapLoader::horizontalPlatofrmPrefab, "horizontalPlatofrmPrefab", standard(o));
    if (!obj) return false;
    MapShuttleFace* p = need<MapShuttleFace>(*obj, o, "MovingPlatformHorizontal");
    if (!p) return false;
    p->setMapDistance(distance);
    return true;
  }

  MapLoader& loader_;
  const Map& map_;
  GameManager& gm_;
  std::string layer_;
  engine::Ref<engine::GameObject> player_;  // the player of this build
};

// Answers from the parsed map, not from the GameManager, so it is false until a map has been
// loaded. The layer alone is not enough: it may hold only entrances or exits, so the locator
// itself is searched for.
bool MapLoader::hasHiddenBonusArea() const {
  if (!TiledMap) return false;
  const engine::tmx::ObjectLayer* layer = TiledMap->GetObjectLayer("hidden_bonus_level");
  if (!layer) return false;
  for (const auto& o : layer->Objects) {
    if (o.GetPropertyAsString("1") == "isHiddenBonus") return true;
  }
  return false;
}

void MapLoader::onCreated() {
  LevelServices::provide(*this, this);
  // Levels count from 1 and Maps from 0, so level 1 reads Maps[0].
  CurrentMap = GameManager::Instance().CurrentLevel - 1;
  // Must be known before LoadMap, since the drawn map's origin and the position of each cloned
  // object are measured from it.
  cameraSize = mainCameraOrthographicSize();
  // The drawn layers hang from this object with the map's top-left corner at its origin; that corner
  // is at world (0, cameraSize), where the builder's placement puts the map's top edge.
  transform().setPosition({0, cameraSize, 0});
  LoadMap();
}

// Clears the results of an earlier load, then looks up, reads and parses the map. Each way to fail
// sets buildFailed and leaves by an early return or at the end, so callers check that flag after
// loading.
void MapLoader::LoadMap() {
  UnloadCurrentMap();
  createdObjects.clear();
  buildFailed = false;
  // Static because the fallback source has no settings of its own and its address is handed on to
  // createMap.
  static const engine::tmx::ResourceSource resources;
  const engine::tmx::FileSource& files = mapFiles ? *mapFiles : resources;
  // Covers both ends: a CurrentLevel of 0 gives index -1, and a level past the last map gives an
  // index equal to or above the size. The message adds 1 back to show the level number.
  if (CurrentMap < 0 || CurrentMap >= static_cast<int>(Maps.size())) {
    engine::Log::error("[level] level " + std::to_string(CurrentMap + 1) + " has no map (" +
                       std::to_string(Maps.size()) + " maps); the level stays empty");
    buildFailed = true;
    return;
  }
  const std::string& path = Maps[CurrentMap];
  const auto text = files.read(path);
  if (!text) {
    engine::Log::error("[level] " + path + ": map not found or unreadable; the level stays empty");
    buildFailed = true;
    return;
  }
  // Filled by position, so the order here must follow the order of the fields in ReaderSettings.
  const engine::tmx::ReaderSettings settings{tileObjectEllipsePrecision,
                                             simpleTileObjectCalculation,
                                             clipperArcTolerance,
                                             clipperMiterLimit,
                                             clipperJoinType,
                                             clipperEndType,
                                             clipperDeltaOffset};
  // OnMapLoaded is passed as a callback and receives the parsed map. It sets buildFailed itself
  // when an object row fails, so the result here may only set the flag and must not clear it.
  const bool ok = engine::tmx::createMap(
      *text, path, MapsPath, &gameObject(), defaultMaterial, sortingOrder, /*makeTilesUnique=*/false,
      [this](const std::shared_ptr<engine::tmx::Map>& map) { OnMapLoaded(map); }, settings, &files);
  if (!ok) buildFailed = true;
}

// Children are gathered into a list first, so that nothing is destroyed while the transform's own
// child list is being walked. Tile renderers sitting directly on this object are not children and
// need the second pass.
void MapLoader::UnloadCurrentMap() {
  // Leftovers of a map drawn before: the layer objects under this one.
  std::vector<engine::GameObject*> children;
  for (engine::Transform* t : transform().children()) children.push_back(&t->gameObject());
  for (engine::GameObject* c : children) engine::destroy(*c);
  for (auto* r : gameObject().getComponents<engine::tmx::TileLayerRenderer>()) engine::destroy(*r);
}

void MapLoader::OnMapLoaded(const std::shared_ptr<engine::tmx::Map>& map) {
  GameManager& gm = GameManager::Instance();
  // Reset before the build because the rows only add to it. A map with one coin, one turtle and a
  // finish ends at 50 + 100 + 2500 = 2650.
  gm.maxScore = 0;
  TiledMap = map;
  engine::Log::info("[level] " + map->description());
  Build build(*this, *map);
  if (!build.run()) {
    buildFailed = true;
    return;
  }
  // Written only after a complete build, whereas maxScore and mapBoundsMax may already have
  // changed when a later row fails.
  gm.mapWidth = static_cast<float>(map->Width);
}

}  // namespace game
