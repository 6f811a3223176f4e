#pragma once
// A behaviour attached to one GameObject. Every hook is optional; the engine calls them in the frame
// order written in docs/architecture.md.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Routine;

using RoutineId = uint64_t;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not yet removed.
  bool isActiveAndEnabled() const;
  // Destroyed, or on a destroyed object: it goes at the end of the frame (or has gone). Its delayed
  // calls and routines no longer run.
  bool isGoing() const;

  template <class T>
  T* getComponent() const;

  // --- hooks ---
  // Called once when the component exists with its template values set and all its companions from
  // the template in place (find them here with getComponent).
  virtual void onCreated() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Once, before the first physics step or per-frame update this component receives.
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider2D& /*other*/) {}
  virtual void onTriggerStay(Collider2D& /*other*/) {}
  virtual void onTriggerExit(Collider2D& /*other*/) {}
  virtual void onCollisionEnter(const Collision2D& /*collision*/) {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // --- operations by name ---
  static const OperationTable& operationTableStatic();
  virtual const OperationTable* operations() const { return &operationTableStatic(); }

  // Calls the named operation on this component now. False (and an error line) when it offers none.
  bool callOperation(std::string_view name, const OpArg& arg = {});
  bool offers(std::string_view name) const;
  // To every component of this object that offers the name.
  void sendMessage(std::string_view name, const OpArg& arg = {}) const;

  // Delayed and repeating calls in game time. An unknown name is an error line; nothing is scheduled.
  void invoke(std::string_view name, float delay);
  void invokeRepeating(std::string_view name, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view name);
  bool isInvoking() const;
  bool isInvoking(std::string_view name) const;

  // --- routines ---
  // Runs the routine up to its first wait now; it then resumes in the frame's routine stage.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // --- engine bookkeeping ---
  struct EngineState {
    bool created = false;
    bool started = false;
    bool enabledCalled = false;  // onEnable ran without a matching onDisable
    bool removed = false;        // retired: its disable and destroyed hooks have run
    bool destroying = false;     // destroy() was called on it: it goes at the end of the frame
    unsigned hookMask = 0;
    std::vector<uint32_t> invokeSlots;
    std::vector<RoutineId> routines;
  };
  EngineState& engineState() { return state_; }
  const EngineState& engineState() const { return state_; }
  void attach(GameObject* owner) { owner_ = owner; }

 private:
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  EngineState state_;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
}  // namespace engine
