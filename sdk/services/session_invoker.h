#pragma once
// How a platform bridge answers asynchronous requests.
//
// SessionInvoker (typed): Bind<T>(execute) registers a pending answer under a fresh session number,
// which the requester sends to the platform side. The bridge answers in two calls:
// ReceiveSession(session), then Invoke(json); the JSON is read as T and handed to `execute` once.
// An Invoke without a ReceiveSession before it, for a session nobody waits for, or with text that is
// not a T is logged and dropped.
//
// SessionItem (untyped): an item takes the next session id; an item with a callback waits in
// SessionsMap until SessionItem::Invoke(session, json) answers it or KillSession drops it.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "sdk/services/q_json.h"

namespace QGame {

class IParser {
 public:
  virtual ~IParser() = default;
  virtual void Parser(const std::string& msg) = 0;
};
class IExecute {
 public:
  virtual ~IExecute() = default;
  virtual void Execute() = 0;
};
class ISessionCallBackResult : public IParser, public IExecute {
 public:
  virtual int64_t Session() const = 0;
};

template <class T>
class SessionCallBackResult : public ISessionCallBackResult {
 public:
  SessionCallBackResult(int64_t session, std::function<void(const T&)> onExecute)
      : session_(session), _onExecute(std::move(onExecute)) {}
  int64_t Session() const override { return session_; }
  // Throws on text that is not a T.
  void Parser(const std::string& msg) override { Rsp = QJson::FromJson<T>(msg); }
  void Execute() override {
    if (auto run = std::exchange(_onExecute, nullptr)) run(Rsp);
  }
  T Rsp{};

 private:
  int64_t session_;
  std::function<void(const T&)> _onExecute;
};

class SessionInvoker {
 public:
  template <class T>
  static std::shared_ptr<ISessionCallBackResult> Bind(std::function<void(const T&)> execute) {
    auto result = std::make_shared<SessionCallBackResult<T>>(++_session, std::move(execute));
    _sessionCallBackResults()[result->Session()] = result;
    return result;
  }
  static void ReceiveSession(int64_t session) { _cacheSession = session; }
  static void Invoke(const std::string& msg);
  static bool IsPending(int64_t session) { return _sessionCallBackResults().count(session) != 0; }
  static size_t PendingCount() { return _sessionCallBackResults().size(); }

 private:
  static std::map<int64_t, std::shared_ptr<ISessionCallBackResult>>& _sessionCallBackResults();
  static int64_t _session;
  static int64_t _cacheSession;
};

class SessionItem {
 public:
  using Callback = std::function<void(const std::string&)>;
  // Copies share one request: disposing any of them disposes it.
  SessionItem(std::string method, nlohmann::ordered_json sendData, Callback callback);

  int64_t SessionId() const { return state_->sessionId; }
  int64_t GetSession() const { return state_->sessionId; }
  const std::string& MethodName() const { return state_->methodName; }
  const nlohmann::ordered_json& SendData() const { return state_->sendData; }
  // Drops the data and the callback.
  void Dispose();

  // Answers a registered item once (its callback gets `json`) and forgets it; unknown sessions are
  // logged and dropped.
  static void Invoke(int64_t session, const std::string& json);
  // Forgets an item without answering it.
  static void KillSession(int64_t session);
  static bool IsRegistered(int64_t session) { return SessionsMap().count(session) != 0; }
  static std::map<int64_t, SessionItem>& SessionsMap();

 private:
  struct State {
    int64_t sessionId = 0;
    std::string methodName;
    nlohmann::ordered_json sendData;  // _sendData
    Callback onExecute;               // _onExecute
  };
  std::shared_ptr<State> state_;
  static int64_t _sessionId;
};

}  // namespace QGame
