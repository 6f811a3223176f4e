#pragma once
// Object templates: named builder functions that make a fresh object with its components and values.
// instantiate() places the object before any created hook runs.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

struct Template {
  std::string name;
  std::function<void(GameObject&)> build;
  bool valid() const { return static_cast<bool>(build); }
};

class Templates {
 public:
  // Registers (or replaces) a template by name.
  static const Template& add(std::string name, std::function<void(GameObject&)> build);
  static const Template* find(std::string_view name);
  static void clear();
};

// Makes an object from the template at a world position and rotation in the active scene (or under
// `parent`). The object is named after the template with " (Clone)" appended.
GameObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation = Quat::identity(),
                        Transform* parent = nullptr);
GameObject& instantiate(const Template& tmpl);
// By registered name; null and an error line when there is no such template.
GameObject* instantiate(std::string_view templateName, Vec3 position, Quat rotation = Quat::identity());

}  // namespace engine
