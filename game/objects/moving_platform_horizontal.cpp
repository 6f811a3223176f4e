#include "game/objects/moving_platform_horizontal.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

namespace {
float shuttleSpeed() {
  return 6 + 2 * engine::Random::value();
}
}  // namespace

void MovingPlatformHorizontal::Init() {
  initX = position().x;
  maxX = initX + static_cast<float>(distance);
  HorizontalVelocity = shuttleSpeed();
}

void MovingPlatformHorizontal::StartMovement() {
  // A track of no length keeps the platform still; a negative distance runs it to the left first.
  if (maxX == initX) return;
  if (engine::Rigidbody2D* b = rigid.get())
    b->setVelocity({maxX > initX ? HorizontalVelocity : -HorizontalVelocity, 0});
  goRight = maxX > initX;
}

void MovingPlatformHorizontal::platformUpdate() {
  // Before the start nothing moves, and a turn then would only spoil the direction.
  if (!started) return;
  const float x = position().x;
  const float lo = std::min(initX, maxX);
  const float hi = std::max(initX, maxX);
  if ((goRight && x >= hi) || (!goRight && x <= lo)) ChangeHorizontalVelocity();
}

}  // namespace game
