/*
 * Matches incoming answers to the requests that wait for them, by session number. SessionInvoker
 * takes the number from _cacheSession, which must be set before each Invoke, while SessionItem
 * receives it as an argument and runs a stored callback. Each waiting entry leaves its map before
 * its handler runs, so a second answer finds nothing and is dropped. The maps and counters have no
 * lock, so calls must not overlap.
 */
#include "sdk/services/session_invoker.h"

#include <exception>

#include "engine/core/log.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/secret_redactor.h"

namespace QGame {

int64_t SessionInvoker::_session = 0;
int64_t SessionInvoker::_cacheSession = -1;
int64_t SessionItem::_sessionId = 0;

std::map<int64_t, std::shared_ptr<ISessionCallBackResult>>& SessionInvoker::_sessionCallBackResults() {
  static std::map<int64_t, std::shared_ptr<ISessionCallBackResult>> map;
  return map;
}

void SessionInvoker::Invoke(const std::string& msg) {
  QGameSdk::Log("SessionInvoker:" + SecretRedactor::Body(msg));  // answers may carry tokens
  if (_cacheSession < 0) {
    engine::Log::warning("[SessionInvoker] an answer came without its session number; dropped");
    return;
  }
  // Resetting to -1 makes the number good for one answer, so the next cannot be matched to an old
  // session.
  const int64_t session = std::exchange(_cacheSession, -1);
  auto it = _sessionCallBackResults().find(session);
  if (it == _sessionCallBackResults().end()) {
    engine::Log::warning("[SessionInvoker] no request waits for session " + std::to_string(session) + "; dropped");
    return;
  }
  // Takes ownership before the erase, so the result outlives its map entry through Parser and
  // Execute.
  std::shared_ptr<ISessionCallBackResult> result = std::move(it->second);
  _sessionCallBackResults().erase(it);
  try {
    result->Parser(msg);
  } catch (const std::exception& e) {
    engine::Log::error("[SessionInvoker] the answer for session " + std::to_string(session) +
                       " cannot be read: " + e.what() + "; dropped");
    return;
  }
  result->Execute();
}

std::map<int64_t, SessionItem>& SessionItem::SessionsMap() {
  static std::map<int64_t, SessionItem> map;
  return map;
}

SessionItem::SessionItem(std::string method, nlohmann::ordered_json sendData, Callback callback)
    : state_(std::make_shared<State>()) {
  state_->sessionId = ++_sessionId;
  state_->methodName = std::move(method);
  state_->sendData = std::move(sendData);
  state_->onExecute = std::move(callback);
  // The map holds a copy that shares State with this object, so Dispose on either clears both.
  // Without a callback nothing waits, and the item is not registered.
  if (state_->onExecute) SessionsMap().emplace(state_->sessionId, *this);
}

void SessionItem::Dispose() {
  state_->sendData = nullptr;
  state_->onExecute = nullptr;
}

void SessionItem::Invoke(int64_t session, const std::string& json) {
  auto it = SessionsMap().find(session);
  if (it == SessionsMap().end()) {
    engine::Log::warning("[SessionItem] no request waits for session " + std::to_string(session) + "; dropped");
    return;
  }
  SessionItem item = it->second;
  SessionsMap().erase(it);
  // Must come before Dispose, which clears the callback. It runs last, when the entry is gone, so
  // it may itself open or kill sessions.
  Callback run = std::exchange(item.state_->onExecute, nullptr);
  item.Dispose();
  if (run) run(json);
}

void SessionItem::KillSession(int64_t session) {
  auto it = SessionsMap().find(session);
  if (it == SessionsMap().end()) return;
  it->second.Dispose();
  SessionsMap().erase(it);
}

}  // namespace QGame
