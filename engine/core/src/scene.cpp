#include "engine/core/scene.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/src/engine_impl.h"

namespace engine {

namespace {
// An object may be deleted only once every component of it has been retired: a hook may have added
// one to it, or flagged it, after its turn came, and the frame's lists still point at those.
bool allRetired(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->engineState().removed) return false;
  }
  return true;
}
}  // namespace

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

bool Scene::removeFlaggedObjects() {
  std::vector<GameObject*> going;
  bool kept = false;
  for (auto& o : objects_) {
    if (!o->removed()) continue;
    if (allRetired(*o)) {
      going.push_back(o.get());
    } else {
      kept = true;
    }
  }
  if (going.empty()) return kept;
  for (GameObject* o : going) {
    for (SceneSystem* s : systemOrder_) s->objectRemoved(*o);
  }
  // Children before parents is not needed: ~GameObject unlinks both ways.
  const std::unordered_set<const GameObject*> doomed(going.begin(), going.end());
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return o->removed() && doomed.count(o.get()) != 0; });
  return kept;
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
    std::unordered_set<const GameObject*> doomed;
    for (GameObject* o : batch) {
      if (!Engine::exists() || allRetired(*o)) doomed.insert(o);
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) != 0; });
  }
  if (!objects_.empty() && Engine::exists()) {
    // The hooks kept making objects: the rest go without hooks, but off every list first.
    Log::error("[core] scene \"" + name_ + "\": destroyed hooks kept making objects; " +
               std::to_string(objects_.size()) + " removed without their hooks");
    Engine::Impl& impl = detail::engineImpl();
    std::unordered_set<const Component*> gone;
    for (auto& o : objects_) {
      o->setRemoved();
      for (auto& c : o->components()) {
        impl.forgetComponent(*c);
        gone.insert(c.get());
      }
    }
    impl.pruneLists(gone);
  }
  objects_.clear();
}

}  // namespace engine
