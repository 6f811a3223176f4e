/*
 * Takes the mushroom from its rise to its walk in three steps: start() plays the sound and begins
 * the tween, the tween's end calls Activate(), and that schedules ActivateInvoke(), which sets it
 * walking. update() removes it once it is stuck or has fallen out. Mushroom_Trigger passes its
 * contacts to TriggerEnter2D() and ties the two objects' lives together.
 */
#include "game/objects/mushroom_bonus.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

// The tween and invoke() refer to these two methods by name in strings, so a rename has to be made
// there as well.
BL_OPERATIONS(MushroomBonus, engine::Component, BL_OP(MushroomBonus, Activate), BL_OP(MushroomBonus, ActivateInvoke))

namespace {
constexpr float kRise = 1.62f;
constexpr float kThrowSpeed = 9;
constexpr float kLevelBottom = -14;
}  // namespace

void MushroomBonus::onCreated() {
  rigid = getComponent<engine::Rigidbody2D>();
  coll = getComponent<engine::BoxCollider2D>();
  if (engine::GameObject* c = child.get()) collider2 = c->getComponent<engine::BoxCollider2D>();
}

void MushroomBonus::start() {
  LevelServices::sounds().PlayMushroomAppearSound();
  engine::TweenOptions o;
  o.time = 1;
  o.onComplete = "Activate";
  engine::Tween::moveToY(gameObject(), transform().position().y + kRise, o);
}

void MushroomBonus::Activate() {
  if (auto* r = gameObject().getComponentInChildren<engine::SpriteRenderer>()) {
    // While rising it draws at order 1, behind the block at 2; from here on it is in front.
    r->setSortingLayerName(SortingLayers::Default);
    r->setSortingOrder(5);
  }
  // It rose out of the block on a kinematic body; from here on it walks and falls.
  if (engine::Rigidbody2D* b = rigid.get()) {
    b->setBodyType(engine::BodyType::Dynamic);
    b->setVelocity({0, 0});
  }
  if (engine::BoxCollider2D* c = coll.get()) c->setEnabled(true);
  if (engine::BoxCollider2D* c = collider2.get()) c->setEnabled(true);
  // started stays false during this delay, so update() does not take the zero velocity set above
  // for a stuck mushroom.
  invoke("ActivateInvoke", 0.1f);
}

void MushroomBonus::ActivateInvoke() {
  // The vertical velocity is kept, so a mushroom already falling goes on falling as it sets off.
  if (engine::Rigidbody2D* b = rigid.get()) b->setVelocity({goRight ? velocity : -velocity, b->velocity().y});
  started = true;
  objects::event(gameObject(), "walking");
}

void MushroomBonus::update() {
  if (!started || isGoing()) return;
  engine::Rigidbody2D* b = rigid.get();
  if (b && b->velocity().x == 0 && b->velocity().y == 0) {
    objects::event(gameObject(), "stuck");
    engine::destroy(gameObject());
    return;
  }
  if (transform().position().y <= kLevelBottom) engine::destroy(gameObject());
}

void MushroomBonus::TriggerEnter2D(engine::Collider2D& other) {
  engine::Rigidbody2D* b = rigid.get();
  if (!b) return;
  const engine::Vec2 v = b->velocity();
  if (other.compareTag(Tags::Physics)) {
    goRight = !goRight;
    // The direction comes from goRight and not from the current velocity, so it leaves at full
    // speed even if the wall has already stopped the body.
    b->setVelocity({goRight ? velocity : -velocity, v.y});
  } else if (other.compareTag(Tags::BlockTrigger) && v.y == 0) {
    // Thrown away from the middle of the bumped block, and it keeps that direction when it next
    // meets a wall.
    const float self = coll ? coll->bounds().x + coll->bounds().width / 2 : transform().position().x;
    // With the block's middle at 10.5, a mushroom centred at 10.8 goes right and one at 10.5 or
    // less goes left. The v.y == 0 test above keeps one already in the air from being thrown
    // again.
    goRight = self > other.bounds().x + other.bounds().width / 2;
    b->setVelocity({goRight ? velocity : -velocity, kThrowSpeed});
    objects::event(gameObject(), "thrown");
  }
}

void Mushroom_Trigger::onCreated() {
  coll = getComponent<engine::BoxCollider2D>();
  engine::Transform* up = transform().parent();
  if (!parent && up) parent = up->gameObject().getComponent<MushroomBonus>();
  engine::BoxCollider2D* own = coll.get();
  engine::BoxCollider2D* body = up ? up->gameObject().getComponent<engine::BoxCollider2D>() : nullptr;
  if (own && body) {
    // A body of 0.8 by 0.8 gives a trigger 0.64 high around the same centre, which leaves 0.08
    // free above the floor.
    own->setSize({body->size().x, body->size().y * 0.8f});
    own->setOffset(body->offset());
  }
}

void Mushroom_Trigger::onTriggerEnter(engine::Collider2D& other) {
  if (MushroomBonus* m = parent.get()) m->TriggerEnter2D(other);
}

void Mushroom_Trigger::onDestroy() {
  MushroomBonus* m = parent.get();
  // When the mushroom itself goes first, as from update(), removed() keeps it from being destroyed
  // a second time.
  if (m && !m->gameObject().removed()) engine::destroy(m->gameObject());
}

}  // namespace game
