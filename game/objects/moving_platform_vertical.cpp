#include "game/objects/moving_platform_vertical.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

void MovingPlatformVertical::Init() {
  VerticalVelocity = 6 + 2 * engine::Random::value();
  initY = position().y;
}

void MovingPlatformVertical::StartMovement() {
  // Placed at the turning height there is no track: it stays. Placed above it, it shuttles down to
  // the turning height and back.
  if (initY == kTurnHeight) return;
  const bool up = initY < kTurnHeight;
  if (engine::Rigidbody2D* b = rigid.get()) b->setVelocity({0, up ? VerticalVelocity : -VerticalVelocity});
  goUp = up;
}

void MovingPlatformVertical::platformUpdate() {
  if (!started) return;
  const float y = position().y;
  const float lo = std::min(initY, kTurnHeight);
  const float hi = std::max(initY, kTurnHeight);
  if ((goUp && y >= hi) || (!goUp && y <= lo)) ChangeVerticalVelocity();
}

}  // namespace game
