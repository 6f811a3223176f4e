/*
 * Drives coroutines that belong to components. Awaiting a WaitAwaiter stores the wait in the
 * coroutine's promise; start runs a routine to its first wait, and each runDue pass polls the
 * stored waits and resumes what has fallen due. The runner owns the coroutine frames while the
 * owner component lists their ids, so both are updated when a routine ends or is stopped. An entry
 * with an empty handle is dead and waits to be swept.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// The exception ends here after logging, so it does not travel out of resume() and cut a runDue
// pass short for other routines.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("[core] routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("[core] routine ended by an exception");
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  switch (kind) {
    case Routine::WaitKind::GameTime: p.until = Time::time() + seconds; break;
    case Routine::WaitKind::RealTime: p.until = Time::realtimeSinceStartup() + seconds; break;
    case Routine::WaitKind::Frame: p.frame = Time::frameCount(); break;
    case Routine::WaitKind::Until: p.condition = condition; break;
    case Routine::WaitKind::None: break;
  }
}

WaitAwaiter waitSeconds(double seconds) { return {Routine::WaitKind::GameTime, seconds, {}}; }
WaitAwaiter waitRealSeconds(double seconds) { return {Routine::WaitKind::RealTime, seconds, {}}; }
WaitAwaiter nextFrame() { return {Routine::WaitKind::Frame, 0, {}}; }
WaitAwaiter waitUntil(std::function<bool()> condition) { return {Routine::WaitKind::Until, 0, std::move(condition)}; }

RoutineRunner::~RoutineRunner() { clear(); }

// Returns 0 only for an empty routine; one that finishes in its first stretch still gets an id,
// which by then matches nothing.
RoutineId RoutineRunner::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  const RoutineId id = nextId_++;
  // Registered before it runs, so that what its first stretch does (stop its routines, deactivate
  // its object) reaches it as well.
  owner.engineState().routines.push_back(id);
  (running_ ? started_ : entries_).push_back(Entry{id, &owner, h});
  // Runs to its first wait right now.
  if (resumeGuarded(h, h)) {
    h.destroy();
    // Found again by id: the first stretch may have started or stopped others.
    for (auto* list : {&entries_, &started_}) {
      for (Entry& e : *list) {
        if (e.id == id) e.handle = {};
      }
    }
    std::erase(owner.engineState().routines, id);
    if (!running_) std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  }
  return id;
}

// True means the entry is finished, false that it must be polled again. The wait is read from the
// innermost unfinished child, where the chain is suspended, but completion is judged on the top
// routine.
bool RoutineRunner::advance(Entry& e) {
  if (!e.handle || e.handle.done()) return true;
  Routine::Handle h = e.handle;
  while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
  auto& p = h.promise();
  bool due = false;
  switch (p.wait) {
    // The microsecond absorbs float rounding: five frames of 0.02f sum to about 0.099999998, which
    // would otherwise miss a 0.1 s wait begun at 0 by a whole frame.
    case Routine::WaitKind::GameTime: due = Time::time() + 1e-6 >= p.until; break;
    case Routine::WaitKind::RealTime: due = Time::realtimeSinceStartup() + 1e-6 >= p.until; break;
    // Strictly greater, so a wait set in frame 7 is due from frame 8 on.
    case Routine::WaitKind::Frame: due = Time::frameCount() > p.frame; break;
    case Routine::WaitKind::Until: due = !p.condition || p.condition(); break;
    case Routine::WaitKind::None: due = true; break;
  }
  if (!due) return false;
  // Cleared before resuming, because the resumed code may store its next wait in this same
  // promise.
  p.wait = Routine::WaitKind::None;
  p.condition = nullptr;
  return resumeGuarded(e.handle, h);
}

bool RoutineRunner::resumeGuarded(Routine::Handle top, Routine::Handle which) {
  resuming_.push_back({top, false});
  which.resume();
  // Nested resumes push and pop in pairs, so back() is this call's own record again.
  const bool stopped = resuming_.back().stopped;
  resuming_.pop_back();
  return stopped || top.done();
}

bool RoutineRunner::step(Entry& e) { return advance(e); }

void RoutineRunner::runDue() {
  // While this is set, start appends to started_ and stop leaves emptied entries in place, so
  // entries_ neither reallocates nor shifts under the loop.
  running_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.handle) continue;
    Component* owner = e.owner;
    if (owner->isGoing()) {
      // the owner goes away at the end of the frame, which stops it: nothing to resume here
      continue;
    }
    if (step(entries_[i])) {
      Entry& done = entries_[i];
      if (done.handle) {
        done.handle.destroy();
        done.handle = {};
        std::erase(owner->engineState().routines, done.id);
      }
    }
  }
  running_ = false;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  // Routines begun during the pass join here and are first polled in the next one; those already
  // finished come along empty and are skipped, then swept.
  entries_.insert(entries_.end(), started_.begin(), started_.end());
  started_.clear();
}

void RoutineRunner::stop(RoutineId id) {
  Routine::Handle doomed;
  for (auto* list : {&entries_, &started_}) {
    for (Entry& e : *list) {
      if (e.id == id && e.handle) {
        std::erase(e.owner->engineState().routines, id);
        // Running (it may have started the routine that stops it): destroyed by whoever resumed it,
        // once it has suspended.
        auto running = std::find_if(resuming_.begin(), resuming_.end(),
                                    [&](const Resuming& r) { return r.handle == e.handle; });
        if (running != resuming_.end()) {
          running->stopped = true;
          continue;
        }
        doomed = std::exchange(e.handle, {});
      }
    }
  }
  if (!running_) std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  // Last: the destructors of the routine's locals may run game code that starts or stops routines.
  if (doomed) doomed.destroy();
}

void RoutineRunner::stopAll(Component& owner) {
  // Copied because stop erases from the owner's list.
  std::vector<RoutineId> ids = owner.engineState().routines;
  for (RoutineId id : ids) stop(id);
}

size_t RoutineRunner::count() const {
  size_t n = 0;
  for (auto* list : {&entries_, &started_}) {
    for (const Entry& e : *list) n += e.handle ? 1 : 0;
  }
  return n;
}

void RoutineRunner::clear() {
  for (auto* list : {&entries_, &started_}) {
    for (Entry& e : *list) {
      if (e.handle) e.handle.destroy();
      e.handle = {};
    }
    list->clear();
  }
}

}  // namespace engine
