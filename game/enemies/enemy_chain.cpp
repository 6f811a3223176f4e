/*
 * Settles speed and direction at creation, then turns the object about the z axis in each unpaused
 * update once the base is awake.
 */
#include "game/enemies/enemy_chain.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/level_services.h"
#include "game/enemies/enemy_controller_base.h"

namespace game {

void EnemyChain::onCreated() {
  baseScript = getComponent<EnemyControllerBase>();
  if (StaticSpeed) return;
  direction = engine::Random::range(0, 2) == 0 ? 1 : -1;
  rotateAngle = 50.0f + static_cast<float>(engine::Random::range(0, 30));
}

void EnemyChain::update() {
  if (LevelServices::gamePaused() || !baseScript || !baseScript->Started()) return;
  // Positive angles turn counter-clockwise, hence the minus: at 60 degrees a second, a 0.1-second
  // frame gives -6 for direction 1.
  const float degrees = -engine::Time::deltaTime() * rotateAngle * static_cast<float>(direction);
  transform().setRotation(engine::Quat::axisAngle({0, 0, 1}, degrees) * transform().rotation());
}

}  // namespace game
