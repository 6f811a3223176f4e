#pragma once
// Small building blocks the game's templates are made of: bodies and box colliders.

#include <functional>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

// A template as a folder offers it: registered with the engine under `name` (registerGameTemplates).
struct TemplateEntry {
  const char* name;
  std::function<void(engine::GameObject&)> build;
};

}  // namespace game

namespace game::parts {

enum class Body { Dynamic, Kinematic, Static };

// A rigid body on the object (objects without one are static, or belong to an ancestor's body).
void body(engine::GameObject& obj, Body kind);
// A box collider of `size` centred at `offset` from the object's origin.
void box(engine::GameObject& obj, engine::Vec2 size, engine::Vec2 offset, bool trigger);
// A 1 x 1 tile box whose top-left corner is the origin (map objects stand on their top-left corner).
void tileBox(engine::GameObject& obj, bool trigger);

}  // namespace game::parts
