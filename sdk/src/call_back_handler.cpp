/*
 * Keeps pending one-shot handlers in a process-wide map and delivers each answer by id.
 * Constructing a handler draws its id, Register gives the map a share in it, and Run finds it and
 * passes the data to Execute, which unregisters it before OnExecute runs. The result handlers then
 * read the answer as ResultData and choose a callback from it.
 */
#include "sdk/call_back_handler.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "sdk/call_back_result_handlers.h"

namespace QGame {
namespace {

// Function-local static, so the map exists by the time of its first use, even from another static
// initialiser.
std::map<int64_t, std::shared_ptr<CallBackHandler>>& handlers() {  // _handlers
  static std::map<int64_t, std::shared_ptr<CallBackHandler>> map;
  return map;
}
int64_t g_callBackId = 0;  // _callBackId: the last id handed out

}  // namespace

CallBackHandler::CallBackHandler() : id_(++g_callBackId) {}

void CallBackHandler::Register(std::shared_ptr<CallBackHandler> handler) {
  // The id must be read before the move below leaves `handler` empty. A null handler is not
  // allowed.
  const int64_t id = handler->GetCallBackID();
  handlers()[id] = std::move(handler);
}

// The entry goes first, so a callback that asks IsRegistered about this id gets false, and a
// second Run for it finds nothing.
void CallBackHandler::Execute(const std::any& data) {
  std::shared_ptr<CallBackHandler> keepAlive;
  if (auto it = handlers().find(id_); it != handlers().end()) {
    keepAlive = std::move(it->second);  // the map's reference may be the last one
    handlers().erase(it);
  }
  OnExecute(data);
}

void CallBackHandler::Run(int64_t callbackId, const std::any& data) {
  auto it = handlers().find(callbackId);
  if (it == handlers().end()) return;
  std::shared_ptr<CallBackHandler> handler = it->second;
  try {
    handler->Execute(data);
  } catch (const CallBackTypeError&) {
    engine::Log::error("[CallBackHandler] the answer for id " + std::to_string(callbackId) +
                       " is of the wrong record type; dropped");
  }
}

bool CallBackHandler::IsRegistered(int64_t callbackId) { return handlers().count(callbackId) != 0; }
size_t CallBackHandler::PendingCount() { return handlers().size(); }

// ---------------------------------------------------------------- result handlers

void GetCloudArchiveDataHandler::OnExecute(const std::any& data) {
  // Read before the members are emptied, so a wrong record type throws with both callbacks
  // untouched.
  const ResultData& r = AnswerAs<ResultData>(data);
  // Emptying both members first means another Execute on this object calls nothing.
  auto success = std::exchange(success_, nullptr);
  auto fail = std::exchange(fail_, nullptr);
  if (r.IsSuccess) {
    if (success) success(CloudArchiveGetDateResult{r.Key, r.Version, r.Content});
  } else if (fail) {
    fail(r.Ret);
  }
}

void GetCloudArchiveKeysHandler::OnExecute(const std::any& data) {
  const ResultData& r = AnswerAs<ResultData>(data);
  auto success = std::exchange(onSuccess_, nullptr);
  auto fail = std::exchange(onFail_, nullptr);
  if (r.IsSuccess) {
    if (success) success(CloudArchiveGetKeysResult{r.Keys});
  } else if (fail) {
    fail(r.Ret);
  }
}

void GetCacheSizeResultHandler::OnExecute(const std::any& data) {
  const ResultData& r = AnswerAs<ResultData>(data);
  if (auto complete = std::exchange(complete_, nullptr)) complete(r.Size);
}

void PreDownloadAudioFilesResultHandler::OnExecute(const std::any& data) {
  const ResultData& r = AnswerAs<ResultData>(data);
  auto success = std::exchange(success_, nullptr);
  auto fail = std::exchange(fail_, nullptr);
  if (r.IsSuccess) {
    if (success) success();
  } else if (fail) {
    fail(r.Error);
  }
}

}  // namespace QGame
