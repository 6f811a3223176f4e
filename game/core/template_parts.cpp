#include "game/core/template_parts.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game::parts {

void body(engine::GameObject& obj, Body kind) {
  auto& rb = obj.addComponent<engine::Rigidbody2D>();
  switch (kind) {
    case Body::Dynamic:
      rb.setBodyType(engine::BodyType::Dynamic);
      break;
    case Body::Kinematic:
      rb.setBodyType(engine::BodyType::Kinematic);
      break;
    case Body::Static:
      rb.setBodyType(engine::BodyType::Static);
      break;
  }
  rb.setFreezeRotation(true);  // sprites stay upright; turning is done by the behaviours
}

void box(engine::GameObject& obj, engine::Vec2 size, engine::Vec2 offset, bool trigger) {
  auto& c = obj.addComponent<engine::BoxCollider2D>(size, offset);
  c.setTrigger(trigger);
  // Rounded corners let bodies slide over the seams of adjacent ground boxes.
  if (!trigger) c.setEdgeRadius(0.02f);
}

void tileBox(engine::GameObject& obj, bool trigger) {
  box(obj, {1, 1}, {0.5f, -0.5f}, trigger);
}

}  // namespace game::parts
