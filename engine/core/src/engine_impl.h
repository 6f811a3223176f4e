#pragma once
// Private state of the Engine, shared by the core's implementation files.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

struct Engine::Impl {
  std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::string pendingLoad;
  bool loading = false;  // a scene is being unloaded and built: further loads wait

  // Components by the per-frame hooks they override, in the order they were added.
  std::vector<Component*> updateList;
  std::vector<Component*> fixedList;
  std::vector<Component*> lateList;
  std::vector<Component*> pendingStart;
  // The first `waitingStarts` of pendingStart were found unable to start at the activation
  // generation `startsScanned`; while nothing changes, they need not be looked at again.
  size_t waitingStarts = 0;
  uint64_t startsScanned = 0;

  int batchDepth = 0;
  std::vector<Ref<Component>> pendingCreated;

  struct DelayedDestroy {
    double due;
    Ref<GameObject> object;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<Ref<Component>> componentRemovals;
  bool objectsFlagged = false;

  void registerComponent(Component& c);
  void runCreated(Component& c);
  void runPendingStarts();
  void flushCreated();
  // Calls onDisable/onDestroy, ends schedules, tells the systems; the memory goes later.
  void retireComponent(Component& c, Scene* scene);
  // Takes the components off every per-frame list and out of the starts still to run.
  void pruneLists(const std::unordered_set<const Component*>& gone);
  // Retires without running any hook (a last resort when hooks keep making objects).
  void forgetComponent(Component& c);
  void removeComponentsNow();
  void removeFlaggedObjectsOf(Scene& scene);
  void removeObjectsNow();
  // Unloads the active scene and builds the named one (a registered name).
  void loadNow(std::string_view name);
  void unloadScene(Scene& scene);
};

namespace detail {
Engine::Impl& engineImpl();
// Calls onEnable / onDisable as an object's activeInHierarchy changes.
void propagateActive(GameObject& obj, bool nowActive);
// Grows whenever a component may have become able to start: created, enabled, or its object
// switched on or moved under another parent.
inline uint64_t g_activationGeneration = 0;
inline void activationChanged() { ++g_activationGeneration; }
}  // namespace detail

}  // namespace engine
