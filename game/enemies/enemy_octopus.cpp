/*
 * Steers the octopus through its body's velocity, in sinks and bursts. The sprite doubles as the
 * phase marker: a burst sets `spr2`, and the first falling frame after it notes the height in
 * `posFall` and returns to `spr1`. Sinking far enough sets `canJump`, and a burst clears it.
 */
#include "game/enemies/enemy_octopus.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void EnemyOctopus::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
  rigid = getComponent<engine::Rigidbody2D>();
  render = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);  // on the root or its "Sprite" child
}

void EnemyOctopus::update() {
  if (LevelServices::gamePaused() || !baseScript || !rigid || baseScript->lifes < 1 || !baseScript->Started()) return;
  if (!player) player = LevelServices::heroObject();
  if (!started) {
    started = true;
    rigid->setBodyType(engine::BodyType::Dynamic);
    return;
  }
  const float y = transform().position().y;
  engine::Vec2 v = rigid->velocity();
  if (v.y < 0) {
    // Swapping the sprite makes this true once per fall, so `posFall` keeps the height where the
    // sinking began.
    if (render && render->sprite() == spr2) {
      posFall = y;
      render->setSprite(spr1);
    }
    // A hair of sideways speed keeps the picture facing the way the player looks.
    v = {LevelServices::hero().isFlipped() ? 0.000001f : -0.000001f, v.y * 0.9f};
    rigid->setVelocity(v);
    // From a `posFall` of 5, the next burst is allowed below 3.4375.
    if (posFall - y > kSinkBeforeBurst) canJump = true;
  }
  const engine::GameObject* p = player.get();
  if (!p || LevelServices::hero().heroExitedBonus()) return;
  const float h = LevelServices::cameraHalfHeight();
  const float px = p->transform().position().x, py = p->transform().position().y;
  // Low in the view it bursts whatever `canJump` and the hero's height say: with a half height of
  // 10, that is below -7.5.
  if ((y < py && y < 0.75f * h && canJump) || y < -0.75f * h) {
    const float x = transform().position().x;
    // A hero 3.90625 units away gives a sideways speed of 5.5; from 7.8125 on it stays at 11.
    const float s = std::min(std::fabs(px - x), kMaxChase) * kBurstSpeedX / kMaxChase;
    rigid->setVelocity({px >= x ? s : -s, kBurstSpeedY});
    if (render) render->setSprite(spr2);
    canJump = false;
  }
}

}  // namespace game
