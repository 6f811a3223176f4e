#include "game/templates/game_templates.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "game/core/tags.h"
#include "game/core/template_parts.h"
#include "game/enemies/enemy_obstacle.h"
#include "game/enemies/enemy_templates.h"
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

const std::vector<TemplateEntry>& entries() {
  static const std::vector<TemplateEntry> all = [] {
    std::vector<TemplateEntry> e;
    auto append = [&e](const std::vector<TemplateEntry>& more) { e.insert(e.end(), more.begin(), more.end()); };
    e.push_back({"playerPrefab", buildPlayer});
    append(enemyTemplates());
    append(objects::levelObjectTemplates());
    e.push_back({"physicsPrefab", buildPhysics});
    append(levelEndTemplates());
    return e;
  }();
  return all;
}

}  // namespace

void registerGameTemplates() {
  for (const TemplateEntry& e : entries()) engine::Templates::add(e.name, e.build);
  // What blocks release: cloned by the objects, not by the builder.
  for (const objects::Entry& e : objects::releasedTemplates()) engine::Templates::add(e.name, e.build);
}

const std::vector<std::string_view>& gameTemplateNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const TemplateEntry& e : entries()) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace game
