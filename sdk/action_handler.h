#pragma once
// ActionHandler: a holder for one callback. Invoke(clear = true) makes it one-shot: whoever comes
// second finds it empty. ActionHandler<T> passes a value.

#include <functional>
#include <utility>

namespace QGame {

template <class T = void>
class ActionHandler {
 public:
  ActionHandler() = default;
  explicit ActionHandler(std::function<void(const T&)> complete) : Complete(std::move(complete)) {}

  std::function<void(const T&)> Complete;

  void Clear() { Complete = nullptr; }
  void Invoke(const T& t, bool clear) {
    // Taken out first, so a callback that re-arms the holder is not undone by the clear.
    auto complete = clear ? std::exchange(Complete, nullptr) : Complete;
    if (complete) complete(t);
  }
};

template <>
class ActionHandler<void> {
 public:
  ActionHandler() = default;
  explicit ActionHandler(std::function<void()> complete) : Complete(std::move(complete)) {}

  std::function<void()> Complete;

  void Clear() { Complete = nullptr; }
  void Invoke(bool clear) {
    auto complete = clear ? std::exchange(Complete, nullptr) : Complete;
    if (complete) complete();
  }
};

}  // namespace QGame
