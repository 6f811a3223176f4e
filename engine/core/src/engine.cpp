#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/src/engine_impl.h"
#include "engine/core/time.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;

// By index: a hook may add hooks (a service installing itself on first use), which can reallocate
// the list under a range-for. Each hook runs in place of itself, not on a copy, so state it keeps
// (a frame counter) lasts from one frame to the next: it is moved out for the call, which keeps it
// safe from a reallocation, and moved back unless the slot was given a new hook meanwhile.
void runHooks(std::vector<std::function<void()>>& hooks) {
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (!hooks[i]) continue;
    std::function<void()> f = std::move(hooks[i]);
    hooks[i] = nullptr;
    f();
    if (i < hooks.size() && !hooks[i]) hooks[i] = std::move(f);
  }
}

// Flags the object and everything below it; true when any of them was not flagged yet.
bool flagSubtree(GameObject& obj) {
  bool fresh = !obj.removed();
  obj.setRemoved();
  for (Transform* c : obj.transform().children()) fresh = flagSubtree(c->gameObject()) || fresh;
  return fresh;
}
}  // namespace

namespace detail {
Engine::Impl& engineImpl() { return g_engine->impl(); }

void propagateActive(GameObject& obj, bool nowActive) {
  for (size_t i = 0; i < obj.components().size(); ++i) {
    Component& c = *obj.components()[i];
    Component::EngineState& st = c.engineState();
    if (!st.created || st.removed) continue;
    if (nowActive && c.enabled() && !st.enabledCalled) {
      st.enabledCalled = true;
      c.onEnable();
    } else if (!nowActive && st.enabledCalled) {
      st.enabledCalled = false;
      c.onDisable();
    }
    if (!nowActive && Engine::exists()) Engine::current().routines().stopAll(c);
  }
  if (Scene* s = obj.scene()) {
    for (SceneSystem* sys : s->systems()) sys->activeChanged(obj, nowActive);
  }
  // Children switched off themselves do not change with their parent.
  for (Transform* child : std::vector<Transform*>(obj.transform().children())) {
    GameObject& co = child->gameObject();
    if (co.activeSelf()) propagateActive(co, nowActive);
  }
}
}  // namespace detail

// ---------------------------------------------------------------- Impl

void Engine::Impl::registerComponent(Component& c) {
  const unsigned mask = c.engineState().hookMask;
  if (mask & kHookUpdate) updateList.push_back(&c);
  if (mask & kHookFixedUpdate) fixedList.push_back(&c);
  if (mask & kHookLateUpdate) lateList.push_back(&c);
  pendingStart.push_back(&c);
}

void Engine::Impl::runCreated(Component& c) {
  Component::EngineState& st = c.engineState();
  if (st.created || st.removed) return;
  st.created = true;
  detail::activationChanged();
  c.onCreated();
  if (!st.removed && c.isActiveAndEnabled() && !st.enabledCalled) {
    st.enabledCalled = true;
    c.onEnable();
  }
}

void Engine::Impl::flushCreated() {
  // Created hooks may add components of their own (outside the batch): those run at once.
  std::vector<Ref<Component>> batch;
  batch.swap(pendingCreated);
  for (Ref<Component>& r : batch) {
    if (Component* c = r.get()) runCreated(*c);
  }
}

void Engine::Impl::runPendingStarts() {
  if (pendingStart.empty()) return;
  // Only components that wait for their object or themselves to be switched on: nothing to do
  // unless something was created, enabled or switched on since they were last looked at.
  if (pendingStart.size() == waitingStarts && startsScanned == detail::g_activationGeneration) return;
  startsScanned = detail::g_activationGeneration;
  std::vector<Component*> batch;
  batch.swap(pendingStart);
  std::vector<Component*> later;
  for (size_t i = 0; i < batch.size(); ++i) {
    Component* c = batch[i];
    Component::EngineState& st = c->engineState();
    if (st.removed || st.started) continue;
    if (!st.created || !c->isActiveAndEnabled()) {
      later.push_back(c);  // starts when it is first enabled and active
      continue;
    }
    st.started = true;
    c->start();
  }
  // Components added by start hooks went to pendingStart; keep them after the waiting ones.
  waitingStarts = later.size();
  later.insert(later.end(), pendingStart.begin(), pendingStart.end());
  pendingStart.swap(later);
}

