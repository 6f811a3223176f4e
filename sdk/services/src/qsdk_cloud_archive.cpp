/*
 * Keeps the game archive in local preferences and reconciles it with one cloud document.
 * Initialize loads the cache and the list of keys not yet uploaded; unless the cache is recent
 * enough, the first queued request fetches the cloud document while requests wait in a queue.
 * SetData changes the local copy and marks its key in changed_. UploadSync obtains the cloud
 * document, merges the two key by key and posts the result, and a routine repeats this while
 * changes remain, waiting longer after repeated failures. changed_ is stored as well, so unsent
 * work survives a restart.
 */
#include "sdk/services/qsdk_cloud_archive.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/q_json.h"
#include "sdk/services/sdk_endpoints.h"
#include "sdk/services/secret_redactor.h"

namespace QGame {

namespace {
const char* kTag = "[QSDKCloudArchive] ";
void log(const std::string& text) {
  QGameSdk::Log(kTag + text);
}
}  // namespace

QSDKCloudArchive& QSDKCloudArchive::CreateInstance(bool neverDestroy) {
  engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
  if (neverDestroy) engine::dontDestroyOnLoad(go);
  return go.addComponent<QSDKCloudArchive>();
}

std::string QSDKCloudArchive::HOST_URL() {
  return SdkEndpoints::Current().MiniGameSdkBaseUrl;
}

// Counts from the first call of this function, not from process start. The steady clock ignores
// changes to the system time, so archive stamps cannot jump with it.
double QSDKCloudArchive::SecondsRunning() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Double precision throughout: at today's epoch a float holds milliseconds only in steps of about
// two minutes, which would decide which side of a reconciliation wins.
int64_t QSDKCloudArchive::DateNowTimeStampMillisecond() const {
  return static_cast<int64_t>(std::floor((_offsetTime + SecondsRunning()) * 1000.0));
}

namespace {
// Waits first, then ticks, without end. The delay is read again each round, so a changed
// AutoUploadDelay takes effect after the current wait. tick is taken by value so that it lives in
// the coroutine frame; a reference to the caller's temporary would dangle after the first
// suspension.
engine::Routine autoUpload(QSDKCloudArchive* self, std::function<void()> tick) {
  for (;;) {
    co_await engine::waitSeconds(self->AutoUploadDelay);
    tick();
  }
}

// What a fetch of the cloud document brought: the document (empty when the server has none), or the
// error text of a failure. Logs the fetch's lines.
struct Fetched {
  bool ok = false;
  CloudArchiveData cloud;
  std::string err;
};

Fetched readFetch(const HttpGetSuccessResult& r) {
  HttpGetSuccessResult shown = r;  // the body may carry secrets of its own
  shown.Data = SecretRedactor::Body(r.Data);
  log("拉取云存档 响应成功 res:" + SecretRedactor::Body(QJson::ToJson(shown)));
  Fetched f;
  if (r.StatusCode != 200) {
    log("获取云存档失败 StatusCode=" + std::to_string(r.StatusCode) + " ");
    f.err = "获取云存档失败 StatusCode=" + std::to_string(r.StatusCode) + " ";
    return f;
  }
  // The archive is JSON text inside the JSON answer, so it is parsed in a second step. A failure
  // in either step must not pass for an empty document: sendUpload would then merge with nothing
  // and post over what the server holds.
  try {
    const auto rsp = QJson::FromJson<GetGameArchiveRsp>(r.Data);
    if (!rsp.succeed) {
      log("拉取云存档 失败 succeed=False");
      f.err = "拉取云存档 失败 succeed=False";
      return f;
    }
    // No archive on the server is a successful fetch of nothing.
    if (rsp.data.hasArchive && !rsp.data.archive.empty()) f.cloud = QJson::FromJson<CloudArchiveData>(rsp.data.archive);
  } catch (const std::exception& e) {
    log(std::string("拉取云存档 解析数据失败！") + e.what());
    f.err = "云存档解析数据失败";
    return f;
  }
  f.ok = true;
  return f;
}
}  // namespace

void QSDKCloudArchive::Initialize(const std::string& userId, int64_t timeStamp, int64_t serviceArchiveVersion,
                                  ApiGetDelegate apiGet, ApiPostDelegate apiPost, SdkAction syncBegin,
                                  SyncEndDelegate syncEnd) {
  _userId = userId;
  _apiGetDelegate = std::move(apiGet);
  _apiPostDelegate = std::move(apiPost);
  _syncBeginDelegate = std::move(syncBegin);
  _syncEndDelegate = std::move(syncEnd);
  // Turns the given milliseconds into an offset against SecondsRunning. Given 1700000000000 at 5
  // s, the offset is 1699999995; ten seconds later, (offset + 15) * 1000 is 1700000010000.
  _offsetTime = static_cast<double>(timeStamp) * 0.001 - SecondsRunning();

  auto& prefs = engine::Preferences::instance();
  const std::string cached = prefs.getString(PlayerPrefKey());
  ArchiveData = CloudArchiveData{};
  if (!cached.empty()) {
    try {
      ArchiveData = QJson::FromJson<CloudArchiveData>(cached);
      log("解析存档到 CloudArchiveData 成功");
    } catch (const std::exception& e) {
      log(std::string("解析存档到 CloudArchiveData 失败，创建新档  error：") + e.what());
      // The unreadable cache is kept aside, not overwritten by the next write.
      prefs.setString(PlayerPrefKey() + kCorruptSuffix, cached);
      engine::Log::error(std::string(kTag) + "the cached archive cannot be read; kept under " + PlayerPrefKey() +
                         kCorruptSuffix);
      ArchiveData = CloudArchiveData{};
    }
  }
  // Has to follow the loading of ArchiveData, because an unreadable key list falls back to marking
  // the items found there.
  loadChangedKeys();
  _modifyFlag = !changed_.empty();
  // A local copy at least as new as the given version needs no fetch: local 2000 against 2000 or
  // 1500 counts as compared. Against 2500 this step leaves the status alone, and a first queued
  // request then starts the comparison.
  if (ArchiveData.WriteTime >= serviceArchiveVersion) {
    log("跳过存档比对 本地版本：" + std::to_string(ArchiveData.WriteTime) +
        " > 服务器版本:" + std::to_string(serviceArchiveVersion) + "...");
    _comparisonStatus = ComparisonStatus::Success;
    cloudFetched_ = true;
  }
  // Initialize may run again, and a second routine would double the automatic checks.
  if (!routineStarted_) {
    routineStarted_ = true;
    startRoutine(autoUpload(this, [this] {
      // Skips the round until the comparison has ended, when nothing changed, or while an upload
      // is still out.
      if (_comparisonStatus != ComparisonStatus::Success || !_modifyFlag || uploadsInFlight_ > 0) return;
      if (failedUploads_ > 0 && engine::Time::time() < retryAt_) return;  // backing off
      // Cleared before the upload starts, so that a SetData during it, or a failure in
      // uploadEnded, can set the flag again.
      _modifyFlag = false;
      UploadSync();
    }));
  }
  // Progress of an earlier run that never reached the cloud goes up once the fetch reconciled.
  if (_modifyFlag) {
    log("上次运行的修改尚未上传 keys not yet uploaded: " + std::to_string(changed_.size()));
    _modifyFlag = false;
    UploadSync();
  }
}

// Runs task once the comparison has ended. If it already has, the task runs before queue returns;
// if none has begun, this starts it; if one is under way, the task waits for comparisonDone.
void QSDKCloudArchive::queue(ArchiveComparisonCompleteTaskDelegate task) {
  _comparisonCompleteTaskQueue.push_back(std::move(task));
  switch (_comparisonStatus) {
    case ComparisonStatus::Success:
      runTasks(true, "");
      break;
    case ComparisonStatus::None:
      StartComparison();
      break;
    case ComparisonStatus::InComparison:
      break;
  }
}

// The queue is swapped out first, so a task that queues another does not alter the deque being
// walked.
void QSDKCloudArchive::runTasks(bool success, const std::string& err) {
  std::deque<ArchiveComparisonCompleteTaskDelegate> tasks;
  tasks.swap(_comparisonCompleteTaskQueue);
  for (auto& task : tasks) task(success, err);
}

void QSDKCloudArchive::StartComparison() {
  _comparisonStatus = ComparisonStatus::InComparison;
  log("拉取云存档...");
  if (!_apiGetDelegate) {
    comparisonDone(false, "获取云存档失败 no api");
    return;
  }
  engine::Ref<QSDKCloudArchive> self(this);
  _apiGetDelegate(
      API_URL_GET_GAME_ARCHIVE(),
      [self](const HttpGetSuccessResult& r) {
        QSDKCloudArchive* me = self.get();
        if (!me) return;
        Fetched f = readFetch(r);
        if (!f.ok) return me->comparisonDone(false, f.err);
        // A newer cloud document replaces the local one except for keys in changed_. With a
        // changed here, and a and b in the cloud, the result has the local a and the cloud's b.
        if (me->ArchiveData.WriteTime < f.cloud.WriteTime) {
          log("本地版本 " + std::to_string(me->ArchiveData.WriteTime) +
              " < 云端版本:" + std::to_string(f.cloud.WriteTime) + "，采用云端版本");
          // Keys changed here and not uploaded yet stay this device's.
          CloudArchiveData adopted = f.cloud;
          for (const auto& [key, count] : me->changed_) {
            if (const ArchiveDataItem* mine = me->ArchiveData.Find(key))
              adopted.SetItem(mine->key, mine->version, mine->content);
          }
          me->ArchiveData = std::move(adopted);
          me->WriteArchiveDataCache();
        }
        // Set before comparisonDone, since an upload waiting in the queue runs inside it and takes
        // this document instead of fetching again.
        me->freshCloud_ = std::move(f.cloud);
        me->comparisonDone(true, "");
      },
      [self](const std::string& error) {
        if (QSDKCloudArchive* me = self.get()) me->comparisonDone(false, "获取云存档失败 " + error + " ");
      });
}

// The status becomes Success even after a failed fetch, so queued reads and writes go ahead on
// local data. A failed comparison is not repeated; uploads fetch the cloud document themselves.
void QSDKCloudArchive::comparisonDone(bool fetched, const std::string& err) {
  _comparisonStatus = ComparisonStatus::Success;
  if (fetched) cloudFetched_ = true;
  if (!fetched) engine::Log::warning(std::string(kTag) + "cloud archive not fetched, uploads wait: " + err);
  runTasks(fetched, err);
  freshCloud_.reset();  // later uploads fetch again
}

void QSDKCloudArchive::GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail /*fail*/) {
  log("GetKeys...");
  // Reads are served from local data whatever the fetch said.
  queue([this, success](bool, const std::string&) {
    log("GetKeys 成功！");
    CloudArchiveGetKeysResult r;
    for (const ArchiveDataItem& item : ArchiveData.Items) r.KeyVersion.push_back({item.key, item.version});
    if (success) success(r);
  });
}

