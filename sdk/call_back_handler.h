#pragma once
// Asynchronous answers from a platform bridge, matched by a numeric id. A requester makes a result
// handler with CallBackHandler::Create (which gives it a fresh id and registers it), sends
// GetCallBackID() with its request, and the bridge later calls CallBackHandler::Run(id, answer). The
// handler unregisters itself and interprets the answer once; answers for unknown ids are dropped.
// Main thread only, like every other part of the SDK.

#include <any>
#include <cstdint>
#include <map>
#include <memory>

namespace QGame {

class ICallBackHandler {
 public:
  virtual ~ICallBackHandler() = default;
  virtual void Execute(const std::any& msg) = 0;
};

class IGetCallBackID {
 public:
  virtual ~IGetCallBackID() = default;
  virtual int64_t GetCallBackID() const = 0;
};

class CallBackHandler : public ICallBackHandler, public IGetCallBackID {
 public:
  // Makes a handler with the next id (the first one gets 1) and registers it until its answer comes.
  template <class H, class... Args>
  static std::shared_ptr<H> Create(Args&&... args) {
    auto handler = std::make_shared<H>(std::forward<Args>(args)...);
    Register(handler);
    return handler;
  }

  int64_t GetCallBackID() const override { return id_; }
  // Unregisters this handler, then interprets the answer.
  void Execute(const std::any& data) override;

  // The single entry for answers. An answer of another record type than the handler expects is a
  // programming error: it is logged as such and answers nobody.
  static void Run(int64_t callbackId, const std::any& data);
  static bool IsRegistered(int64_t callbackId);
  static size_t PendingCount();

 protected:
  CallBackHandler();
  virtual void OnExecute(const std::any& data) = 0;

 private:
  static void Register(std::shared_ptr<CallBackHandler> handler);
  const int64_t id_;
};

// Raised by a result handler given an answer record of the wrong type.
class CallBackTypeError : public std::bad_any_cast {
 public:
  const char* what() const noexcept override { return "answer of the wrong record type"; }
};

template <class T>
const T& AnswerAs(const std::any& data) {
  const T* typed = std::any_cast<T>(&data);
  if (!typed) throw CallBackTypeError();
  return *typed;
}

}  // namespace QGame