void Engine::Impl::retireComponent(Component& c, Scene* scene) {
  Component::EngineState& st = c.engineState();
  st.removed = true;
  if (st.enabledCalled) {
    st.enabledCalled = false;
    c.onDisable();
  }
  if (st.created) {
    st.created = false;  // marks "destroyed hook done"
    c.onDestroy();
  }
  if (g_engine) {
    g_engine->scheduler().cancelAll(c);
    g_engine->routines().stopAll(c);
  }
  if (scene) {
    for (SceneSystem* s : scene->systems()) s->componentRemoved(c);
  }
}

void Engine::Impl::forgetComponent(Component& c) {
  Component::EngineState& st = c.engineState();
  st.removed = true;
  st.enabledCalled = false;
  st.created = false;
  if (g_engine) {
    g_engine->scheduler().cancelAll(c);
    g_engine->routines().stopAll(c);
  }
}

void Engine::Impl::pruneLists(const std::unordered_set<const Component*>& gone) {
  if (gone.empty()) return;
  auto prune = [&](std::vector<Component*>& list) {
    // Every component in `gone` is retired: the flag spares the lookup for all the others.
    std::erase_if(list, [&](Component* c) { return c->engineState().removed && gone.count(c) != 0; });
  };
  prune(updateList);
  prune(fixedList);
  prune(lateList);
  prune(pendingStart);
  waitingStarts = 0;  // look at them all again
}

