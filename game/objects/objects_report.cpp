/*
 * Turns the level objects into report data in two ways. Each state change goes out at once through
 * event, which names the object's kind and place. The states of the objects still present are
 * gathered later, when the report calls the provider that registerObjectsReport sets. Both ways
 * rely on kindOf, which classifies an object by the components it carries, and the provider then
 * has describe add the fields that suit those components. Nothing is cached here: each call reads
 * the components as they stand.
 */
#include "game/objects/objects_report.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/enums.h"
#include "game/core/level_report.h"
#include "game/core/level_services.h"
#include "game/objects/block_bonus.h"
#include "game/objects/block_bonus_hidden.h"
#include "game/objects/bonus_items.h"
#include "game/objects/destroy_block.h"
#include "game/objects/moving_platform_big.h"
#include "game/objects/moving_platform_horizontal.h"
#include "game/objects/moving_platform_vertical.h"
#include "game/objects/moving_platform_vertical_multi.h"
#include "game/objects/moving_platform_zigzag.h"
#include "game/objects/mushroom_bonus.h"
#include "game/objects/platform_gravity.h"
#include "game/objects/stand_destroy_block.h"
#include "game/objects/trampoline.h"

namespace game {

namespace objects {

// The first matching component decides, so the order of the tests is part of the result. A new
// kind belongs above any broader test that its objects would also pass.
std::string kindOf(const engine::GameObject& o) {
  if (o.getComponent<Block_Bonus>()) return "bonusBlock";
  if (o.getComponent<Block_Bonus_Hidden>()) return "hiddenBlock";
  if (o.getComponent<DestroyBlock>()) return "brick";
  if (o.getComponent<Stand_Destroy_Block>()) return "crumblingBlock";
  if (o.getComponent<Trampoline>()) return "trampoline";
  if (o.getComponent<MovingPlatformHorizontal>()) return "horizontalPlatform";
  if (o.getComponent<MovingPlatformVertical>()) return "verticalPlatform";
  if (o.getComponent<MovingPlatformZigZag>()) return "zigZagPlatform";
  if (o.getComponent<MovingPlatformVerticalMultiSub>()) return "columnPlatform";
  if (o.getComponent<MovingPlatformVerticalMultiMain>()) return "column";
  if (o.getComponent<Moving_Platform_Big>()) return "wheelSeat";
  if (o.getComponent<PlatformQuad>()) return "wheel";
  if (o.getComponent<Platform_Gravity>()) return "gravityPlatform";
  // Must stay below the specific platform tests. An object that passes both MovingPlatformZigZag
  // and this test is a "zigZagPlatform"; tested earlier, it would be reported as a plain
  // "platform".
  if (o.getComponent<MovingPlatformBase>()) return "platform";
  if (o.getComponent<Coin_Bonus_Block>()) return "coin";
  if (o.getComponent<Diamond_Bonus_Block>()) return "diamond";
  if (o.getComponent<Flower_Bonus_Block>()) return "flower";
  if (o.getComponent<Baloon_Bonus_Block>()) return "baloon";
  if (o.getComponent<MushroomBonus>()) return "mushroom";
  if (o.getComponent<DestroyBlockTile>()) return "fragment";
  return "";
}

namespace {

// Adds the state fields to an entry that already holds kind and place. One branch of the chain
// runs at most, and an object that matches none, such as a coin, can still get a velocity below.
void describe(const engine::GameObject& o, nlohmann::ordered_json& j) {
  if (auto* b = o.getComponent<Block_Bonus>()) {
    j["active"] = b->active;
    j["type"] = toString(b->type);
  } else if (auto* h = o.getComponent<Block_Bonus_Hidden>()) {
    j["active"] = h->active;
    j["type"] = toString(h->type);
    // False both when the block has no edges object and when that object is inactive.
    j["revealed"] = h->edges && h->edges->activeSelf();
  } else if (auto* d = o.getComponent<DestroyBlock>()) {
    j["active"] = d->active;
    j["style"] = d->style();
    j["hasBonus"] = d->hasBonus;
    if (d->hasBonus) j["type"] = toString(d->type);
    // Written only once the timer has started, so a missing "canCoin" differs from a false one.
    if (d->startedTimer) j["canCoin"] = d->canCoin;
  } else if (auto* s = o.getComponent<Stand_Destroy_Block>()) {
    // currentFrame starts at 1, so an untouched block reports stage 0; after the first crack it is
    // 2 and the stage is 1.
    j["stage"] = s->currentFrame - 1;
    j["stoodOn"] = s->collidesWithPlayer;
  } else if (auto* t = o.getComponent<Trampoline>()) {
    j["pressing"] = t->started;
    j["stoodOn"] = t->collides;
  } else if (auto* p = o.getComponent<MovingPlatformBase>()) {
    j["started"] = p->started;
    j["carrying"] = p->collidesWithPlayer;
    if (auto* z = o.getComponent<MovingPlatformZigZag>()) j["direction"] = z->direction;
    // Nested because these objects pass the MovingPlatformBase test too; an else-if further down
    // the chain would not be reached for them.
    if (auto* w = o.getComponent<Moving_Platform_Big>()) {
      j["rotating"] = w->sta;
      j["direction"] = w->direction;
    }
  } else if (auto* m = o.getComponent<MushroomBonus>()) {
    j["walking"] = m->started;
    j["goRight"] = m->goRight;
  } else if (o.getComponent<Platform_Gravity>()) {
    auto* body = o.getComponent<engine::Rigidbody2D>();
    // Platform_Gravity keeps no flag of its own for the fall; the switch of its body to Dynamic is
    // the only sign. Without a body this is false.
    j["falling"] = body && body->bodyType() == engine::BodyType::Dynamic;
  }
  // Outside the chain, so it applies to every kind with a body. A body at rest gets no "velocity"
  // member, otherwise it is an [x, y] pair.
  if (auto* body = o.getComponent<engine::Rigidbody2D>()) {
    const engine::Vec2 v = body->velocity();
    if (v.x != 0 || v.y != 0) j["velocity"] = {v.x, v.y};
  }
}

}  // namespace

void registerObjectsReport() {
  // Set again each time: a provider set again keeps its place, and a report reset forgets it.
  LevelReport::setProvider("objects", [](nlohmann::ordered_json& report) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Without an engine the list stays empty, but the member is still written as an empty array.
    if (engine::Engine::exists()) {
      for (engine::GameObject* o : engine::allObjects()) {
        if (o->removed()) continue;
        const std::string kind = kindOf(*o);
        // Fragments have a kind so that events can name them, but they are left out of the states.
        if (kind.empty() || kind == "fragment") continue;
        nlohmann::ordered_json j;
        j["kind"] = kind;
        const engine::Vec3 p = o->transform().position();
        j["x"] = p.x;
        j["y"] = p.y;
        describe(*o, j);
        list.push_back(std::move(j));
      }
    }
    // "objects" stays the count of live objects by tag; the states go beside it.
    report["objectStates"] = std::move(list);
  });
}

}  // namespace objects

// Registers the provider first, so a report that holds an object event also gets the states.
void objects::event(const engine::GameObject& object, std::string_view what) {
  objects::registerObjectsReport();
  const engine::Vec3 p = object.transform().position();
  std::string kind = objects::kindOf(object);
  // Objects that kindOf does not know are recorded under their template's name.
  if (kind.empty()) kind = object.templateName();
  LevelReport::record("object", {{"kind", kind}, {"what", std::string(what)}, {"x", p.x}, {"y", p.y}});
}

}  // namespace game
