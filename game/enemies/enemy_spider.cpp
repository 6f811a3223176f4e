/*
 * Climbs and descends by two tweens that start each other, for as long as the base has at least
 * two lives. At one life or fewer, update hides the web, stops the climb and lets the body fall.
 * The web component feeds into this: when its object is destroyed, it asks the spider's base to
 * take a life.
 */
#include "game/enemies/enemy_spider.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

BL_OPERATIONS(EnemySpider, engine::Component, BL_OP(EnemySpider, moveUp), BL_OP(EnemySpider, moveDown))

void EnemySpider::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
  // Each way takes between 2 and 3 seconds, drawn once per spider so that neighbours drift out of
  // step.
  time = engine::Random::range(1.0f, 2.0f) + 1.0f;
}

void EnemySpider::start() {
  moveTo = 0.75f * LevelServices::cameraHalfHeight();
  initY = transform().position().y;
}

void EnemySpider::update() {
  if (LevelServices::gamePaused() || !baseScript) return;
  // A spider that wakes with a single life never climbs; the block below drops it instead.
  if (!started && baseScript->Started() && baseScript->lifes >= 2) {
    started = true;
    moveUp();
  }
  if (!disabledWeb && baseScript->lifes <= 1) {
    disabledWeb = true;
    if (engine::GameObject* web = spiderWeb.get()) web->setActive(false);
    // Only its own climb: a blink of the base (after a hit) must run to its end.
    engine::Tween::stopByName(gameObject(), kTweenName);
    // The climb is stopped before this, or the tween would go on setting the height of a falling
    // body.
    if (auto* rigid = getComponent<engine::Rigidbody2D>()) rigid->setBodyType(engine::BodyType::Dynamic);
  }
}

void EnemySpider::moveUp() {
  engine::TweenOptions o;
  o.delay = delayInit;
  o.time = time;
  o.name = kTweenName;
  o.onComplete = "moveDown";
  engine::Tween::moveToY(gameObject(), moveTo, o);
  // Only the first climb waits `delayInit`; the later ones wait `delay`.
  delayInit = delay;
}

void EnemySpider::moveDown() {
  engine::TweenOptions o;
  o.time = time;
  o.name = kTweenName;
  o.onComplete = "moveUp";
  engine::Tween::moveToY(gameObject(), initY, o);
}

void EnemySpiderWeb::onDestroy() {
  engine::GameObject* spider = mainSpider.get();
  // The web may be destroyed when its spider is already gone or going, and then there is no life
  // to take.
  if (!spider || spider->removed()) return;
  EnemyControllerBase* base = spider->getComponent<EnemyControllerBase>();
  if (!base || base->isDead()) return;
  base->DecreaseLife();
}

}  // namespace game
