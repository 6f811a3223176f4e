/*
 * Adds a small turn about z to the object's current rotation in each frame that is not paused.
 */
#include "game/enemies/enemy_saw.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/level_services.h"

namespace game {

void EnemySaw::update() {
  if (LevelServices::gamePaused()) return;
  const float degrees = rotateAngle * engine::Time::deltaTime() * 60.0f;
  transform().setRotation(engine::Quat::axisAngle({0, 0, 1}, degrees) * transform().rotation());
}

}  // namespace game
