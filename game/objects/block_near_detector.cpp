/*
 * Keeps one side's enemy obstacle in step with both detectors: entering colliders are recorded and
 * switch it off at once, and update then works out its state from both sides.
 */
#include "game/objects/block_near_detector.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

namespace game {

void BlockNearDetector::onTriggerEnter(engine::Collider2D& collider) {
  other = &collider;
  if (engine::GameObject* o = enemyObstacle.get()) o->setActive(false);
}

void BlockNearDetector::update() {
  engine::GameObject* o = enemyObstacle.get();
  if (!o) return;
  const BlockNearDetector* opposite = otherTrigger.get();
  const bool on = !other && opposite && opposite->other;
  if (o->activeSelf() != on) o->setActive(on);
}

}  // namespace game