void QSDKCloudArchive::GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail /*fail*/) {
  queue([this, key, success](bool, const std::string&) {
    const ArchiveDataItem* item = ArchiveData.Find(key);
    if (!success) return;
    if (item) {
      success({item->key, item->version, item->content});
    } else {
      // A key that is not held is still a success, reported as version -1 with empty content; fail
      // is not called.
      success({key, -1, ""});
    }
  });
}

void QSDKCloudArchive::SetData(const std::string& key, int64_t version, const std::string& content) {
  log("SetData key:" + key + " version:" + std::to_string(version) + " content:" + content + "...");
  // Queued so that the write lands after the comparison; made earlier, it could be lost when a
  // newer cloud document is adopted.
  queue([this, key, version, content](bool, const std::string&) {
    log("SetData 成功");
    ArchiveData.SetItem(key, version, content);
    // Marked before the value is cached: a stop between the two uploads the old value again at worst.
    markChanged(key);
    WriteArchiveDataCache();
    _modifyFlag = true;
  });
}

void QSDKCloudArchive::UploadSync() {
  if (_syncBeginDelegate) _syncBeginDelegate();
  log("UploadSync...");
  // Counted before queue, which may run the task at once and reach uploadEnded, where the count
  // goes down again.
  ++uploadsInFlight_;
  queue([this](bool, const std::string&) { fetchAndUpload(); });
}

