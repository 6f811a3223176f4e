/*
 * Launches the ball leftwards when it is created; each unpaused update after the first turns it,
 * then destroys it if its renderer is missing or out of view.
 */
#include "game/enemies/enemy_cannon_ball.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/renderer_2d.h"
#include "game/core/level_services.h"

namespace game {

void EnemyCannonBall::onCreated() {
  if (LevelServices::nearCamera(transform().position().x)) LevelServices::sounds().PlayClip(audioClip);
  if (auto* rigid = getComponent<engine::Rigidbody2D>()) rigid->setVelocity({-kSpeed, 0});
}

void EnemyCannonBall::update() {
  if (LevelServices::gamePaused()) return;
  // The first frame only: the renderer's visibility is worked out when the frame is drawn.
  if (!started) {
    started = true;
    return;
  }
  // The step is per update and not scaled by time: 60 updates turn the ball 300 degrees.
  transform().setRotation(engine::Quat::axisAngle({0, 0, 1}, kTurnPerFrame) * transform().rotation());
  auto* render = gameObject().getComponentInChildren<engine::Renderer2D>();
  if (!render || !render->isVisible()) Disable();
}

void EnemyCannonBall::Disable() {
  engine::destroy(gameObject());
}

}  // namespace game
