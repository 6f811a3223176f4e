#pragma once
// Routines: C++20 coroutines started on a component.
//
//   engine::Routine PlayerController::Die() {
//     co_await engine::waitSeconds(0.5f);     // game time: stops while the time scale is 0
//     co_await engine::waitRealSeconds(1);    // real time
//     co_await engine::nextFrame();
//     co_await SubRoutine();                  // runs another routine to its end
//   }
//   startRoutine(Die());
//
// A routine ends when it returns, when stopped, or when its component or object goes away.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Component;
using RoutineId = uint64_t;

class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, Frame, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;        // a routine this one awaits
    std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one
    bool done = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().done = true;
        if (auto c = h.promise().continuation) return c;  // resume the parent at once
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a sub-routine; the parent resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      parent.promise().child = child;
      child.promise().continuation = parent;
      return child;  // start the child now
    }
    void await_resume() noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  Routine::WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Game seconds (scaled; frozen at time scale 0).
WaitAwaiter waitSeconds(double seconds);
// Real seconds (ignores the time scale).
WaitAwaiter waitRealSeconds(double seconds);
// Resumes in the next frame's routine stage.
WaitAwaiter nextFrame();
// Resumes in the first routine stage in which the condition holds.
WaitAwaiter waitUntil(std::function<bool()> condition);

// Keeps the routines of all components and resumes those that are due, in start order.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(Component& owner);
  void runDue();
  size_t count() const;
  void clear();

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
  };
  // Resumes the routine if its innermost awaited wait is over; true when it has ended.
  bool step(Entry& e);
  bool advance(Entry& e);
  // Resumes a routine; a stop of a routine that is running (this one, or one further down the stack
  // that started it) is carried out once it has suspended, as a coroutine frame must not be
  // destroyed while it runs. True when the routine is finished.
  bool resumeGuarded(Routine::Handle top, Routine::Handle which);
  struct Resuming {
    Routine::Handle handle;
    bool stopped;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> started_;  // started while runDue runs; joined afterwards
  bool running_ = false;
  std::vector<Resuming> resuming_;  // innermost last
  uint64_t nextId_ = 1;
};

}  // namespace engine