// Never an upload over a cloud document this device has not seen: fetch first (or take the fetch the
// reconciliation just made), merge, then send.
void QSDKCloudArchive::fetchAndUpload() {
  auto failed = [this](const std::string& err) {
    log("UploadSync 失败！比对云存档数据失败 err:" + err);
    uploadEnded(false, err);
  };
  // The document is moved out and so serves a single upload; another one queued behind it fetches
  // its own copy.
  if (freshCloud_) {
    CloudArchiveData cloud = std::move(*freshCloud_);
    freshCloud_.reset();
    log("UploadSync 成功!");
    sendUpload(cloud);
    return;
  }
  if (!_apiGetDelegate) return failed("获取云存档失败 no api");
  log("拉取云存档...");
  engine::Ref<QSDKCloudArchive> self(this);
  _apiGetDelegate(
      API_URL_GET_GAME_ARCHIVE(),
      [self, failed](const HttpGetSuccessResult& r) {
        QSDKCloudArchive* me = self.get();
        if (!me) return;
        Fetched f = readFetch(r);
        if (!f.ok) return failed(f.err);
        me->cloudFetched_ = true;
        log("UploadSync 成功!");
        me->sendUpload(f.cloud);
      },
      [self, failed](const std::string& error) {
        // failed holds a plain this pointer, so the Ref has to be checked before it is called.
        if (self.get()) failed("获取云存档失败 " + error + " ");
      });
}

