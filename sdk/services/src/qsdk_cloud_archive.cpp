#include "sdk/services/qsdk_cloud_archive.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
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
engine::Routine autoUpload(QSDKCloudArchive* self, std::function<void()> tick) {
  for (;;) {
    co_await engine::waitSeconds(self->AutoUploadDelay);
    tick();
  }
}
}  // namespace

void QSDKCloudArchive::Initialize(const std::string& userId, int64_t timeStamp, int64_t serviceArchiveVersion,
                                  ApiGetDelegate apiGet, ApiPostDelegate apiPost, SdkAction syncBegin,
                                  SdkAction syncEnd) {
  _userId = userId;
  _apiGetDelegate = std::move(apiGet);
  _apiPostDelegate = std::move(apiPost);
  _syncBeginDelegate = std::move(syncBegin);
  _syncEndDelegate = std::move(syncEnd);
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
  if (ArchiveData.WriteTime >= serviceArchiveVersion) {
    log("跳过存档比对 本地版本：" + std::to_string(ArchiveData.WriteTime) +
        " > 服务器版本:" + std::to_string(serviceArchiveVersion) + "...");
    _comparisonStatus = ComparisonStatus::Success;
    cloudFetched_ = true;
  }
  if (!routineStarted_) {
    routineStarted_ = true;
    startRoutine(autoUpload(this, [this] {
      if (_comparisonStatus == ComparisonStatus::Success && _modifyFlag) {
        _modifyFlag = false;
        UploadSync();
      }
    }));
  }
}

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
        HttpGetSuccessResult shown = r;  // the body may carry secrets of its own
        shown.Data = SecretRedactor::Body(r.Data);
        log("拉取云存档 响应成功 res:" + SecretRedactor::Body(QJson::ToJson(shown)));
        if (r.StatusCode != 200) {
          log("获取云存档失败 StatusCode=" + std::to_string(r.StatusCode) + " ");
          me->comparisonDone(false, "获取云存档失败 StatusCode=" + std::to_string(r.StatusCode) + " ");
          return;
        }
        GetGameArchiveRsp rsp;
        CloudArchiveData cloud;
        try {
          rsp = QJson::FromJson<GetGameArchiveRsp>(r.Data);
          if (!rsp.succeed) {
            log("拉取云存档 失败 succeed=False");
            me->comparisonDone(false, "拉取云存档 失败 succeed=False");
            return;
          }
          // No archive on the server is a successful fetch of nothing: local data wins.
          if (!rsp.data.hasArchive || rsp.data.archive.empty()) {
            me->comparisonDone(true, "");
            return;
          }
          cloud = QJson::FromJson<CloudArchiveData>(rsp.data.archive);
        } catch (const std::exception& e) {
          log(std::string("拉取云存档 解析数据失败！") + e.what());
          me->comparisonDone(false, "云存档解析数据失败");
          return;
        }
        if (me->ArchiveData.WriteTime < cloud.WriteTime) {
          log("本地版本 " + std::to_string(me->ArchiveData.WriteTime) +
              " < 云端版本:" + std::to_string(cloud.WriteTime) + "，采用云端版本");
          me->ArchiveData = std::move(cloud);
          me->WriteArchiveDataCache();
        }
        me->comparisonDone(true, "");
      },
      [self](const std::string& error) {
        if (QSDKCloudArchive* me = self.get()) me->comparisonDone(false, "获取云存档失败 " + error + " ");
      });
}

void QSDKCloudArchive::comparisonDone(bool fetched, const std::string& err) {
  _comparisonStatus = ComparisonStatus::Success;
  if (fetched) cloudFetched_ = true;
  if (!fetched) engine::Log::warning(std::string(kTag) + "cloud archive not fetched, uploads wait: " + err);
  runTasks(fetched, err);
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
      success({key, -1, ""});
    }
  });
}

void QSDKCloudArchive::SetData(const std::string& key, int64_t version, const std::string& content) {
  log("SetData key:" + key + " version:" + std::to_string(version) + " content:" + content + "...");
  queue([this, key, version, content](bool, const std::string&) {
    log("SetData 成功");
    ArchiveData.SetItem(key, version, content);
    WriteArchiveDataCache();
    _modifyFlag = true;
  });
}

void QSDKCloudArchive::UploadSync() {
  if (_syncBeginDelegate) _syncBeginDelegate();
  log("UploadSync...");
  // Without a successful fetch, the cloud may hold newer progress than this device: fetch again
  // first (the tasks wait for it) instead of overwriting it.
  if (_comparisonStatus == ComparisonStatus::Success && !cloudFetched_) {
    _comparisonCompleteTaskQueue.push_back([this](bool, const std::string& err) {
      if (!cloudFetched_) {
        log("UploadSync 失败！比对云存档数据失败 err:" + err);
        uploadEnded(false, err);
        return;
      }
      log("UploadSync 成功!");
      sendUpload();
    });
    StartComparison();
    return;
  }
  queue([this](bool, const std::string& err) {
    if (!cloudFetched_) {
      log("UploadSync 失败！比对云存档数据失败 err:" + err);
      uploadEnded(false, err);
      return;
    }
    log("UploadSync 成功!");
    sendUpload();
  });
}

void QSDKCloudArchive::sendUpload() {
  if (!_apiPostDelegate) {
    uploadEnded(false, "no api");
    return;
  }
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["archive"] = QJson::ToJson(ArchiveData);
  body["version"] = ArchiveData.WriteTime;
  engine::Ref<QSDKCloudArchive> self(this);
  _apiPostDelegate(
      API_URL_SYNC_GAME_ARCHIVE(), QJson::Dump(body),
      [self](const HttpPostSuccessResult& r) {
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
        me->uploadEnded(true, "");
      },
      [self](const std::string& error) {
        if (QSDKCloudArchive* me = self.get()) me->uploadEnded(false, error);
      });
}

void QSDKCloudArchive::uploadEnded(bool ok, const std::string& why) {
  if (!ok) {
    // Still to be uploaded: the next automatic check retries it.
    _modifyFlag = true;
    engine::Log::warning(std::string(kTag) + "upload failed, kept for the next one: " + why);
  }
  if (_syncEndDelegate) _syncEndDelegate();
}

void QSDKCloudArchive::WriteArchiveDataCache() {
  ArchiveData.WriteTime = DateNowTimeStampMillisecond();
  engine::Preferences::instance().setString(PlayerPrefKey(), QJson::ToJson(ArchiveData));
}

}  // namespace QGame
