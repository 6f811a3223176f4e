#include "game/enemies/enemy_fireball.h"

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemyFireball, engine::Component, BL_OP(EnemyFireball, moveUp), BL_OP(EnemyFireball, moveDown))

void EnemyFireball::onCreated() {
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);  // on the root or its "Sprite" child
  baseScript = getComponent<EnemyControllerBase>();
  delayInit = engine::Random::range(0.0f, 1.0f);
}

void EnemyFireball::start() {
  // Wherever the map puts it, the fireball waits below the view (the builder has placed it by now).
  const float h = LevelServices::cameraHalfHeight();
  moveTo = 0.75f * h;
  engine::Vec3 p = transform().position();
  p.y = -1.25f * h;
  transform().setPosition(p);
  initY = p.y;
}

void EnemyFireball::update() {
  if (LevelServices::gamePaused() || started || !baseScript || !baseScript->Started()) return;
  started = true;
  moveUp();
}

void EnemyFireball::moveUp() {
  if (render) render->setFlipY(false);
  engine::TweenOptions o;
  o.time = 1;
  o.delay = delayInit;
  o.onComplete = "moveDown";
  engine::Tween::moveToY(gameObject(), moveTo, o);
  delayInit = delay;
}

void EnemyFireball::moveDown() {
  if (render) render->setFlipY(true);  // the flame points down on the way down
  engine::TweenOptions o;
  o.time = 1;
  o.onComplete = "moveUp";
  engine::Tween::moveToY(gameObject(), initY, o);
}

}  // namespace game
