#include "engine/core/scheduler.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

bool Scheduler::schedule(Component& c, std::string_view name, float delay, float repeatRate) {
  Operation::Fn fn = c.operations()->find(name);
  if (!fn) {
    Log::error("[core] cannot invoke \"" + std::string(name) + "\": " + typeid(c).name() + " on \"" + c.name() +
               "\" offers no such operation");
    return false;
  }
  if (c.engineState().removed) return false;
  if (!std::isfinite(delay) || !std::isfinite(repeatRate)) {
    // A NaN due time would break the queue's order and hold back every other call.
    Log::error("[core] cannot invoke \"" + std::string(name) + "\" on \"" + c.name() + "\": delay " +
               std::to_string(delay) + ", rate " + std::to_string(repeatRate));
    return false;
  }
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.owner = &c;
  s.fn = fn;
  s.name.assign(name);
  s.due = Time::time() + std::max(delay, 0.0f);
  s.rate = repeatRate;
  s.active = true;
  ++s.generation;
  c.engineState().invokeSlots.push_back(slot);
  queue_.push({s.due, seq_++, slot, s.generation});
  ++live_;
  return true;
}

void Scheduler::release(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.active) return;
  if (s.owner) std::erase(s.owner->engineState().invokeSlots, slot);
  s.active = false;
  s.owner = nullptr;
  s.fn = nullptr;
  ++s.generation;  // queue items for this slot are now stale
  free_.push_back(slot);
  --live_;
}

void Scheduler::cancel(Component& c, std::string_view name) {
  std::vector<uint32_t> mine = c.engineState().invokeSlots;
  for (uint32_t slot : mine) {
    if (slots_[slot].name == name) release(slot);
  }
}

void Scheduler::cancelAll(Component& c) {
  std::vector<uint32_t> mine = c.engineState().invokeSlots;
  for (uint32_t slot : mine) release(slot);
}

bool Scheduler::isScheduled(const Component& c, std::string_view name) const {
  for (uint32_t slot : c.engineState().invokeSlots) {
    if (slots_[slot].active && slots_[slot].name == name) return true;
  }
  return false;
}

void Scheduler::runDue() {
  // Float frame times add up a hair short (5 x 0.02f < 0.1f): allow a microsecond so a call falls due
  // in the frame a person would expect.
  const double now = Time::time() + 1e-6;
  // A repeating call fires at most once per frame; its next turn is queued after this pass. Calls
  // scheduled by the calls of this pass wait for the next frame, even when due at once: an operation
  // that invokes itself with no delay must not keep the frame from ending.
  const uint64_t firstNew = seq_;
  std::vector<QueueItem> again;
  while (!queue_.empty() && queue_.top().due <= now) {
    QueueItem item = queue_.top();
    queue_.pop();
    Slot& s = slots_[item.slot];
    if (!s.active || s.generation != item.generation) continue;
    if (item.seq >= firstNew) {
      again.push_back(item);
      continue;
    }
    Component* owner = s.owner;
    Operation::Fn fn = s.fn;
    const std::string name = s.name;
    if (s.rate > 0) {
      s.due += s.rate;
      again.push_back({s.due, seq_++, item.slot, s.generation});
    } else {
      release(item.slot);
    }
    // Calls on disabled components still run, as delayed calls belong to the component, not its
    // enabled state. Destroyed (also earlier in this frame, or its object): never.
    if (owner && !owner->isGoing()) fn(*owner, OpArg{}, name);
  }
  for (const QueueItem& q : again) {
    const Slot& s = slots_[q.slot];
    if (s.active && s.generation == q.generation) queue_.push(q);
  }
}

void Scheduler::clear() {
  for (uint32_t i = 0; i < slots_.size(); ++i) release(i);
  slots_.clear();
  free_.clear();
  queue_ = {};
  live_ = 0;
}

}  // namespace engine
