/*
 * Runs the trampoline's bounce as a timed routine driven by the feet trigger. The trigger methods
 * keep `collides` current, and Bounce reads it again after its waits, so a player who steps off
 * midway is neither pressed further nor thrown. `started` spans the compression and keeps a second
 * contact from starting a bounce on top of the first.
 */
#include "game/objects/trampoline.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

void Trampoline::onCreated() {
  coll = getComponent<engine::BoxCollider2D>();
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>();
  // Bounce lowers the offset step by step and needs this resting value to return to.
  if (engine::BoxCollider2D* c = coll.get()) initOffset = c->offset();
}

void Trampoline::TriggerEnter2D(engine::Collider2D& other) {
  if (!other.compareTag(Tags::PlayerFeet)) return;
  if (!started && !LevelServices::hero().heroIsDead()) startRoutine(Bounce());
  // Setting this after the start is in time: Bounce reads it only after its first wait.
  collides = true;
}

void Trampoline::TriggerExit2D(engine::Collider2D& other) {
  if (other.compareTag(Tags::PlayerFeet)) collides = false;
}

engine::Routine Trampoline::Bounce() {
  LevelServices::sounds().PlayTrampoline1Sound();
  started = true;
  objects::event(gameObject(), "pressed");
  // Starts at 1 because picture 0 is the rest look. With four sprites and the default time there
  // are three presses, 0.9 units in 0.3 s, and the launch follows 0.1 s later.
  for (size_t i = 1; i < sprites.size(); ++i) {
    co_await engine::waitSeconds(time);
    if (engine::SpriteRenderer* r = render.get()) r->setSprite(sprites[i]);
    if (engine::BoxCollider2D* c = coll.get()) c->setOffset(c->offset() - engine::Vec2{0, kPress});
    if (collides) {
      if (engine::GameObject* p = LevelServices::heroObject()) {
        // The player goes down by the same kPress as the surface, so the two stay together.
        const engine::Vec3 at = p->transform().position();
        p->transform().setPosition({at.x, at.y - kPress, at.z});
      }
    }
  }
  co_await engine::waitSeconds(time);
  if (engine::SpriteRenderer* r = render.get()) {
    if (!sprites.empty()) r->setSprite(sprites.front());
  }
  started = false;
  // The player may have died while the spring was pressed.
  if (collides && !LevelServices::hero().heroIsDead()) {
    if (engine::Rigidbody2D* b = LevelServices::heroBody()) b->setVelocity({0, kLaunch});
    LevelServices::sounds().PlayTrampoline2Sound();
    objects::event(gameObject(), "launched");
  }
  // Restored outright instead of adding the presses back, so no rounding error builds up, and done
  // whether or not the player was thrown.
  if (engine::BoxCollider2D* c = coll.get()) c->setOffset(initOffset);
}

}  // namespace game
