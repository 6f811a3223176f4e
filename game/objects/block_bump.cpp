/*
 * Shared steps of the bumped blocks. bumpBlock raises the tagged trigger objects under the block
 * and starts a tween whose completion calls lowerBlockTrigger. releaseBonus is independent of the
 * bump: it picks a template, creates the object and starts a balloon by hand.
 */
#include "game/objects/block_bump.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/bonus_items.h"
#include "game/objects/objects_report.h"

namespace game {
namespace {

// Searches at any depth and goes on below a match. The callers collect the whole list first and
// switch the objects afterwards, so nothing is activated during the walk.
void findBlockTriggers(engine::GameObject& obj, std::vector<engine::GameObject*>& out) {
  for (engine::Transform* child : obj.transform().children()) {
    engine::GameObject& c = child->gameObject();
    if (c.compareTag(Tags::BlockTrigger)) out.push_back(&c);
    findBlockTriggers(c, out);
  }
}

}  // namespace

// A block at (2, 5, 0) gives (2, 5.3, 0) and then (2, 5, 0). The path ends at the given position,
// so a completed bump comes to rest there.
std::vector<engine::Vec3> bumpPath(engine::Vec3 position) {
  return {position + engine::Vec3{0, 0.3f, 0}, position};
}

void bumpBlock(engine::Component& owner, engine::GameObject* child, const std::vector<engine::Vec3>& path) {
  std::vector<engine::GameObject*> triggers;
  findBlockTriggers(owner.gameObject(), triggers);
  for (engine::GameObject* t : triggers) t->setActive(true);
  // The block can go before its bump ends: a broken brick is destroyed after 0.2 s, the bump takes
  // 0.3 s. The callback therefore holds a Ref and checks it, not a plain pointer.
  engine::Ref<engine::GameObject> block(&owner.gameObject());
  auto lower = [block] {
    if (engine::GameObject* b = block.get()) lowerBlockTrigger(*b);
  };
  engine::TweenOptions o;
  o.time = kBumpTime;
  o.ease = engine::EaseType::linear;
  o.onCompleteCall = lower;
  if (!child || path.empty()) {
    // Nothing moves; the trigger still stays up for the time of a bump.
    engine::Tween::valueTo(owner.gameObject(), 0, 1, o);
    return;
  }
  engine::Tween::stop(*child);  // a bump during a bump starts again from the top
  engine::Tween::moveAlongPath(*child, path, o);
}

void lowerBlockTrigger(engine::GameObject& block) {
  std::vector<engine::GameObject*> triggers;
  findBlockTriggers(block, triggers);
  for (engine::GameObject* t : triggers) t->setActive(false);
}

engine::GameObject* releaseBonus(const engine::GameObject& block, Enums::BonusType type, engine::Vec3 position,
                                 const BonusTemplates& templates) {
  const engine::Template* tmpl = nullptr;
  engine::Vec3 at = position;
  switch (type) {
    case Enums::BonusType::Coin:
      tmpl = templates.coin;
      break;
    case Enums::BonusType::Diamond:
      tmpl = templates.diamond;
      break;
    case Enums::BonusType::Star:
      tmpl = templates.star;
      break;
    case Enums::BonusType::Mushroom:
      tmpl = LevelServices::hero().heroLifes() == 1 ? templates.mushroom : templates.flower;
      break;
    case Enums::BonusType::Baloon:
      tmpl = templates.baloon;
      at = {position.x, 14, 0};
      break;
  }
  if (!tmpl || !tmpl->valid()) {
    engine::Log::error("[objects] " + block.name() + ": no template for the bonus " + toString(type));
    return nullptr;
  }
  engine::GameObject& made = engine::instantiate(*tmpl, at, engine::Quat::identity());
  // The balloon needs the block's height, which its own position at y 14 does not tell. For a
  // block at y 3 it travels from 14 down to 9.
  if (type == Enums::BonusType::Baloon) {
    if (auto* b = made.getComponent<Baloon_Bonus_Block>()) {
      b->start(position.y);
    } else {
      engine::Log::error("[objects] " + made.name() + ": the balloon template has no Baloon_Bonus_Block");
    }
  }
  objects::event(made, "released");
  return &made;
}

}  // namespace game
