/*
 * Opens a visible bonus block. BonusBlockTrigger passes a contact to TriggerEnter2D, which checks
 * it, then changes the look, bumps the visible part along the path stored by start and hands the
 * bonus to releaseBonus. The renderer and animator are looked up through child on creation;
 * without them the block still opens, only its look stays.
 */
#include "game/objects/block_bonus.h"

#include "engine/physics/collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/block_bump.h"
#include "game/objects/objects_report.h"

namespace game {

void Block_Bonus::onCreated() {
  if (engine::GameObject* c = child.get()) {
    render = c->getComponent<engine::SpriteRenderer>();
    anim = c->getComponent<engine::Animator>();
  }
}

void Block_Bonus::start() {
  path = bumpPath(transform().position());
}

void Block_Bonus::TriggerEnter2D(engine::Collider2D& other) {
  // A player standing still (vertical velocity exactly 0) still opens a visible block.
  if (!active || !other.compareTag(Tags::PlayerHead) || LevelServices::hero().heroIsDead() ||
      LevelServices::heroVelocity().y < 0) {
    return;
  }
  LevelServices::sounds().PlayHitBlockSound();
  active = false;
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
  if (engine::SpriteRenderer* r = render.get()) r->setSprite(emptySprite);
  bumpBlock(*this, child.get(), path);
  objects::event(gameObject(), "opened");
  // The templates are matched by position, so they must keep the field order of BonusTemplates.
  releaseBonus(gameObject(), type, transform().position(), {coin, diamond, star, mushroom, flower, baloon});
}

void BonusBlockTrigger::onTriggerEnter(engine::Collider2D& other) {
  if (Block_Bonus* b = parent.get()) b->TriggerEnter2D(other);
}

}  // namespace game
