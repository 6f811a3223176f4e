#pragma once
// A scene: the objects of one loaded level or menu, and the per-scene systems (physics world,
// renderer lists) that plug into the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene;

// A per-scene service plugged into the frame (physics, drawing lists). Made on first use of
// Scene::system<T>(); destroyed with its scene, after all the scene's objects are gone.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Stage 2: once per physics step, after the components' physics-step hooks.
  virtual void physicsStep(float /*dt*/) {}
  // Stage 7, before an object's memory goes: it is already marked removed.
  virtual void objectRemoved(GameObject& /*object*/) {}
  // A component is about to be deleted (also when only the component is destroyed).
  virtual void componentRemoved(Component& /*component*/) {}
  // An object's activeInHierarchy changed (it and its descendants are reported one by one).
  virtual void activeChanged(GameObject& /*object*/, bool /*active*/) {}
};

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  // A new active root object. Inside a scene builder or template its components' created hooks wait
  // until the builder returns; elsewhere they run as each component is added.
  GameObject& createObject(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  template <class S>
  S& system() {
    auto it = systems_.find(typeid(S));
    if (it == systems_.end()) {
      auto s = std::make_unique<S>(*this);
      S& ref = *s;
      systems_.emplace(typeid(S), std::move(s));
      systemOrder_.push_back(&ref);
      return ref;
    }
    return static_cast<S&>(*it->second);
  }
  template <class S>
  S* findSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

  // --- engine bookkeeping ---
  void adoptObject(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> releaseObject(GameObject& obj);
  // Deletes every flagged object whose components have all been retired; calls the systems first.
  // True when a flagged object had to stay (a component of it still to retire).
  bool removeFlaggedObjects();
  void destroyAllObjects();

 private:
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
};

}  // namespace engine
