/*
 * Runs a brick from its chosen style to its end. start settles the style and caches the parts;
 * DestroyBlockTrigger then passes contacts to TriggerEnter2D, which pays a bonus, bounces the
 * brick or breaks it. Once active is false, further hits are ignored. Breaking creates four
 * DestroyBlockTile pieces, which look after their own removal.
 */
#include "game/objects/destroy_block.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/block_bump.h"
#include "game/objects/objects_report.h"

namespace game {

// invoke finds StopCoins by this name when the coin window ends.
BL_OPERATIONS(DestroyBlock, engine::Component, BL_OP(DestroyBlock, StopCoins))

namespace {

constexpr float kLevelBottom = -14;

// Start values of one piece, with the offset taken from the brick's centre. The left and right
// pieces mirror each other in sideways speed and spin, and the upper pair starts faster than the
// lower.
struct Fragment {
  engine::Vec2 offset;
  engine::Vec2 velocity;
  float angularVelocity;
};
constexpr Fragment kFragments[] = {
    {{-0.5f, 0.5f}, {-2, 17}, 70},
    {{0.5f, 0.5f}, {2, 17}, -70},
    {{-0.5f, -0.5f}, {-2, 14}, 70},
    {{0.5f, -0.5f}, {2, 14}, -70},
};

// Gives null for an index outside the list. The sign is tested first because the cast would turn
// -1 into a huge size_t. The pointer refers into the list and holds only while the list is
// unchanged.
template <class T>
const T* at(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void DestroyBlock::start() {
  // The style comes from the map: an index outside the picture lists would read past them.
  style_ = spriteType;
  // A style counts only when all three lists have it. With lists of 4, 4 and 3 looks, style 3
  // becomes 0 everywhere, so a brick never mixes styles. Style 0 is still looked up through at, as
  // a list may be empty.
  const bool known = at(normalSprites, spriteType) && at(bonusSprites, spriteType) && at(destroyedSprites, spriteType);
  if (!known) {
    engine::Log::error("[objects] " + gameObject().name() + ": brick style " + std::to_string(spriteType) +
                       " does not exist; using style 0");
    style_ = 0;
  }
  if (const engine::Sprite* s = at(bonusSprites, style_)) emptySprite = *s;
  if (engine::GameObject* c = child.get()) {
    render = c->getComponent<engine::SpriteRenderer>();
    anim = c->getComponent<engine::Animator>();
  }
  if (engine::SpriteRenderer* r = render.get()) {
    if (const engine::Sprite* s = at(normalSprites, style_)) r->setSprite(*s);
  }
  path = bumpPath(transform().position());
}

void DestroyBlock::TriggerEnter2D(engine::Collider2D& other) {
  if (!active || !other.compareTag(Tags::PlayerHead) || LevelServices::hero().heroIsDead() ||
      LevelServices::heroVelocity().y < 0) {
    return;
  }
  if (engine::SpriteRenderer* r = render.get()) r->setSortingOrder(0);
  if (hasBonus) {
    LevelServices::sounds().PlayHitBlockSound();
    bumpBlock(*this, child.get(), path);
    releaseBonus();
  } else if (LevelServices::hero().heroLifes() < 2) {
    LevelServices::sounds().PlayHitBlockSound();
    bumpBlock(*this, child.get(), path);
    objects::event(gameObject(), "bounced");
  } else {
    breakBrick();
  }
}

void DestroyBlock::releaseBonus() {
  const BonusTemplates bonus{coin, diamond, star, mushroom, flower, baloon};
  if (type != Enums::BonusType::Coin) {
    if (engine::SpriteRenderer* r = render.get()) r->setSprite(emptySprite);
    active = false;
    objects::event(gameObject(), "opened");
    game::releaseBonus(gameObject(), type, transform().position(), bonus);
    return;
  }
  // Only the first bump starts the window; later bumps do not extend it.
  if (!startedTimer) {
    startedTimer = true;
    invoke("StopCoins", kCoinWindow);
  }
  game::releaseBonus(gameObject(), Enums::BonusType::Coin, transform().position(), bonus);
  // Checked after paying, so the first bump after the window still gives a coin and then closes
  // the brick. Bumps at 0, 1, 2 and 5 s pay four coins. Without a late bump the brick stays
  // active.
  if (!canCoin) {
    if (engine::SpriteRenderer* r = render.get()) r->setSprite(emptySprite);
    active = false;
    objects::event(gameObject(), "emptied");
  } else {
    objects::event(gameObject(), "paid");
  }
}

void DestroyBlock::StopCoins() {
  canCoin = false;
}

void DestroyBlock::breakBrick() {
  LevelServices::sounds().PlayBlockDestroySound();
  bumpBlock(*this, child.get(), path);
  const engine::Vec3 p = transform().position();
  // The brick's position is its top left corner here: at (10, 4) the centre is (10.5, 3.5), and
  // the pieces start at (10, 4), (11, 4), (10, 3) and (11, 3).
  const engine::Vec3 centre = p + engine::Vec3{0.5f, -0.5f, 0};
  if (destroyTile && destroyTile->valid()) {
    const engine::Sprite* look = at(destroyedSprites, style_);
    for (const Fragment& f : kFragments) {
      engine::GameObject& piece = engine::instantiate(*destroyTile, {centre.x + f.offset.x, centre.y + f.offset.y, 0},
                                                      engine::Quat::identity());
      if (auto* t = piece.getComponent<DestroyBlockTile>()) {
        t->begin(f.velocity, f.angularVelocity, look ? *look : engine::Sprite{});
      }
    }
  } else {
    engine::Log::error("[objects] " + gameObject().name() + ": no fragment template");
  }
  if (engine::SpriteRenderer* r = render.get()) r->setEnabled(false);
  // The brick vanishes from view at once but its object stays 0.2 s, so the trigger raised by
  // bumpBlock has time to act on what stands above.
  engine::destroy(gameObject(), 0.2f);
  active = false;
  objects::event(gameObject(), "broken");
}

void DestroyBlockTile::begin(engine::Vec2 vel, float angVel, engine::Sprite spr) {
  if (auto* body = getComponent<engine::Rigidbody2D>()) {
    body->setVelocity(vel);
    body->setAngularVelocity(angVel);
  }
  if (auto* r = gameObject().getComponentInChildren<engine::SpriteRenderer>()) r->setSprite(std::move(spr));
}

void DestroyBlockTile::update() {
  if (!isGoing() && transform().position().y <= kLevelBottom) engine::destroy(gameObject());
}

void DestroyBlockTrigger::onTriggerEnter(engine::Collider2D& other) {
  if (DestroyBlock* b = parent.get()) b->TriggerEnter2D(other);
}

}  // namespace game