void Engine::Impl::removeComponentsNow() {
  std::vector<Ref<Component>> comps;
  comps.swap(componentRemovals);
  for (Ref<Component>& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    GameObject& owner = c->gameObject();
    retireComponent(*c, owner.scene());
    pruneLists({c});
    std::erase_if(owner.mutableComponents(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
}

void Engine::Impl::removeFlaggedObjectsOf(Scene& scene) {
  std::unordered_set<const Component*> gone;
  const auto& objects = scene.objects();
  // By index, up to the objects there were: hooks may make objects (the next round takes those) or
  // move some to the persistent scene.
  const size_t count = objects.size();
  for (size_t k = 0; k < count && k < objects.size(); ++k) {
    GameObject& o = *objects[k];
    if (!o.removed()) continue;
    // Children attached after destroy() was called go with their parent.
    if (flagSubtree(o)) objectsFlagged = true;
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      if (c->engineState().removed) continue;
      retireComponent(*c, &scene);
      gone.insert(c);
    }
  }
  pruneLists(gone);
  if (scene.removeFlaggedObjects()) objectsFlagged = true;
}

void Engine::Impl::removeObjectsNow() {
  // The hooks run here (disable, destroyed, the contact ends a removal reports) may destroy further
  // components and objects: go round until none is left. Only objects whose components have all
  // been retired are deleted, so no list (updates, starts, delayed calls, routines) is left pointing
  // at freed memory; what a runaway chain of hooks still flags after the last round waits for the
  // next frame.
  for (int round = 0; round < 8; ++round) {
    if (componentRemovals.empty() && !objectsFlagged) return;
    removeComponentsNow();
    if (!objectsFlagged) continue;
    objectsFlagged = false;
    for (Scene* scene : {active.get(), persistent.get()}) {
      if (scene) removeFlaggedObjectsOf(*scene);
    }
  }
}

void Engine::Impl::unloadScene(Scene& scene) { scene.destroyAllObjects(); }

// ---------------------------------------------------------------- Engine

Engine::Engine()
    : impl_(std::make_unique<Impl>()),
      scheduler_(std::make_unique<Scheduler>()),
      routines_(std::make_unique<RoutineRunner>()) {
  if (g_engine) Log::error("[core] a second Engine was made; the newest one is current");
  g_engine = this;
  Time::clock().reset();
  impl_->active = std::make_unique<Scene>("Untitled");
  impl_->persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
  // Objects first (their destroyed hooks may still use the scheduler), then the services. The hooks
  // of one scene may make objects in the other (a singleton made again on demand): go round while
  // both scenes can still be looked up, until both are empty.
  for (int round = 0; round < 8; ++round) {
    if (impl_->active) impl_->active->destroyAllObjects();
    if (impl_->persistent) impl_->persistent->destroyAllObjects();
    if ((!impl_->active || impl_->active->objectCount() == 0) &&
        (!impl_->persistent || impl_->persistent->objectCount() == 0))
      break;
  }
  for (auto& [type, service] : services_) service->clear();
  routines_->clear();
  scheduler_->clear();
  // What a runaway chain of hooks still left goes without hooks: there is no current engine now.
  if (g_engine == this) g_engine = nullptr;
  impl_->active.reset();
  impl_->persistent.reset();
}

FrameService* Engine::findService(const std::type_info& type) const {
  for (const auto& [t, s] : services_) {
    if (*t == type) return s.get();
  }
  return nullptr;
}

FrameService& Engine::addService(std::unique_ptr<FrameService> service, const std::type_info& type) {
  services_.emplace_back(&type, std::move(service));
  return *services_.back().second;
}

Engine& Engine::current() { return *g_engine; }
bool Engine::exists() { return g_engine != nullptr; }

void Engine::frame(float unscaledSeconds) {
  inFrame_ = true;
  Time::Clock& clock = Time::clock();
  clock.beginFrame(unscaledSeconds);
  Impl& impl = *impl_;

  // 1. Events and input, then work posted from other threads and per-frame services.
  runHooks(hooks_.input);
  MainThreadDispatcher::drain();
  runHooks(hooks_.perFrame);

  // 2. Physics steps due.
  physicsAccumulator_ += clock.deltaTime;
  const double step = clock.fixedDeltaTime;
  int steps = 0;
  while (physicsAccumulator_ + 1e-9 >= step && steps < maxPhysicsStepsPerFrame) {
    impl.runPendingStarts();
    clock.inFixedStep = true;
    for (size_t i = 0; i < impl.fixedList.size(); ++i) {
      Component* c = impl.fixedList[i];
      if (c->engineState().started && c->isActiveAndEnabled()) c->fixedUpdate();
    }
    for (Scene* scene : {impl.active.get(), impl.persistent.get()}) {
      for (SceneSystem* s : scene->systems()) s->physicsStep(static_cast<float>(step));
    }
    clock.inFixedStep = false;
    physicsAccumulator_ -= step;
    ++steps;
  }
  if (steps == maxPhysicsStepsPerFrame && physicsAccumulator_ > step) physicsAccumulator_ = step * 0.5;

  // 3. Start hooks, then per-frame updates.
  impl.runPendingStarts();
  for (size_t i = 0; i < impl.updateList.size(); ++i) {
    Component* c = impl.updateList[i];
    if (c->engineState().started && c->isActiveAndEnabled()) c->update();
  }

  // 4. Delayed calls, routines, tweens.
  scheduler_->runDue();
  routines_->runDue();
  // By index: advancing a service may ask for another one.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->advance();

  // 5. After-update hooks.
  for (size_t i = 0; i < impl.lateList.size(); ++i) {
    Component* c = impl.lateList[i];
    if (c->engineState().started && c->isActiveAndEnabled()) c->lateUpdate();
  }
  runHooks(hooks_.afterUpdate);

  // 6. Drawing.
  runHooks(hooks_.draw);

  // 7. End of frame.
  endOfFrame();
  inFrame_ = false;
}

void Engine::runFrames(int n, float unscaledSeconds) {
  for (int i = 0; i < n; ++i) frame(unscaledSeconds);
}

void Engine::endOfFrame() {
  Impl& impl = *impl_;
  if (!impl.delayedDestroys.empty()) {
    const double now = Time::time() + 1e-6;
    std::vector<Impl::DelayedDestroy> keep;
    std::vector<Ref<GameObject>> due;
    for (auto& d : impl.delayedDestroys) {
      if (d.due <= now) {
        due.push_back(d.object);
      } else {
        keep.push_back(d);
      }
    }
    impl.delayedDestroys.swap(keep);
    for (auto& r : due) {
      if (GameObject* o = r.get()) destroy(*o);
    }
  }
  impl.removeObjectsNow();
  if (!impl.pendingLoad.empty() && !impl.loading) {
    const std::string name = std::move(impl.pendingLoad);
    impl.pendingLoad.clear();
    impl.loadNow(name);
  }
}

void Engine::applicationPause(bool paused) {
  for (GameObject* o : allObjects()) {
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      if (c.engineState().created && !c.engineState().removed) c.onApplicationPause(paused);
    }
  }
}

// ---------------------------------------------------------------- CreationBatch

CreationBatch::CreationBatch() {
  if (g_engine) ++g_engine->impl().batchDepth;
}

CreationBatch::~CreationBatch() {
  if (!g_engine) return;
  Engine::Impl& impl = g_engine->impl();
  if (--impl.batchDepth == 0) impl.flushCreated();
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::registerScene(std::string name, Builder builder) {
  Engine::current().impl().sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) {
  const auto& b = Engine::current().impl().sceneBuilders;
  return b.find(name) != b.end();
}

void SceneManager::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    Log::error("[core] no scene named \"" + std::string(name) + "\"");
    return;
  }
  Engine::current().impl().pendingLoad = std::string(name);
}

