/*
 * Keeps an object's active state, components and messages in step with the scene hierarchy and the
 * engine. Each object caches whether it and its ancestors are active; a change refreshes the cache
 * down the subtree before the enable and disable hooks run. Attached components are registered
 * with the engine when one exists, and messages go to the components that offer the named
 * operation.
 */
#include "engine/core/game_object.h"

#include <cassert>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/src/engine_impl.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Children are separate objects of the scene; unlink so no dangling parent pointers stay behind.
  transform_.setParent(nullptr, false);
  // Walks a copy, because unlinking a child may change the list of children.
  for (Transform* c : std::vector<Transform*>(transform_.children())) c->setParent(nullptr, false);
}

void GameObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

bool GameObject::activeInHierarchy() const {
#ifndef NDEBUG
  // Debug builds recompute the answer by walking up to the root and assert that the cached flag
  // agrees.
  bool walked = true;
  for (const Transform* t = &transform_; t && walked; t = t->parent()) walked = t->gameObject().activeSelf_;
  assert(walked == activeInHierarchy_);
#endif
  return activeInHierarchy_;
}

// An object's own flag is set before its children are visited, because each child reads its
// parent's cached flag.
void GameObject::refreshActiveInHierarchy() {
  detail::activationChanged();
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  refreshActiveInHierarchy();
  const bool nowActive = activeInHierarchy();
  // Under an inactive parent the effective state stays false, so switching activeSelf_ runs no
  // hooks.
  if (wasActive != nowActive) detail::propagateActive(*this, nowActive);
}

GameObject& GameObject::createChild(std::string name) {
  GameObject& child = scene_->createObject(std::move(name));
  child.transform().setParent(&transform_, false);
  return child;
}

void GameObject::attachComponent(std::unique_ptr<Component> c, unsigned hookMask) {
  Component& ref = *c;
  ref.attach(this);
  ref.engineState().hookMask = hookMask;
  components_.push_back(std::move(c));
  if (Engine::exists()) {
    Engine::Impl& impl = detail::engineImpl();
    impl.registerComponent(ref);
    // Inside a batch the created step is queued instead of run at once; registration happens
    // immediately either way.
    if (impl.batchDepth > 0) {
      impl.pendingCreated.emplace_back(&ref);
    } else {
      impl.runCreated(ref);
    }
  }
}

bool GameObject::isRemoved(const Component& c) { return c.engineState().removed; }

bool GameObject::trySendMessage(std::string_view name, const OpArg& arg) const {
  bool any = false;
  // Copy: a receiver may add components.
  std::vector<Component*> targets;
  for (const auto& c : components_) {
    if (!c->engineState().removed && c->offers(name)) targets.push_back(c.get());
  }
  for (Component* c : targets) {
    // Checked again because an earlier receiver may have removed this component since the list was
    // built.
    if (c->engineState().removed) continue;
    any = true;
    c->callOperation(name, arg);
  }
  return any;
}

void GameObject::sendMessage(std::string_view name, const OpArg& arg) const {
  if (!trySendMessage(name, arg)) {
    Log::error("[core] SendMessage " + std::string(name) + " has no receiver on \"" + name_ + "\"");
  }
}

}  // namespace engine
