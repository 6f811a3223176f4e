#pragma once
// The engine context: scenes, the frame, and the global functions game code uses to make, find and
// destroy objects. One Engine exists at a time; tests make a fresh one per test.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"

namespace engine {

class Scheduler;
class RoutineRunner;

// A per-engine service of a layer above core that the frame advances (tweens, in engine/tween).
// Core knows only this interface, so the layers above depend on core and never the other way.
class FrameService {
 public:
  virtual ~FrameService() = default;
  // Stage 4, after the delayed calls and the routines.
  virtual void advance() {}
  // Teardown, once every object is gone: drop what is left.
  virtual void clear() {}
};

// Stage hooks for the layers above core (input, interface, drawing) without core knowing them.
// Each list runs in the order its entries were added.
struct FrameHooks {
  std::vector<std::function<void()>> input;        // stage 1: input devices, then interface events
  std::vector<std::function<void()>> perFrame;     // stage 1, after input and posted work (HTTP polling)
  std::vector<std::function<void()>> afterUpdate;  // after stage 5, before drawing (interface layout)
  std::vector<std::function<void()>> draw;         // stage 6
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static void registerScene(std::string name, Builder builder);
  static bool hasScene(std::string_view name);
  // Loads at the end of the current frame: every object not flagged to survive is removed.
  static void loadScene(std::string_view name);
  // Loads now (start-up and tests). Asked from inside a frame or a load, it warns and loads at the
  // end of the frame instead, as pulling the scene away under running code would free it.
  static void loadSceneNow(std::string_view name);
  static Scene& activeScene();
  // The scene that holds objects that survive scene loads.
  static Scene& persistentScene();
  static std::string pendingLoad();
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  // One frame of `unscaledSeconds` real time, in the documented stage order.
  void frame(float unscaledSeconds = 1.0f / 60.0f);
  void runFrames(int n, float unscaledSeconds = 1.0f / 60.0f);

  FrameHooks& hooks() { return hooks_; }
  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }
  // The engine's service of type T (derived from FrameService), made on first use. Services advance
  // in the order they were first asked for.
  template <class T>
  T& service() {
    if (FrameService* s = findService(typeid(T))) return static_cast<T&>(*s);
    return static_cast<T&>(addService(std::make_unique<T>(), typeid(T)));
  }
  // Sent to every component of every loaded scene (focus lost / minimised, and back).
  void applicationPause(bool paused);
  // Removes flagged objects and runs a pending scene load now (normally the end of each frame).
  void endOfFrame();

  // Most physics steps one frame may run; the rest of the owed time is dropped.
  int maxPhysicsStepsPerFrame = 5;
  bool inFrame() const { return inFrame_; }

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<RoutineRunner> routines_;
  FrameService* findService(const std::type_info& type) const;
  FrameService& addService(std::unique_ptr<FrameService> service, const std::type_info& type);
  std::vector<std::pair<const std::type_info*, std::unique_ptr<FrameService>>> services_;
  FrameHooks hooks_;
  bool inFrame_ = false;
  double physicsAccumulator_ = 0;
};

// --- global object functions ---
// Removes the object (and its children) at the end of this frame, or after `delay` game seconds.
void destroy(GameObject* obj, float delay = 0);
void destroy(GameObject& obj, float delay = 0);
// Removes one component at the end of this frame.
void destroy(Component& component);
// The object (a root or its root) survives scene loads from now on.
void dontDestroyOnLoad(GameObject& obj);

GameObject* findObjectByName(std::string_view name);  // active objects only, like a scene search
GameObject* findWithTag(std::string_view tag);
std::vector<GameObject*> findAllWithTag(std::string_view tag);
std::vector<GameObject*> allObjects();  // every live object of the loaded scenes, creation order

template <class T>
T* findObjectOfType(bool includeInactive = false) {
  for (GameObject* o : allObjects()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* t = o->getComponent<T>()) {
      if (includeInactive || t->enabled()) return t;
    }
  }
  return nullptr;
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* o : allObjects()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (T* t : o->getComponents<T>()) out.push_back(t);
  }
  return out;
}

// Creation batches: created hooks of components added inside a batch run when the outermost batch
// ends, in the order the components were added. Scene builders and templates run inside one.
class CreationBatch {
 public:
  CreationBatch();
  ~CreationBatch();
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};

}  // namespace engine
