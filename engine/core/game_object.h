#pragma once
// A scene object: name, tag, physics layer, active flag, a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;

enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

template <class T>
constexpr unsigned hookMaskOf() {
  unsigned mask = 0;
  // A class that does not override a hook names the base's member; only overriders are scheduled.
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
  return mask;
}

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer, 0..31.
  int layer() const { return layer_; }
  void setLayer(int layer);
  // The template this object was made from ("" for objects built by hand).
  const std::string& templateName() const { return templateName_; }
  void setTemplateName(std::string name) { templateName_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Brings the cached hierarchy state of this object and everything under it up to date (called
  // whenever an object is switched on or off or moves to another parent).
  void refreshActiveInHierarchy();
  // Deactivating stops updates, physics and contacts of this object and its children.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // A new child object under this one (local position zero).
  GameObject& createChild(std::string name);

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attachComponent(std::move(c), hookMaskOf<T>());
    return ref;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isRemoved(*c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isRemoved(*c)) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first. Inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().getComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // To every component of this object that offers the name; an error line when none does.
  void sendMessage(std::string_view name, const OpArg& arg = {}) const;
  // Like sendMessage, without the error line when nobody offers the name.
  bool trySendMessage(std::string_view name, const OpArg& arg = {}) const;

  // --- engine bookkeeping ---
  bool removed() const { return removed_; }  // destroyed: goes at the end of the frame
  bool persistent() const { return persistent_; }
  void setRemoved() { removed_ = true; }
  void setScene(Scene* scene) { scene_ = scene; }
  void setPersistentFlag(bool p) { persistent_ = p; }
  void attachComponent(std::unique_ptr<Component> c, unsigned hookMask);
  std::vector<std::unique_ptr<Component>>& mutableComponents() { return components_; }

 private:
  static bool isRemoved(const Component& c);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject().collectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string templateName_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and all its parents
  bool removed_ = false;
  bool persistent_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/component.h"
