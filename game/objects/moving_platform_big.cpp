/*
 * Drives the wheel: PlatformQuad waits for the camera and calls StartRotation() on the seats,
 * which sets their first velocity and lets platformUpdate() act. From then on a seat moves in
 * straight lines, and platformUpdate() switches it to the next entry of kLegs at each corner.
 * PlatformQuadLine redraws a spoke from the current positions. Init() must have run before
 * StartRotation(), which does nothing while the velocity tables are empty.
 */
#include "game/objects/moving_platform_big.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/line_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

namespace {

// The octagon's legs. Corners in units of the radius R, velocities in units of the speed v; a seat
// passes the corner ahead of its leg when both tests hold.
struct Leg {
  // py > a * R (above) or py < a * R (below); px likewise.
  bool yAbove;
  float yBound;
  bool xRight;
  float xBound;
  float cornerX, cornerY;
  float vx, vy;  // the next leg's velocity
  // False at the bottom corner, where sinking turns into rising, and at the left corner, where the
  // vertical velocity stays the same.
  bool carryPlayer;
};
constexpr float k2 = 2.0f / 3.0f;
constexpr float k1 = 1.0f / 3.0f;
// A leg covers R/3 along one axis and 2R/3 along the other at v/3 and 2v/3, so all legs take the
// same time, R / v: 6.25 / 7, about 0.89. That keeps the seats two legs apart; a changed corner
// needs its velocities changed with it.
constexpr Leg kLegs[8] = {
    {true, k2, true, -k2, -k2, k2, k2, k1, true},     {true, 1, true, 0, 0, 1, k2, -k1, true},
    {false, k2, true, k2, k2, k2, k1, -k2, true},     {false, 0, true, 1, 1, 0, -k1, -k2, true},
    {false, -k2, false, k2, k2, -k2, -k2, -k1, true}, {false, -1, false, 0, 0, -1, -k2, k1, false},
    {true, -k2, false, -k2, -k2, -k2, -k1, k2, true}, {true, 0, false, -1, -1, 0, k1, k2, false},
};

bool cameraNear(const engine::Transform& t) {
  float camX = 0;
  return cameraX(camX) && std::fabs(t.position().x - camX) < GameManager::Instance().cameraWidth;
}

}  // namespace

void Moving_Platform_Big::Init() {
  y_init = 0;
  x_init = 0;
  // Seats start on the even legs: seat 1 stands at the top, (0, R), and begins leg 2 with velocity
  // (2v/3, -v/3). The tables below must agree with the velocities in kLegs.
  direction = 2 * index;
  const float v = velocity;
  velX = {v / 3, 2 * v / 3, -v / 3, -2 * v / 3};
  velY = {2 * v / 3, -v / 3, -2 * v / 3, v / 3};
}

void Moving_Platform_Big::StartRotation() {
  if (index < 0 || index > 3 || velX.size() < 4) return;
  if (engine::Rigidbody2D* b = rigid.get())
    b->setVelocity({velX[static_cast<size_t>(index)], velY[static_cast<size_t>(index)]});
  sta = true;
}

void Moving_Platform_Big::platformUpdate() {
  if (!sta || direction < 0 || direction > 7) return;
  engine::GameObject* centre = parent.get();
  engine::Rigidbody2D* b = rigid.get();
  if (!centre || !b) return;
  const engine::Vec3 c = centre->transform().position();
  const engine::Vec3 p = position();
  const float px = p.x - c.x - x_init;
  const float py = p.y - c.y - y_init;
  const float R = distance;
  const Leg& leg = kLegs[direction];
  // With R = 6.25, leg 0 ends when the seat is more than 4.17 above the centre and less than 4.17
  // to the left of it.
  const bool yPassed = leg.yAbove ? py > leg.yBound * R : py < leg.yBound * R;
  const bool xPassed = leg.xRight ? px > leg.xBound * R : px < leg.xBound * R;
  if (!yPassed || !xPassed) return;
  // The seat is put exactly on the corner, so the overshoot of a step does not add up from leg to
  // leg and pull the wheel out of shape.
  transform().setPosition({c.x + x_init + leg.cornerX * R, c.y + y_init + leg.cornerY * R, p.z});
  const engine::Vec2 v{leg.vx * velocity, leg.vy * velocity};
  b->setVelocity(v);
  if (leg.carryPlayer) setPlayerVelocity(v);
  direction = (direction + 1) % 8;
}

void PlatformQuad::start() {
  player = engine::findWithTag(Tags::Player);
}

void PlatformQuad::update() {
  // started makes this happen once; while the time scale is 0 the wheel does not start, even with
  // the camera near.
  if (started || engine::Time::timeScale() == 0 || !cameraNear(transform())) return;
  started = true;
  for (const auto& s : smalls) {
    if (engine::GameObject* o = s.get()) {
      if (auto* seat = o->getComponent<Moving_Platform_Big>()) seat->StartRotation();
    }
  }
  objects::event(gameObject(), "started");
}

void PlatformQuadLine::onCreated() {
  line = getComponent<engine::LineRenderer>();
  if (engine::LineRenderer* l = line.get()) l->setSortingOrder(-1);
}

void PlatformQuadLine::update() {
  if (engine::Time::timeScale() == 0) return;
  engine::LineRenderer* l = line.get();
  engine::GameObject* seat = platform.get();
  engine::GameObject* centre = parent.get();
  if (!l || !seat || !centre) return;
  l->setPositions({seat->transform().position(), centre->transform().position()});
}

}  // namespace game
