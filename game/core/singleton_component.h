#pragma once
// Base of scene components of which one copy is wanted (GameSetting, the toast manager).
//
// Instance() finds the live copy in the loaded scenes, or makes one on a new object named after the
// class (with an error line, since a scene that needs one should carry it). A second copy removes
// itself as soon as it is created.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace game {

namespace detail {
// The plain class name of T ("GameSetting", not "game::GameSetting" or a mangled name), taken from
// the compiler's own spelling of this function's signature.
template <class T>
std::string_view plainTypeName() {
  std::string_view s = __PRETTY_FUNCTION__;
  const auto eq = s.find("T = ");
  if (eq == std::string_view::npos) return s;
  s.remove_prefix(eq + 4);
  s = s.substr(0, s.find_first_of(";]"));
  // Drop template arguments, then namespaces.
  if (const auto lt = s.find('<'); lt != std::string_view::npos) s = s.substr(0, lt);
  if (const auto colon = s.rfind("::"); colon != std::string_view::npos) s.remove_prefix(colon + 2);
  return s;
}
}  // namespace detail

template <class T>
class SingletonComponent : public engine::Component {
 public:
  static T& Instance() {
    if (!alive()) {
      instance_ = engine::findObjectOfType<T>(/*includeInactive=*/true);
      if (!alive()) {
        const std::string name(detail::plainTypeName<T>());
        engine::Log::error(name + "is nothing");
        engine::GameObject& obj = engine::SceneManager::activeScene().createObject(name);
        T& made = obj.addComponent<T>();
        // The created hook of `made` may already have stored it (outside a creation batch).
        if (!alive()) instance_ = &made;
      }
    }
    return *instance_.get();
  }

  // True when this component is the instance; otherwise it destroys itself.
  bool CheckInstance() {
    if (&Instance() == static_cast<T*>(this)) return true;
    engine::destroy(*this);
    return false;
  }

  // Subclasses with a created hook of their own begin it with `if (!CheckInstance()) return;`.
  void onCreated() override { CheckInstance(); }

 private:
  static bool alive() {
    T* t = instance_.get();
    return t && !t->engineState().removed && !t->gameObject().removed();
  }
  inline static engine::Ref<T> instance_;
};

}  // namespace game
