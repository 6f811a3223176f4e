/*
 * Runs an endless falling column. The main component waits for the camera and starts the members,
 * which then fall by themselves and jump back to the top when they leave the level. They share the
 * main component's `last`, which must name the highest member for the spacing to hold.
 */
#include "game/objects/moving_platform_vertical_multi.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/game_manager.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

namespace {
constexpr float kLevelBottom = -14;
}  // namespace

void MovingPlatformVerticalMultiMain::start() {
  player = engine::findWithTag(Tags::Player);
}

void MovingPlatformVerticalMultiMain::update() {
  if (started || engine::Time::timeScale() == 0) return;
  float camX = 0;
  if (!cameraX(camX)) return;
  if (std::fabs(transform().position().x - camX) < GameManager::Instance().cameraWidth) {
    started = true;
    for (const auto& s : smalls) {
      if (engine::GameObject* o = s.get()) {
        if (auto* sub = o->getComponent<MovingPlatformVerticalMultiSub>()) sub->startGoDown();
      }
    }
    objects::event(gameObject(), "started");
  }
}

void MovingPlatformVerticalMultiSub::Init() {
  const engine::Vec3 p = position();
  // Members 0 to 3 start at world heights 14, 6.2, -1.6 and -9.4, whatever height the column was
  // placed at.
  transform().setPosition({p.x, kTop - spacing * static_cast<float>(index), p.z});
  if (engine::GameObject* m = mainPar.get()) main = m->getComponent<MovingPlatformVerticalMultiMain>();
}

void MovingPlatformVerticalMultiSub::startGoDown() {
  if (engine::Rigidbody2D* b = rigid.get()) b->setVelocity({0, -kFallSpeed});
}

void MovingPlatformVerticalMultiSub::platformUpdate() {
  const engine::Vec3 p = position();
  if (p.y >= kLevelBottom) return;
  MovingPlatformVerticalMultiMain* m = main.get();
  engine::GameObject* top = m ? m->last.get() : nullptr;
  if (!top) return;
  // Member 3 drops below -14 first, when member 0 is near 9.4, and so goes to about 17.2. The
  // height is taken from `last` before this member replaces it, so the next one to drop out is
  // stacked above this one.
  transform().setPosition({p.x, top->transform().position().y + spacing, p.z});
  m->last = &gameObject();
  objects::event(gameObject(), "recirculated");
}

}  // namespace game
