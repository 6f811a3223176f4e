/*
 * Keeps a process-wide table of named builders and makes objects from them. Each instantiate
 * creates an empty object in a scene, stamps it with the template's name and lets the builder fill
 * it, all inside one CreationBatch.
 */
#include "engine/core/templates.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {
std::map<std::string, Template, std::less<>>& registry() {
  static std::map<std::string, Template, std::less<>> r;
  return r;
}
}  // namespace

const Template& Templates::add(std::string name, std::function<void(GameObject&)> build) {
  // Adding a known name replaces its builder in the same map node, so references and pointers
  // handed out earlier stay valid and see the new builder. They end only with clear().
  Template& t = registry()[name];
  t.name = std::move(name);
  t.build = std::move(build);
  return t;
}

const Template* Templates::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void Templates::clear() { registry().clear(); }

// With a parent the object goes into the parent's scene, which must exist; otherwise into the
// active scene.
GameObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  CreationBatch batch;  // created hooks run after the builder has set every value
  Scene& scene = parent ? *parent->gameObject().scene() : SceneManager::activeScene();
  GameObject& obj = scene.createObject(tmpl.name + " (Clone)");
  obj.setTemplateName(tmpl.name);
  if (parent) obj.transform().setParent(parent, false);
  if (tmpl.build) {
    tmpl.build(obj);
  } else {
    Log::error("[core] template \"" + tmpl.name + "\" has no builder");
  }
  // Placed after the builder, so a builder's own local offsets of the root do not matter.
  obj.transform().setPosition(position);
  obj.transform().setRotation(rotation);
  return obj;
}

// Sets no position or rotation, so whatever the builder gave the root stays.
GameObject& instantiate(const Template& tmpl) {
  CreationBatch batch;
  GameObject& obj = SceneManager::activeScene().createObject(tmpl.name + " (Clone)");
  obj.setTemplateName(tmpl.name);
  if (tmpl.build) tmpl.build(obj);
  return obj;
}

GameObject* instantiate(std::string_view templateName, Vec3 position, Quat rotation) {
  const Template* t = Templates::find(templateName);
  if (!t) {
    Log::error("[core] no template named \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  return &instantiate(*t, position, rotation);
}

}  // namespace engine