void QSDKCloudArchive::sendUpload(const CloudArchiveData& cloud) {
  if (!_apiPostDelegate) {
    uploadEnded(false, "no api");
    return;
  }
  // By key: what this device changed since its last fetch is its own, the rest is the cloud's; keys
  // only this device holds stay.
  CloudArchiveData merged;
  merged.Items = cloud.Items;
  for (const ArchiveDataItem& item : ArchiveData.Items) {
    // With a, b and c here, a and b in the cloud and just a changed, the merge takes a from here,
    // b from the cloud and c from here.
    if (changed_.count(item.key) || !cloud.Find(item.key)) merged.SetItem(item.key, item.version, item.content);
  }
  ArchiveData.Items = std::move(merged.Items);
  // Also stamps a new WriteTime, so it has to come before the body is built, which sends that
  // value as the version.
  WriteArchiveDataCache();
  // Keeps the write numbers as sent. If a goes out with number 4 and SetData makes it 7 before the
  // answer, the numbers differ and a stays marked.
  const std::map<std::string, uint64_t> sent = changed_;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["archive"] = QJson::ToJson(ArchiveData);
  body["version"] = ArchiveData.WriteTime;
  engine::Ref<QSDKCloudArchive> self(this);
  _apiPostDelegate(
      API_URL_SYNC_GAME_ARCHIVE(), QJson::Dump(body),
      [self, sent](const HttpPostSuccessResult& r) {
        QSDKCloudArchive* me = self.get();
        if (!me) return;
        if (r.StateCode != 200) return me->uploadEnded(false, "StatusCode=" + std::to_string(r.StateCode));
        SyncGameArchiveRsp rsp;
        try {
          rsp = QJson::FromJson<SyncGameArchiveRsp>(r.Data);
        } catch (const std::exception& e) {
          return me->uploadEnded(false, std::string("unreadable answer: ") + e.what());
        }
        if (!rsp.succeed) return me->uploadEnded(false, "refused: " + rsp.codeMsg);
        log("触发同步成功!");
        // Done with what went out; a key written again meanwhile stays changed.
        for (const auto& [key, count] : sent) {
          auto it = me->changed_.find(key);
          if (it != me->changed_.end() && it->second == count) me->changed_.erase(it);
        }
        me->writeChangedKeys();
        me->uploadEnded(true, "");
      },
      [self](const std::string& error) {
        if (QSDKCloudArchive* me = self.get()) me->uploadEnded(false, error);
      });
}

