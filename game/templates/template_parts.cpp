#include "game/templates/template_parts.h"

#include "engine/core/game_object.h"

namespace game::parts {

// Filled in with the physics layer's bodies and colliders.
void body(engine::GameObject&, Body) {}
void box(engine::GameObject&, engine::Vec2, engine::Vec2, bool) {}
void tileBox(engine::GameObject& obj, bool trigger) {
  box(obj, {1, 1}, {0.5f, -0.5f}, trigger);
}

}  // namespace game::parts
