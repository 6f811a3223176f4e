#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/src/engine_impl.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  destroyAllObjects();
  // Systems go last and in reverse order of creation: nothing refers to them any more.
  while (!systemOrder_.empty()) {
    SceneSystem* s = systemOrder_.back();
    systemOrder_.pop_back();
    for (auto it = systems_.begin(); it != systems_.end(); ++it) {
      if (it->second.get() == s) {
        systems_.erase(it);
        break;
      }
    }
  }
}

GameObject& Scene::createObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  return *objects_.back();
}

void Scene::adoptObject(std::unique_ptr<GameObject> obj) {
  obj->setScene(this);
  objects_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::releaseObject(GameObject& obj) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->get() == &obj) {
      std::unique_ptr<GameObject> out = std::move(*it);
      objects_.erase(it);
      return out;
    }
  }
  return nullptr;
}

void Scene::removeFlaggedObjects() {
  std::vector<GameObject*> flagged;
  for (auto& o : objects_) {
    if (o->removed()) flagged.push_back(o.get());
  }
  if (flagged.empty()) return;
  for (GameObject* o : flagged) {
    for (SceneSystem* s : systemOrder_) s->objectRemoved(*o);
  }
  // Children before parents is not needed: ~GameObject unlinks both ways.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removed(); });
}

void Scene::destroyAllObjects() {
  // A component's destroyed hook may make new objects in this scene: go round until none is left.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    std::vector<GameObject*> batch;
    for (auto& o : objects_) batch.push_back(o.get());
    for (GameObject* o : batch) o->setRemoved();
    if (Engine::exists()) {
      Engine::Impl& impl = detail::engineImpl();
      std::unordered_set<const Component*> gone;
      for (GameObject* o : batch) {
        for (size_t i = 0; i < o->components().size(); ++i) {
          Component* c = o->components()[i].get();
          impl.retireComponent(*c, this);
          gone.insert(c);
        }
      }
      for (GameObject* o : batch) {
        for (SceneSystem* s : systemOrder_) s->objectRemoved(*o);
      }
      impl.pruneLists(gone);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removed(); });
  }
  objects_.clear();
}

}  // namespace engine
