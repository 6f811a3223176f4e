/*
 * Takes a block through two one-way steps, each guarded by its own flag. The frame update compares
 * the hero's x with the block's and sets `started` when it lets the body fall. The first contact
 * with a Physics object sets `landed_` and makes the block part of the ground.
 */
#include "game/enemies/enemy_falling_block.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void EnemyFallingBlock::onCreated() {
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);  // on the root or its "Sprite" child
  baseScript = getComponent<EnemyControllerBase>();
  rigid = getComponent<engine::Rigidbody2D>();
  if (render) {
    // The renderer's sprite is saved before it is replaced; in the other order the landed look
    // would be lost.
    feltDownSprite = render->sprite();
    render->setSprite(fallDownSprite);
  }
}

void EnemyFallingBlock::update() {
  if (LevelServices::gamePaused() || started) return;
  engine::GameObject* player = LevelServices::heroObject();
  if (!player || !rigid) return;
  // With a distance of 4, a block at x 14 drops once the hero reaches 10; exactly 4 apart is near
  // enough.
  if (std::fabs(transform().position().x - player->transform().position().x) > activateOnDistance) return;
  started = true;
  rigid->setBodyType(engine::BodyType::Dynamic);
  rigid->addImpulse({0, -kDropImpulse});
  if (baseScript) baseScript->animationSpeed = 0.1f;
}

void EnemyFallingBlock::onCollisionEnter(const engine::Collision2D& collision) {
  // Later contacts stop at `landed_`, so the sound and the change to ground happen once.
  if (landed_ || !collision.gameObject || !collision.gameObject->compareTag(Tags::Physics)) return;
  landed_ = true;
  LevelServices::sounds().PlayFallingBlockSound();
  if (render) render->setSprite(feltDownSprite);
  if (baseScript) baseScript->StopMovement();
  if (rigid) rigid->setBodyType(engine::BodyType::Static);
  if (engine::GameObject* t = trigger.get()) engine::destroy(*t);
  gameObject().setTag(Tags::Physics);
  gameObject().setLayer(kLandedBlockPhysicsLayer);
  if (baseScript) baseScript->lifes = 0;  // no longer an enemy: the player's contacts pass it by
}

}  // namespace game
