/*
 * Collects archive writes in Modifies and uploads them in batches, on a timer or on request.
 * TrySync copies Modifies into a QGPArchiveSyncWork, which sends one item after another through
 * Save64KWork and reports to OnSyncWorkSuccess or OnSyncWorkFail; these drop what was sent or set
 * up a retry. One batch runs at a time. Reads lay the pending writes over the server's answers.
 * Initialize has to come first, since requests, writes and uploads are refused while IsRunning is
 * false.
 */
#include "sdk/services/qgp_cloud_archive.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/q_json.h"
#include "sdk/services/qgp_model.h"
#include "sdk/services/sdk_endpoints.h"

namespace QGame {

// ---------------------------------------------------------------- QGPArchiveSyncWork

QGPArchiveSyncWork::QGPArchiveSyncWork(std::vector<QGPArchiveKeyData> items, ISave64KWork* execute,
                                       IQGPArchiveSyncWorkListener* listener)
    : _workId(NewWorkId()), _queue(items), _items(std::move(items)), _execute(execute), _listener(listener) {}

// Joins the wall clock in milliseconds and a random number from 1 to 49999, for example
// "1700000000000_123", so two batches made in the same millisecond are still likely to differ.
std::string QGPArchiveSyncWork::NewWorkId() {
  static std::mt19937 rng{std::random_device{}()};
  std::uniform_int_distribution<int> pick(1, 49999);
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return std::to_string(ms) + "_" + std::to_string(pick(rng));
}

void QGPArchiveSyncWork::Start() {
  next();
}

// Ends the batch without telling the listener; an answer that arrives later sees stopped_ and does
// nothing.
void QGPArchiveSyncWork::Stop() {
  stopped_ = true;
  release();
}

void QGPArchiveSyncWork::release() {
  _execute = nullptr;
  _listener = nullptr;
}

// Sends one item and returns; its success callback calls next() again, so items go out strictly in
// order and a failure ends the batch there.
void QGPArchiveSyncWork::next() {
  if (stopped_ || !_execute) return;
  if (next_ >= _queue.size()) {  // an empty batch is done at once
    // The listener is taken out before it is called, so this batch cannot report twice.
    if (auto* l = std::exchange(_listener, nullptr)) l->OnSyncWorkSuccess(*this);
    release();
    return;
  }
  const QGPArchiveKeyData item = _queue[next_++];
  // Read after next_ was advanced: with three items next_ is 3 once the third is taken, so that
  // one alone is marked as the end.
  const bool isEnd = next_ >= _queue.size();
  // The callbacks hold a weak pointer, so an answer for a batch its owner has dropped is ignored.
  // This needs the work to be owned by a shared_ptr, as NewBatch does.
  std::weak_ptr<QGPArchiveSyncWork> weak = weak_from_this();
  _execute->Save64KWork(
      item.key, item.version, item.content, isEnd, _workId,
      [weak, isEnd] {
        auto self = weak.lock();
        if (!self || self->stopped_ || !self->_listener) return;
        if (isEnd) {
          // Copied first because release() nulls the member. The locked self keeps the work alive
          // while the listener lets go of its own pointer.
          auto* listener = self->_listener;
          self->release();
          listener->OnSyncWorkSuccess(*self);
        } else {
          self->next();
        }
      },
      [weak](const std::string&) {
        auto self = weak.lock();
        if (!self || self->stopped_ || !self->_listener) return;
        auto* listener = self->_listener;
        self->release();
        listener->OnSyncWorkFail(*self);
      });
}

// ---------------------------------------------------------------- QGPCloudArchive

QGPCloudArchive& QGPCloudArchive::CreateInstance() {
  engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
  return go.addComponent<QGPCloudArchive>();
}

std::string QGPCloudArchive::SERVER_URL() {
  return SdkEndpoints::Current().PlatformApiBaseUrl;
}

// Stores the credentials and callbacks and sends nothing itself; setting IsRunning is what lets
// update() start counting and the other calls through.
void QGPCloudArchive::Initialize(int64_t userid, const std::string& userToken, SdkAction onSyncBegin,
                                 SyncEndAction onSyncEnd) {
  _userid = userid;
  _userToken = userToken;
  _onSyncBegin = std::move(onSyncBegin);
  _onSyncEnd = std::move(onSyncEnd);
  IsRunning = true;
}

void QGPCloudArchive::showUnlogin() {
  QGameSdk::Instance().ShowToast(kUnloginToast, false, 1.5f);
}

// Posts data with the user's credentials and reports through callback, which may be empty. On ok
// the text is the raw response body; otherwise it is an error text, or the body when the server
// answered 200 without "ret":"ok".
void QGPCloudArchive::Api(const std::string& route, const nlohmann::ordered_json& data,
                          std::function<void(bool ok, const std::string& text)> callback) {
  if (!IsRunning) {
    if (callback) callback(false, "userUnLogin");
    showUnlogin();
    return;
  }
  // Every route starts with "/", so the path holds "qgp_archive//user/...": the server expects it so.
  const std::string address = SERVER_URL() + "/qgp_archive/" + route;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["user_id"] = _userid;
  body["user_token"] = _userToken;
  body["data"] = data;
  engine::Ref<QGPCloudArchive> self(this);
  QGameSdk::Instance().HttpPost(
      address, QJson::Dump(body),
      [self, callback, route](const HttpPostSuccessResult& r) {
        if (r.StateCode != 200) {
          if (callback) callback(false, "httpStatusError:" + std::to_string(r.StateCode));
          return;
        }
        const auto j = nlohmann::ordered_json::parse(r.Data, nullptr, false);
        const bool readable = !j.is_discarded() && j.is_object();
        // Told once when a route starts answering garbage (and once when it recovers), not per try.
        if (QGPCloudArchive* me = self.get()) {
          // insert(...).second is true just for a route not yet in the set, and erase returns 1
          // just for one that was, which gives one line per change of state.
          if (!readable && me->unreadableRoutes_.insert(route).second) {
            engine::Log::error("[QGPCloudArchive] " + route + ": the answer is not a JSON object");
          } else if (readable && me->unreadableRoutes_.erase(route) > 0) {
            engine::Log::info("[QGPCloudArchive] " + route + ": the answers are readable again");
          }
        }
        if (!callback) return;
        if (!readable) {
          callback(false, r.Data);
          return;
        }
        auto ret = j.find("ret");
        callback(ret != j.end() && ret->is_string() && ret->get<std::string>() == "ok", r.Data);
      },
      [callback](const std::string& error) {
        if (callback) callback(false, "ajaxError " + error);
      },
      HttpHeaders{}, kTimeOutSeconds);
}

// The pointer leads into Modifies and is valid until that vector next grows or has entries erased,
// so use it at once.
QGPArchiveKeyData* QGPCloudArchive::pending(const std::string& key) {
  for (QGPArchiveKeyData& m : Modifies) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

void QGPCloudArchive::GetArchiveKeys(SdkResult<std::vector<ArchiveKeyInfo>> success, SdkFail fail) {
  engine::Ref<QGPCloudArchive> self(this);
  Api("/user/archive/req_allkey", nlohmann::ordered_json::object(),
      [self, success, fail](bool ok, const std::string& text) {
        if (!ok) {
          if (fail) fail(text);
          return;
        }
        // The server writes an empty key set as an object.
        std::string fixed = text;
        // The pattern is nine characters long, and its replacement does not match it, so the loop
        // moves on to the next occurrence and ends.
        for (size_t at = fixed.find("\"keys\":{}"); at != std::string::npos; at = fixed.find("\"keys\":{}", at))
          fixed.replace(at, 9, "\"keys\":[]");
        std::vector<ArchiveKeyInfo> keys;
        try {
          keys = QJson::FromJson<QGPArchiveModel<QGPArchiveReqAllKeyData>>(fixed).data.keys;
        } catch (const std::exception& e) {
          engine::Log::error(std::string("[QGPCloudArchive] req_allkey answer cannot be read: ") + e.what());
          if (fail) fail(text);
          return;
        }
        // Writes not uploaded yet are newer than what the server holds.
        if (QGPCloudArchive* me = self.get()) {
          for (const QGPArchiveKeyData& m : me->Modifies) {
            // With a at version 3 on the server, and a at 4 and b at 1 pending, the caller gets a
            // at 4 and b at 1.
            auto it = std::find_if(keys.begin(), keys.end(), [&](const ArchiveKeyInfo& k) { return k.key == m.key; });
            if (it == keys.end()) {
              keys.push_back({m.key, m.version});
            } else {
              it->version = m.version;
            }
          }
        }
        if (success) success(keys);
      });
}

void QGPCloudArchive::GetArchiveData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success,
                                     SdkFail fail) {
  if (IsRunning) {
    // A pending write is answered from memory without a request, since the server still holds the
    // older value.
    if (const QGPArchiveKeyData* m = pending(key)) {
      if (success) success({m->key, m->version, m->content});
      return;
    }
  }
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  data["key"] = key;
  Api("/user/archive/req_64k", data, [key, success, fail](bool ok, const std::string& text) {
    if (!ok) {
      if (fail) fail(text);
      return;
    }
    QGPArchiveReq64KData d;
    try {
      d = QJson::FromJson<QGPArchiveModel<QGPArchiveReq64KData>>(text).data;
    } catch (const std::exception& e) {
      engine::Log::error(std::string("[QGPCloudArchive] req_64k answer cannot be read: ") + e.what());
      if (fail) fail(text);
      return;
    }
    if (!success) return;
    // A version below 1 is reported as version 0 with empty content, under the key that was asked
    // for rather than the one in the answer.
    if (d.version < 1) {
      success({key, 0, ""});
    } else {
      success({d.key, d.version, d.content});
    }
  });
}

void QGPCloudArchive::SetArchiveData(const std::string& key, int64_t version, const std::string& content) {
  if (!IsRunning) {
    showUnlogin();
    return;
  }
  // A batch already on its way lacks this write, so its id is no longer kept as the current one.
  _cacheWorkId.clear();
  // Modifies holds one entry per key: writing a at version 1 and then at version 2 leaves just
  // version 2 to upload.
  if (QGPArchiveKeyData* m = pending(key)) {
    m->Set(version, content);
  } else {
    Modifies.push_back({key, version, content});
  }
}

void QGPCloudArchive::UploadSyncArchive() {
  TrySync();
}

// Counts unscaled time, so changing the game's time scale, or pausing with it, does not hold back
// the upload.
void QGPCloudArchive::update() {
  if (!IsRunning) return;
  CurrentSyncTime += engine::Time::unscaledDeltaTime();
  if (CurrentSyncTime > AUTO_SYNC_TIME) TrySync();
}

void QGPCloudArchive::TrySync() {
  if (!IsRunning) {
    showUnlogin();
    return;
  }
  // A batch on its way is left to finish: stopping it for a fresh one would never let a long batch
  // on a slow server complete. What was written meanwhile goes out as soon as it ends.
  if (_syncWork) {
    resyncWhenDone_ = true;
  } else if (!Modifies.empty()) {
    NewBatch();
  }
  // The interval starts over even when there was nothing to send, and from here on it is kSyncTime
  // long.
  CurrentSyncTime = 0;
  AUTO_SYNC_TIME = kSyncTime;
}

void QGPCloudArchive::NewBatch() {
  std::vector<QGPArchiveKeyData> items;
  // The batch gets copies, so a write made during the upload changes Modifies alone, and the two
  // can be compared when the batch ends.
  for (const QGPArchiveKeyData& m : Modifies) items.push_back(m.Clone());
  _syncWork = std::make_shared<QGPArchiveSyncWork>(std::move(items), this, this);
  _cacheWorkId = _syncWork->WorkId();
  if (_onSyncBegin) _onSyncBegin();
  auto work = _syncWork;  // Start may finish (and forget) the batch at once
  work->Start();
}

void QGPCloudArchive::Save64KWork(const std::string& key, int64_t version, const std::string& content, bool isEnd,
                                  const std::string& workId, SdkAction success, SdkFail fail) {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  data["key"] = key;
  data["version"] = version;
  data["content"] = content;
  // Items before the last say "do" and the last says "end"; the shared work_id ties them together
  // as one batch.
  data["work"] = isEnd ? "end" : "do";
  data["work_id"] = workId;
  Api("/user/archive/save_64k_work", data, [success, fail](bool ok, const std::string& text) {
    if (ok) {
      if (success) success();
    } else if (fail) {
      fail(text);
    }
  });
}

void QGPCloudArchive::OnSyncWorkSuccess(QGPArchiveSyncWork& work) {
  // Reports from any work other than the current one are ignored.
  if (!_syncWork || _syncWork.get() != &work) return;
  // Only what went out unchanged is done; a write made during the batch stays for the next one.
  for (const QGPArchiveKeyData& sent : work.Items()) std::erase(Modifies, sent);
  if (work.WorkId() == _cacheWorkId) _cacheWorkId.clear();
  // Holds the last owning pointer until return, so the work reference stays valid although
  // _syncWork is already null.
  auto keep = std::exchange(_syncWork, nullptr);
  if (failedSyncs_ > 0) {
    engine::Log::info("[QGPCloudArchive] upload batches succeed again after " + std::to_string(failedSyncs_) +
                      " failed");
    failedSyncs_ = 0;
  }
  if (_onSyncEnd) _onSyncEnd(true);
  // Writes left over go out at once if TrySync was called during the batch; otherwise they wait
  // for the timer.
  if (std::exchange(resyncWhenDone_, false) && !Modifies.empty() && IsRunning) NewBatch();
}

void QGPCloudArchive::OnSyncWorkFail(QGPArchiveSyncWork& work) {
  if (!_syncWork || _syncWork.get() != &work) return;
  ++failedSyncs_;
  if (failedSyncs_ == 1) {
    engine::Log::warning("[QGPCloudArchive] upload batch " + work.WorkId() +
                         " failed; retrying shortly, then less often while batches fail");
  }
  // 3 s after the first failure, twice as long after each further one, up to the cap.
  float wait = kRetrySeconds;
  for (int i = 1; i < failedSyncs_ && wait < kMaxRetrySeconds; ++i) wait *= 2.0f;
  wait = std::min(wait, kMaxRetrySeconds);
  // These two lines place the timer so that wait seconds remain. If AUTO_SYNC_TIME were 60, wait
  // 12 and the timer at 20, it would rise to 57 and then drop to 48. A wait longer than the
  // interval makes the timer negative, which just takes longer to count up.
  CurrentSyncTime = std::max(CurrentSyncTime, AUTO_SYNC_TIME - 3.0f);
  CurrentSyncTime = std::min(CurrentSyncTime, AUTO_SYNC_TIME - wait);
  resyncWhenDone_ = false;  // the retry comes on its own
  auto keep = std::exchange(_syncWork, nullptr);
  if (_onSyncEnd) _onSyncEnd(false);
}

}  // namespace QGame