void SceneManager::loadSceneNow(std::string_view name) {
  Engine& engine = Engine::current();
  Engine::Impl& impl = engine.impl();
  if (!hasScene(name)) {
    Log::error("[core] no scene named \"" + std::string(name) + "\"");
    return;
  }
  if (engine.inFrame() || impl.loading) {
    // Game code in a frame stage (a hook, a report, a routine) or in a load must not pull the scene
    // away under the code that is running: the load waits for the end of the frame.
    Log::warning("[core] scene \"" + std::string(name) + "\" asked to load at once from inside a frame or a load; " +
                 "it loads at the end of the frame");
    impl.pendingLoad = std::string(name);
    return;
  }
  impl.loadNow(name);
}

void Engine::Impl::loadNow(std::string_view name) {
  auto it = sceneBuilders.find(name);
  if (it == sceneBuilders.end()) return;
  loading = true;
  removeObjectsNow();
  // Unload while the old scene is still the active one: destroyed hooks may look it up.
  active->destroyAllObjects();
  active = std::make_unique<Scene>(std::string(name));
  SceneManager::Builder builder = it->second;  // a copy: the builder may register scenes
  {
    CreationBatch batch;
    builder(*active);
  }
  loading = false;
}

Scene& SceneManager::activeScene() { return *Engine::current().impl().active; }
Scene& SceneManager::persistentScene() { return *Engine::current().impl().persistent; }
std::string SceneManager::pendingLoad() { return Engine::current().impl().pendingLoad; }

// ---------------------------------------------------------------- global functions

void destroy(GameObject* obj, float delay) {
  if (obj) destroy(*obj, delay);
}

void destroy(GameObject& obj, float delay) {
  if (!g_engine || obj.removed()) return;
  Engine::Impl& impl = g_engine->impl();
  if (delay > 0) {
    impl.delayedDestroys.push_back({Time::time() + delay, Ref<GameObject>(&obj)});
    return;
  }
  flagSubtree(obj);
  impl.objectsFlagged = true;
}

void destroy(Component& component) {
  Component::EngineState& st = component.engineState();
  if (!g_engine || st.removed || st.destroying) return;
  st.destroying = true;
  g_engine->impl().componentRemovals.emplace_back(&component);
}

void dontDestroyOnLoad(GameObject& obj) {
  if (!g_engine) return;
  Transform* root = obj.transform().root();
  GameObject& r = root->gameObject();
  Scene& persistent = SceneManager::persistentScene();
  if (r.scene() == &persistent) return;
  Scene* from = r.scene();
  // Move the whole subtree, keeping creation order.
  std::vector<GameObject*> subtree;
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(&t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  for (GameObject* o : subtree) {
    o->setPersistentFlag(true);
    if (auto owned = from->releaseObject(*o)) persistent.adoptObject(std::move(owned));
  }
}

std::vector<GameObject*> allObjects() {
  std::vector<GameObject*> out;
  if (!g_engine) return out;
  Engine::Impl& impl = g_engine->impl();
  for (Scene* s : {impl.active.get(), impl.persistent.get()}) {
    if (!s) continue;
    for (auto& o : s->objects()) {
      if (!o->removed()) out.push_back(o.get());
    }
  }
  return out;
}

GameObject* findObjectByName(std::string_view name) {
  for (GameObject* o : allObjects()) {
    if (o->name() == name && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

GameObject* findWithTag(std::string_view tag) {
  for (GameObject* o : allObjects()) {
    if (o->tag() == tag && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<GameObject*> findAllWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* o : allObjects()) {
    if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
  }
  return out;
}

}  // namespace engine
