#pragma once
// The main-thread dispatcher: the one engine entry other threads may call. Work posted here runs on
// the main thread at the start of the next frame, in the order it was posted.

#include <functional>

namespace engine {

class MainThreadDispatcher {
 public:
  static void post(std::function<void()> work);  // thread-safe
  static void drain();                           // main thread; runs everything posted so far
  static size_t pending();
};

}  // namespace engine
