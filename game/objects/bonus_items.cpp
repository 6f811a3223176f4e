/*
 * Moves the released bonuses and the swim bubble with tweens begun in their start methods. Where a
 * second stage is needed, the tween names the method to call on completion: the coin and bubble
 * remove themselves, the diamond begins to bob, the balloon enables its collider.
 */
#include "game/objects/bonus_items.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween.h"
#include "game/core/level_services.h"
#include "game/objects/objects_report.h"

namespace game {

// These entries carry the names used as onComplete strings below, so renaming a method means
// changing both.
BL_OPERATIONS(Coin_Bonus_Block, engine::Component, BL_OP(Coin_Bonus_Block, Destroy))
BL_OPERATIONS(Diamond_Bonus_Block, engine::Component, BL_OP(Diamond_Bonus_Block, Animate))
BL_OPERATIONS(Baloon_Bonus_Block, engine::Component, BL_OP(Baloon_Bonus_Block, activateBaloon))
BL_OPERATIONS(SwimBubble, engine::Component, BL_OP(SwimBubble, Destroy))

namespace {
constexpr int kCoinScore = 50;
}  // namespace

// For a block at y 5 the coin starts at 7, rises to 9.8 in 0.3 s and is back at 7 after 0.6 s. The
// second tween's delay equals the first one's time, so the two do not overlap.
void Coin_Bonus_Block::start() {
  LevelServices::sounds().PlayCoinSound();
  engine::Vec3 p = transform().position();
  p.y += 2;
  transform().setPosition(p);
  engine::TweenOptions up;
  up.time = 0.3f;
  up.ease = engine::EaseType::easeOutCubic;
  engine::Tween::moveToY(gameObject(), p.y + 2.8f, up);
  engine::TweenOptions down;
  down.time = 0.3f;
  down.delay = 0.3f;
  down.onComplete = "Destroy";
  engine::Tween::moveToY(gameObject(), p.y, down);
  LevelServices::hud().UpdateScoreText(kCoinScore, false);
  LevelServices::hud().UpdateCoinsText(1, false);
}

void Coin_Bonus_Block::Destroy() {
  engine::destroy(gameObject());
}

void Diamond_Bonus_Block::start() {
  engine::TweenOptions o;
  o.time = 1;
  o.onComplete = "Animate";
  engine::Tween::moveToY(gameObject(), transform().position().y + 3.2f, o);
}

void Diamond_Bonus_Block::Animate() {
  const engine::Vec3 p = transform().position();
  engine::TweenOptions o;
  o.time = 1;
  o.loop = engine::LoopType::loop;
  engine::Tween::moveAlongPath(gameObject(), {p - engine::Vec3{0, 0.35f, 0}, p}, o);
  // The bobbing loops without end, so this delayed destroy is what removes a diamond nobody picks
  // up.
  engine::destroy(gameObject(), 10);
}

void Flower_Bonus_Block::start() {
  LevelServices::sounds().PlayMushroomAppearSound();
  engine::TweenOptions o;
  o.time = 1;
  engine::Tween::moveToY(gameObject(), transform().position().y + 2, o);
}

void Baloon_Bonus_Block::onCreated() {
  collider = getComponent<engine::BoxCollider2D>();
}

void Baloon_Bonus_Block::start(float y) {
  if (!collider) collider = getComponent<engine::BoxCollider2D>();
  LevelServices::sounds().PlayBaloonSound();
  engine::TweenOptions o;
  o.time = 2;
  o.onComplete = "activateBaloon";
  engine::Tween::moveToY(gameObject(), y + 6, o);
}

void Baloon_Bonus_Block::activateBaloon() {
  if (engine::BoxCollider2D* c = collider.get()) c->setEnabled(true);
  objects::event(gameObject(), "arrived");
}

void SwimBubble::start() {
  const float y = transform().position().y;
  // At or above the top the tween time would be zero or negative, so the bubble goes at once. From
  // y 5 it takes (15 - 5) * 0.1 = 1 s.
  if (y >= kTop) {
    Destroy();
    return;
  }
  engine::TweenOptions o;
  o.time = (kTop - y) * 0.1f;
  o.onComplete = "Destroy";
  engine::Tween::moveToY(gameObject(), kTop, o);
}

void SwimBubble::Destroy() {
  engine::destroy(gameObject());
}

}  // namespace game
