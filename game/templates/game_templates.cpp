#include "game/templates/game_templates.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/resources.h"
#include "game/core/tags.h"
#include "game/core/template_parts.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/enemy_obstacle.h"
#include "game/enemies/kind_templates.h"
#include "game/enemies/walker_templates.h"
#include "game/objects/object_templates.h"
#include "game/objects/physics_collider_object.h"
#include "game/player/level_end_templates.h"
#include "game/templates/player_templates.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using parts::Body;

// Map objects stand on their top-left corner: a one-tile object's centre is half a tile right and down.
constexpr Vec2 kTileCentre{0.5f, -0.5f};

constexpr const char* kItemsAtlas = "Sprites/items.atlas";
constexpr int kCoinOrder = 1;  // above the tile layers (0), like what blocks release
constexpr float kCoinSpinFrameRate = 16;

// --- enemies ---
struct EnemySpec {
  const char* name;
  bool kinematic;  // flyers, swimmers, hazards that move by script
  Vec2 size;
  bool boss;
};
const EnemySpec kEnemies[] = {
    {"mushroomPrefab", false, {0.9f, 0.9f}, false},    {"snailPrefab", false, {0.9f, 0.9f}, false},
    {"turtlePrefab", false, {0.9f, 0.9f}, false},      {"frogPrefab", false, {0.9f, 0.9f}, false},
    {"hedgehogPrefab", false, {0.9f, 0.9f}, false},    {"spiderPrefab", true, {0.9f, 0.9f}, false},
    {"birdPrefab", true, {0.9f, 0.9f}, false},         {"verticalBirdPrefab", true, {0.9f, 0.9f}, false},
    {"beePrefab", true, {0.9f, 0.9f}, false},          {"chainPrefab", true, {0.6f, 0.6f}, false},
    {"chainLongPrefab", true, {0.6f, 0.6f}, false},    {"fireballPrefab", true, {0.6f, 0.6f}, false},
    {"sawPrefab", true, {0.9f, 0.9f}, false},          {"flyingFishPrefab", true, {0.9f, 0.9f}, false},
    {"fallingBlockPrefab", true, {1.0f, 1.0f}, false}, {"seaBombPrefab", true, {0.9f, 0.9f}, false},
    {"seaFishPrefab", true, {0.9f, 0.9f}, false},      {"octopusPrefab", true, {0.9f, 0.9f}, false},
    {"crabPrefab", false, {0.9f, 0.9f}, false},        {"cactusPrefab", false, {0.9f, 0.9f}, false},
    {"cannonPrefab", false, {0.9f, 0.9f}, false},      {"boss1Prefab", false, {1.8f, 1.8f}, true},
    {"boss2Prefab", false, {1.8f, 1.8f}, true},        {"boss3Prefab", false, {1.8f, 1.8f}, true},
    {"boss4Prefab", false, {1.8f, 1.8f}, true},        {"boss5Prefab", false, {1.8f, 1.8f}, true},
    {"boss6Prefab", false, {1.8f, 1.8f}, true},        {"boss7Prefab", false, {1.8f, 1.8f}, true},
    {"boss8Prefab", false, {1.8f, 1.8f}, true},
};

void buildEnemy(GameObject& obj, const EnemySpec& spec) {
  obj.setTag(Tags::Enemy);
  parts::body(obj, spec.kinematic ? Body::Kinematic : Body::Dynamic);
  const Vec2 centre{spec.size.x / 2, -spec.size.y / 2};
  parts::box(obj, spec.size, centre, spec.kinematic);
  auto& e = obj.addComponent<EnemyControllerBase>();
  e.isKinematic = spec.kinematic;
  e.isBoss = spec.boss;
  if (spec.boss) e.lifes = 3;
  // Contacts with the player, bullets and markers go through this trigger, sized like the body.
  GameObject& trigger = obj.createChild("Trigger");
  trigger.setTag(Tags::Enemy);
  parts::box(trigger, spec.size, centre, true);
}

// --- level pieces ---
// A turn-around marker at one end of a ground piece; two that overlap switch each other off.
void groundEnd(GameObject& parent, const char* name) {
  GameObject& end = parent.createChild(name);
  end.setTag(Tags::EnemyObstacle);
  parts::box(end, {0.5f, 0.5f}, {0, 0}, true);
  end.addComponent<EnemyObstacle>();
}