// Both outcomes of an upload end here: it lowers the in-flight count, decides whether another
// upload is due and calls the end delegate that pairs with the begin call in UploadSync.
void QSDKCloudArchive::uploadEnded(bool ok, const std::string& why) {
  if (uploadsInFlight_ > 0) --uploadsInFlight_;
  if (ok) {
    if (failedUploads_ > 0) {
      engine::Log::info(std::string(kTag) + "upload succeeded again after " + std::to_string(failedUploads_) +
                        " failed");
    }
    failedUploads_ = 0;
    _modifyFlag = !changed_.empty();
  } else {
    // Still to be uploaded: a later automatic check retries it, after a longer wait each time.
    _modifyFlag = true;
    ++failedUploads_;
    // Computed after failedUploads_ was raised, since NextUploadDelay derives the wait from that
    // count.
    retryAt_ = engine::Time::time() + NextUploadDelay();
    if (failedUploads_ == 1) {
      engine::Log::warning(std::string(kTag) + "upload failed, kept for the next one: " + why +
                           " (retries back off while uploads fail)");
    }
  }
  if (_syncEndDelegate) _syncEndDelegate(ok);
}

// Doubles the delay for each failure after the first. With AutoUploadDelay 10 and MaxUploadDelay
// 60, the waits are 10, 20, 40 and then 60. The outer max keeps the result from falling below
// AutoUploadDelay if the cap is set lower.
float QSDKCloudArchive::NextUploadDelay() const {
  if (failedUploads_ <= 1) return AutoUploadDelay;
  double delay = AutoUploadDelay;
  for (int i = 1; i < failedUploads_ && delay < MaxUploadDelay; ++i) delay *= 2;
  return static_cast<float>(std::max<double>(AutoUploadDelay, std::min<double>(delay, MaxUploadDelay)));
}

std::vector<std::string> QSDKCloudArchive::ChangedKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, count] : changed_) keys.push_back(key);
  return keys;
}

// writes_ keeps rising, so each write of a key gets a new number, which lets sendUpload tell a
// rewrite from the value it sent.
void QSDKCloudArchive::markChanged(const std::string& key) {
  changed_[key] = ++writes_;
  writeChangedKeys();
}

// Stores the key names alone; loadChangedKeys hands out new numbers in the next run. With nothing
// left to upload, the entry is removed.
void QSDKCloudArchive::writeChangedKeys() {
  auto& prefs = engine::Preferences::instance();
  if (changed_.empty()) {
    prefs.deleteKey(PlayerPrefKey() + kModifiedSuffix);
    return;
  }
  nlohmann::ordered_json keys = nlohmann::ordered_json::array();
  for (const auto& [key, count] : changed_) keys.push_back(key);
  prefs.setString(PlayerPrefKey() + kModifiedSuffix, QJson::Dump(keys));
}

void QSDKCloudArchive::loadChangedKeys() {
  changed_.clear();
  const std::string text = engine::Preferences::instance().getString(PlayerPrefKey() + kModifiedSuffix);
  if (text.empty()) return;
  // Parsing without exceptions gives a discarded value on bad text, which is not an array and so
  // takes the branch below.
  const auto keys = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!keys.is_array()) {
    // Unknown which: every key of this device goes up as its own rather than none.
    engine::Log::error(std::string(kTag) + "the list of keys not uploaded yet cannot be read; all are uploaded");
    for (const ArchiveDataItem& item : ArchiveData.Items) changed_[item.key] = ++writes_;
    return;
  }
  for (const auto& k : keys) {
    if (k.is_string()) changed_[k.get<std::string>()] = ++writes_;
  }
}

// Stamps the document with the current time on each save, so WriteTime tells when the cache was
// last written, whether by SetData, an adopted cloud copy or a merge.
void QSDKCloudArchive::WriteArchiveDataCache() {
  ArchiveData.WriteTime = DateNowTimeStampMillisecond();
  engine::Preferences::instance().setString(PlayerPrefKey(), QJson::ToJson(ArchiveData));
}

}  // namespace QGame
