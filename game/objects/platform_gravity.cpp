/*
 * A touch by the player's feet schedules setDynamicBody, physics then drops the platform, and
 * update destroys it at the level's bottom.
 */
#include "game/objects/platform_gravity.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/level_services.h"
#include "game/core/tags.h"
#include "game/objects/objects_report.h"

namespace game {

BL_OPERATIONS(Platform_Gravity, engine::Component, BL_OP(Platform_Gravity, setDynamicBody))

namespace {
constexpr float kLevelBottom = -14;
}  // namespace

void Platform_Gravity::TriggerEnter2D(engine::Collider2D& other) {
  // A second touch during the delay must not schedule another fall.
  if (!other.compareTag(Tags::PlayerFeet) || isInvoking("setDynamicBody")) return;
  auto* body = getComponent<engine::Rigidbody2D>();
  // Once falling, further touches are ignored, so "falling" is not reported again.
  if (body && body->bodyType() == engine::BodyType::Dynamic) return;
  invoke("setDynamicBody", kFallDelay);
}

void Platform_Gravity::setDynamicBody() {
  if (auto* body = getComponent<engine::Rigidbody2D>()) body->setBodyType(engine::BodyType::Dynamic);
  objects::event(gameObject(), "falling");
}

void Platform_Gravity::update() {
  // A height of exactly -14 already counts as out.
  if (!isGoing() && transform().position().y <= kLevelBottom) engine::destroy(gameObject());
}

}  // namespace game
