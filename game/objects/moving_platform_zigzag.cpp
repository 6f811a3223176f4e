#include "game/objects/moving_platform_zigzag.h"

#include "engine/physics/rigidbody_2d.h"

namespace game {

namespace {

// One turning point per leg: when the platform is inside the band (bounds exclusive, in multiples of
// the distance above initY), the listed velocity components turn and x snaps to an end.
struct Turn {
  float bandLow, bandHigh;
  enum { X, XThenYDown, XYUp } flip;
  int next;
  bool toRight;
};
constexpr Turn kTurns[8] = {
    {1, 2, Turn::X, 1, true}, {2, 3, Turn::X, 2, false}, {3, 4, Turn::X, 3, true}, {4, 5, Turn::XThenYDown, 4, false},
    {2, 3, Turn::X, 5, true}, {1, 2, Turn::X, 6, false}, {0, 1, Turn::X, 7, true}, {-1, 0, Turn::XYUp, 0, false},
};

}  // namespace

void MovingPlatformZigZag::Init() {
  engine::Vec3 p = position();
  p.x -= distance / 2;
  transform().setPosition(p);
  initY = p.y;
  initX = p.x;
}

void MovingPlatformZigZag::StartMovement() {
  if (engine::Rigidbody2D* b = rigid.get()) b->setVelocity({kSpeed, kSpeed});
}

void MovingPlatformZigZag::platformUpdate() {
  if (!started || direction < 0 || direction > 7) return;
  engine::Rigidbody2D* b = rigid.get();
  if (!b) return;
  const Turn& t = kTurns[direction];
  const engine::Vec3 p = position();
  const float d = distance;
  if (!(p.y > initY + t.bandLow * d && p.y < initY + t.bandHigh * d)) return;
  engine::Vec2 v = b->velocity();
  v.x = -v.x;
  if (t.flip == Turn::XYUp) {
    v.y = -v.y;
    goUp = true;
  }
  b->setVelocity(v);
  if (t.flip == Turn::XThenYDown) {
    ChangeVerticalVelocity();
    goUp = false;
  }
  direction = t.next;
  transform().setPosition({t.toRight ? initX + d : initX, p.y, p.z});
}

}  // namespace game
