#pragma once
// Delayed and repeating calls by operation name, in game time. Components use it through
// Component::invoke / invokeRepeating / cancelInvoke / isInvoking.

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/operations.h"

namespace engine {

class Component;

class Scheduler {
 public:
  // False when the component offers no such operation or a time is not finite (an error line is
  // written).
  bool schedule(Component& c, std::string_view name, float delay, float repeatRate);
  void cancel(Component& c, std::string_view name);
  void cancelAll(Component& c);
  bool isScheduled(const Component& c, std::string_view name) const;
  // Runs every call due at the current game time, earliest first; equal times in schedule order.
  // Calls scheduled by these calls wait for the next pass, however soon they are due.
  void runDue();
  size_t pendingCount() const { return live_; }
  void clear();

 private:
  struct Slot {
    Component* owner = nullptr;
    Operation::Fn fn = nullptr;
    std::string name;
    double due = 0;
    float rate = 0;
    uint64_t generation = 0;
    bool active = false;
  };
  struct QueueItem {
    double due;
    uint64_t seq;
    uint32_t slot;
    uint64_t generation;
    bool operator>(const QueueItem& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  void release(uint32_t slot);
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::priority_queue<QueueItem, std::vector<QueueItem>, std::greater<QueueItem>> queue_;
  uint64_t seq_ = 0;
  size_t live_ = 0;
};

}  // namespace engine