void buildPhysics(GameObject& obj) {
  obj.setTag(Tags::Physics);
  parts::box(obj, {1, 1}, kTileCentre, false);  // sized by the builder
  groundEnd(obj, "LeftEnemyObstacle");
  groundEnd(obj, "RightEnemyObstacle");
  auto& p = obj.addComponent<PhysicsColliderObject>();
  p.leftEnemyObstacle = obj.transform().find("LeftEnemyObstacle")->gameObject();
  p.rightEnemyObstacle = obj.transform().find("RightEnemyObstacle")->gameObject();
}

// An invisible zone sized by the builder or one tile by default.
std::function<void(GameObject&)> zone(const char* tag) {
  return [tag](GameObject& obj) {
    obj.setTag(tag);
    parts::tileBox(obj, true);
  };
}

// A map coin: the items sheet's coin, spinning through its four frames (the same art and pace as
// the coin a bonus block pops out). Without the sheet (maps built against a fixture folder) the
// coin keeps its trigger and draws nothing.
void buildCoin(GameObject& obj) {
  obj.setTag(Tags::Coin);
  parts::box(obj, {0.7f, 0.8f}, kTileCentre, true);
  GameObject& pic = obj.createChild("Sprite");
  pic.transform().setLocalPosition({0.5f, -0.5f, 0});
  auto& renderer = pic.addComponent<engine::SpriteRenderer>();
  renderer.setSortingOrder(kCoinOrder);
  if (!engine::Resources::exists(kItemsAtlas)) return;
  auto atlas = engine::SpriteAtlas::load(kItemsAtlas);
  if (!atlas) return;
  engine::AnimationClip spin;
  spin.name = "spin";
  spin.frames = atlas->frames("coin");
  spin.frameRate = kCoinSpinFrameRate;
  if (spin.frames.empty()) return;
  renderer.setSprite(spin.frames.front());
  pic.addComponent<engine::Animator>().addState(std::move(spin));
}

struct Entry {
  const char* name;
  std::function<void(GameObject&)> build;
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> all = [] {
    std::vector<Entry> e;
    e.push_back({"playerPrefab", buildPlayer});
    for (const EnemySpec& spec : kEnemies) {
      e.push_back({spec.name, [&spec](GameObject& obj) {
                     if (!buildWalker(obj, spec.name) && !buildKind(obj, spec.name)) buildEnemy(obj, spec);
                   }});
    }
    for (const KindTemplate& k : extraKindTemplates()) e.push_back({k.name, k.build});
    e.push_back({"verticalPlatofrmPrefab", objects::buildVerticalPlatform});
    e.push_back({"horizontalPlatofrmPrefab", objects::buildHorizontalPlatform});
    e.push_back({"gravityPlatofrmPrefab", objects::buildGravityPlatform});
    e.push_back({"jointPlatofrmPrefab", objects::buildJointPlatform});
    e.push_back({"zigZagPlatofrmPrefab", objects::buildZigZagPlatform});
    e.push_back({"quadPlatofrmPrefab", objects::buildQuadPlatform});
    e.push_back({"verticalMultiplePlatofrmPrefab", objects::buildVerticalMultiple});
    e.push_back({"physicsPrefab", buildPhysics});
    e.push_back({"coinPrefab", buildCoin});
    e.push_back({"enemyObstaclePrefab", zone(Tags::EnemyObstacle)});
    e.push_back({"bonusBlockPrefab", objects::buildBonusBlock});
    e.push_back({"destroyBlockPrefab", objects::buildDestroyBlock});
    e.push_back({"standBlockPrefab", objects::buildStandBlock});
    e.push_back({"hiddenBlockPrefab", objects::buildHiddenBlock});
    e.push_back({"trampolinePrefab", objects::buildTrampoline});
    e.push_back({"trapPrefab", zone(Tags::Trap)});
    e.push_back({"checkpointPrefab", buildCheckpointPost});
    e.push_back({"bonusEnterPrefab", [](GameObject& o) { buildPipeMouth(o, Tags::BonusEnter); }});
    e.push_back({"bonusExitPrefab", [](GameObject& o) { buildPipeMouth(o, Tags::BonusExit); }});
    e.push_back({"bonusCloudsExitPrefab", zone(Tags::BonusCloudsExit)});
    e.push_back({"levelFinishPrefab", buildFinishPole});
    return e;
  }();
  return all;
}

}  // namespace

void registerGameTemplates() {
  for (const Entry& e : entries()) engine::Templates::add(e.name, e.build);
  // What blocks release: cloned by the objects, not by the builder.
  for (const objects::Entry& e : objects::releasedTemplates()) engine::Templates::add(e.name, e.build);
}

const std::vector<std::string_view>& gameTemplateNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : entries()) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace game
