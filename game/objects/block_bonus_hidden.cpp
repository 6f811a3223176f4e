/*
 * Opens a hidden bonus block on the first rising head hit, which BonusBlockHiddenTrigger passes on
 * to TriggerEnter2D. Whether the renderer was already enabled decides between an ordinary bump and
 * appearing in place. Either way the edges and near detectors are switched on, the block stops
 * being active and releaseBonus creates the bonus.
 */
#include "game/objects/block_bonus_hidden.h"

#include "engine/physics/collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/block_bump.h"
#include "game/objects/objects_report.h"

namespace game {

void Block_Bonus_Hidden::onCreated() {
  if (engine::GameObject* c = child.get()) {
    render = c->getComponent<engine::SpriteRenderer>();
    anim = c->getComponent<engine::Animator>();
  }
}

void Block_Bonus_Hidden::start() {
  path = bumpPath(transform().position());
}

void Block_Bonus_Hidden::TriggerEnter2D(engine::Collider2D& other) {
  // Strictly rising: a player standing or walking under a hidden block never finds it.
  if (!active || !other.compareTag(Tags::PlayerHead) || LevelServices::hero().heroIsDead() ||
      !(LevelServices::heroVelocity().y > 0)) {
    return;
  }
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
  engine::SpriteRenderer* r = render.get();
  // Must be read before the renderer is switched on below, or a first hit would look like a hit on
  // a block already shown. A missing renderer counts as not revealed.
  const bool revealed = r && r->enabled();
  if (r) r->setSprite(emptySprite);
  if (revealed) {
    bumpBlock(*this, child.get(), path);
  } else {
    if (r) r->setEnabled(true);
    // It appears in place; the block's "BlockTrigger" is still raised for the moment of the bump.
    bumpBlock(*this, nullptr, path);
  }
  LevelServices::sounds().PlayHitBlockSound();
  if (engine::GameObject* e = edges.get()) e->setActive(true);
  if (engine::GameObject* d = nearDetectors.get()) d->setActive(true);
  active = false;
  objects::event(gameObject(), revealed ? "opened" : "revealed");
  releaseBonus(gameObject(), type, transform().position(), {coin, diamond, star, mushroom, flower, baloon});
}

void BonusBlockHiddenTrigger::onTriggerEnter(engine::Collider2D& other) {
  if (Block_Bonus_Hidden* b = parent.get()) b->TriggerEnter2D(other);
}

}  // namespace game
