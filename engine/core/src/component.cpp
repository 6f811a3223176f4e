/*
 * Connects a component to its object and to the current engine. Identity queries go to the owner,
 * named calls go through the class's operation table, and delayed calls and routines are handed to
 * the engine's scheduler and routine runner. Without an engine, those requests are dropped
 * quietly.
 */
#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/src/engine_impl.h"

namespace engine {

// The root of every table chain: its null base ends the lookup in find(). Being a local static, it
// is built on first use, so derived tables can point to it whatever the initialisation order.
const OperationTable& Component::operationTableStatic() {
  static const OperationTable table(nullptr, {});
  return table;
}

// Runs no hooks, as a virtual call from here would no longer reach the derived class;
// retireComponent calls onDisable and onDestroy before deletion.
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view tag) const { return owner_->compareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !state_.removed && owner_ && owner_->activeInHierarchy();
}

// True from the moment destroy() is called, before the hooks have run. isActiveAndEnabled()
// ignores the destroying flag, so a component queued on its own can still be updated until it is
// retired.
bool Component::isGoing() const {
  return state_.removed || state_.destroying || (owner_ && owner_->removed());
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Comes before the early return so that runPendingStarts looks again at components waiting to
  // start, including those not yet created.
  detail::activationChanged();
  if (!state_.created || state_.removed) return;
  // enabledCalled pairs the hooks: onDisable runs only after an onEnable. It changes before the
  // hook runs, so a nested setEnabled sees the new state. On an inactive object only the flag is
  // kept, and propagateActive calls onEnable later.
  if (enabled && owner_->activeInHierarchy() && !state_.enabledCalled) {
    state_.enabledCalled = true;
    onEnable();
  } else if (!enabled && state_.enabledCalled) {
    state_.enabledCalled = false;
    onDisable();
  }
}

bool Component::offers(std::string_view name) const { return operations()->find(name) != nullptr; }

// True means the operation was found, not that it ran: an argument that cannot be converted is
// logged by the thunk and still yields true.
bool Component::callOperation(std::string_view name, const OpArg& arg) {
  Operation::Fn fn = operations()->find(name);
  if (!fn) {
    Log::error("[core] " + std::string(typeid(*this).name()) + " on \"" + owner_->name() + "\" has no operation \"" +
               std::string(name) + "\"");
    return false;
  }
  fn(*this, arg, name);
  return true;
}

void Component::sendMessage(std::string_view name, const OpArg& arg) const { owner_->sendMessage(name, arg); }

void Component::invoke(std::string_view name, float delay) {
  if (Engine::exists()) Engine::current().scheduler().schedule(*this, name, delay, 0);
}

void Component::invokeRepeating(std::string_view name, float delay, float rate) {
  // Rate 0 is what invoke() passes for a single call. NaN gets past this test and is left to
  // schedule(), which refuses times that are not finite.
  if (rate <= 0) {
    Log::error("[core] invokeRepeating \"" + std::string(name) + "\" needs a positive rate");
    return;
  }
  if (Engine::exists()) Engine::current().scheduler().schedule(*this, name, delay, rate);
}

void Component::cancelInvoke() {
  if (Engine::exists()) Engine::current().scheduler().cancelAll(*this);
}

void Component::cancelInvoke(std::string_view name) {
  if (Engine::exists()) Engine::current().scheduler().cancel(*this, name);
}

bool Component::isInvoking() const { return !state_.invokeSlots.empty(); }

bool Component::isInvoking(std::string_view name) const {
  return Engine::exists() && Engine::current().scheduler().isScheduled(*this, name);
}

// Returns 0 when refused, which is no valid id since numbering starts at 1. The routine's frame is
// then destroyed without its body having run, because routines begin suspended.
RoutineId Component::startRoutine(Routine routine) {
  if (!Engine::exists() || isGoing()) return 0;
  return Engine::current().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  if (Engine::exists()) Engine::current().routines().stop(id);
}

void Component::stopAllRoutines() {
  if (Engine::exists()) Engine::current().routines().stopAll(*this);
}

namespace detail {

void startRoutineFromOperation(Component& c, Routine&& r) { c.startRoutine(std::move(r)); }

// "nothing" appears only for parameters that are not arithmetic, since convertArg turns an empty
// argument into zero or false for those.
void logBadOperationArgument(std::string_view op, const OpArg& given, const char* expected) {
  Log::error("[core] operation \"" + std::string(op) + "\" expects " + expected + ", given " +
             (given.has_value() ? given.type().name() : "nothing"));
}

}  // namespace detail
}  // namespace engine
