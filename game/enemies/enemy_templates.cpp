/*
 * Turns a table of enemy names into templates that can each build one enemy on a game object. When
 * an entry runs, the walker layouts get the first try, then the kinds, and the plain buildEnemy()
 * steps in when both turn the name down. Objects without a row in the table, such as the ghost and
 * the shots, are appended from extraKindTemplates().
 */
#include "game/enemies/enemy_templates.h"

#include "engine/core/game_object.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"
#include "game/enemies/kind_templates.h"
#include "game/enemies/walker_templates.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using parts::Body;

// --- enemies ---
struct EnemySpec {
  const char* name;
  bool kinematic;  // flyers, swimmers, hazards that move by script
  Vec2 size;
  bool boss;
};
// A name that buildWalker() or buildKind() accepts takes nothing else from its row: the cactus is
// not kinematic here, yet buildCactus() makes it so.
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
  // The box hangs down and to the right of the origin: a size of 0.9 by 0.9 gives the centre
  // (0.45, -0.45). buildEnemyParts() has its origin on the bottom edge instead.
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

}  // namespace

const std::vector<TemplateEntry>& enemyTemplates() {
  static const std::vector<TemplateEntry> all = [] {
    std::vector<TemplateEntry> e;
    for (const EnemySpec& spec : kEnemies) {
      // The captured reference stays good because kEnemies lasts as long as the program; looping
      // over copies would leave it dangling. Both builders return false before they touch obj, so
      // the next one starts from an untouched object.
      e.push_back({spec.name, [&spec](GameObject& obj) {
                     if (!buildWalker(obj, spec.name) && !buildKind(obj, spec.name)) buildEnemy(obj, spec);
                   }});
    }
    for (const KindTemplate& k : extraKindTemplates()) e.push_back({k.name, k.build});
    return e;
  }();
  return all;
}

}  // namespace game
