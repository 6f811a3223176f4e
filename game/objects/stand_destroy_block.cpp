#include "game/objects/stand_destroy_block.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

// When the block goes, the engine reports the end of the player's feet contact with it, which takes
// the contact off the player's count; the block must not take it off a second time.

void Stand_Destroy_Block::onCreated() {
  if (engine::GameObject* s = spriteObject.get()) render = s->getComponent<engine::SpriteRenderer>();
  currentFrame = 1;
}

// Deactivation ends routines; a run must be able to start again once the block is back.
void Stand_Destroy_Block::onDisable() {
  crumbling_ = false;
}

void Stand_Destroy_Block::TriggerEnter2D(engine::Collider2D& other) {
  if (!other.compareTag(Tags::PlayerFeet)) return;
  collidesWithPlayer = true;
  // One run at a time: landing again while a stage is under way lets that run go on.
  if (!crumbling_ && !isGoing()) startRoutine(Crumble());
}

void Stand_Destroy_Block::TriggerExit2D(engine::Collider2D& other) {
  if (other.compareTag(Tags::PlayerFeet)) collidesWithPlayer = false;
}

engine::Routine Stand_Destroy_Block::Crumble() {
  crumbling_ = true;
  int i = currentFrame;
  for (;;) {
    co_await engine::waitSeconds(changeFrameDelay);
    if (i >= static_cast<int>(sprites.size())) {
      objects::event(gameObject(), "crumbled");
      engine::destroy(gameObject());
      break;
    }
    if (engine::SpriteRenderer* r = render.get()) r->setSprite(sprites[static_cast<size_t>(i)]);
    currentFrame = i + 1;
    LevelServices::sounds().PlayIceBlockSound();
    objects::event(gameObject(), "cracked");
    if (!collidesWithPlayer) break;
    ++i;
  }
  crumbling_ = false;
}

void Stand_Destroy_Block_Top::onTriggerEnter(engine::Collider2D& other) {
  if (Stand_Destroy_Block* b = parent.get()) b->TriggerEnter2D(other);
}

void Stand_Destroy_Block_Top::onTriggerExit(engine::Collider2D& other) {
  if (Stand_Destroy_Block* b = parent.get()) b->TriggerExit2D(other);
}

}  // namespace game
