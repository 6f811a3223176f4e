#pragma once
// An event with add and remove. Add returns a token to remove the handler with. Adding and removing
// swap in a new list under a lock, and a raise runs over the list it started with, so handlers may
// add or remove handlers (theirs included) while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace QGame {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Add(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    const Token token = ++lastToken_;
    next->emplace_back(token, std::move(handler));
    list_ = std::move(next);
    return token;
  }
  void Remove(Token token) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!list_) return;
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [token](const auto& e) { return e.first == token; });
    list_ = next->empty() ? nullptr : std::move(next);
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    list_.reset();
  }
  bool HasSubscribers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return list_ && !list_->empty();
  }
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      snapshot = list_;
    }
    if (!snapshot) return;
    for (const auto& [token, handler] : *snapshot) {
      if (handler) handler(args...);
    }
  }

 private:
  using List = std::vector<std::pair<Token, Handler>>;
  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_;
  Token lastToken_ = 0;
};

}  // namespace QGame
