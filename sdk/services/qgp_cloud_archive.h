#pragma once
// QGPCloudArchive: the cloud archive on the publisher platform's archive API, key by key. Writes are
// collected (Modifies) and uploaded in numbered batches (QGPArchiveSyncWork): 5 s after start, then
// every 20 s, or at once on UploadSyncArchive(); after a failed batch the next try comes 3 s later,
// and each further failure in a row doubles that wait up to kMaxRetrySeconds (the log tells the change
// to failing and back once, not each try). One batch at a time:
// a sync that falls due while one is on its way starts the next batch as soon as it ends. A batch's
// success removes only the entries it sent unchanged, so a write made meanwhile goes out with the
// next one; a failed batch keeps them all. Reads answer from pending writes first.
//
// Sync callbacks: every onSyncBegin is followed by exactly one onSyncEnd(success): true when the
// server took the whole batch, false when it failed.
//
// The archive call envelope (Api): POST {"user_id", "user_token", "data"} to the platform API host's
// "/qgp_archive/" + route through the facade's HttpPost, answered by callback(ok, text): ok only for
// a 200 JSON object whose "ret" is "ok".
//
// A component on the object "QGPCloudArchive", made by CreateInstance(). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_records.h"

namespace QGame {

class ICloudArchive {
 public:
  virtual ~ICloudArchive() = default;
  virtual void GetArchiveKeys(SdkResult<std::vector<ArchiveKeyInfo>> success, SdkFail fail) = 0;
  virtual void GetArchiveData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail fail) = 0;
  virtual void SetArchiveData(const std::string& key, int64_t version, const std::string& content) = 0;
  virtual void UploadSyncArchive() = 0;
};

class ISave64KWork {
 public:
  virtual ~ISave64KWork() = default;
  virtual void Save64KWork(const std::string& key, int64_t version, const std::string& content, bool isEnd,
                           const std::string& workId, SdkAction success, SdkFail fail) = 0;
};

class QGPArchiveSyncWork;
class IQGPArchiveSyncWorkListener {
 public:
  virtual ~IQGPArchiveSyncWorkListener() = default;
  virtual void OnSyncWorkSuccess(QGPArchiveSyncWork& work) = 0;
  virtual void OnSyncWorkFail(QGPArchiveSyncWork& work) = 0;
};

struct QGPArchiveKeyData {
  std::string key;
  int64_t version = 0;
  std::string content;
  void Set(int64_t v, std::string c) {
    version = v;
    content = std::move(c);
  }
  QGPArchiveKeyData Clone() const { return *this; }
  bool operator==(const QGPArchiveKeyData&) const = default;
};

// One batch: saves its items one after another, the last with isEnd; reports success after the last
// or failure at the first refusal. Once stopped it ignores late answers.
class QGPArchiveSyncWork : public std::enable_shared_from_this<QGPArchiveSyncWork> {
 public:
  QGPArchiveSyncWork(std::vector<QGPArchiveKeyData> items, ISave64KWork* execute,
                     IQGPArchiveSyncWorkListener* listener);
  // "<UTC Unix milliseconds>_<1..49999>"
  static std::string NewWorkId();
  const std::string& WorkId() const { return _workId; }
  const std::vector<QGPArchiveKeyData>& Items() const { return _items; }
  void Start();
  void Stop();
  bool Stopped() const { return stopped_; }

 private:
  void next();
  void release();
  std::string _workId;
  std::vector<QGPArchiveKeyData> _queue;  // front first
  size_t next_ = 0;
  std::vector<QGPArchiveKeyData> _items;
  ISave64KWork* _execute;
  IQGPArchiveSyncWorkListener* _listener;
  bool stopped_ = false;
};

class QGPCloudArchive : public engine::Component,
                        public ICloudArchive,
                        public ISave64KWork,
                        public IQGPArchiveSyncWorkListener {
 public:
  static constexpr const char* kObjectName = "QGPCloudArchive";
  static constexpr float kFirstSyncTime = 5.0f;
  static constexpr float kSyncTime = 20.0f;
  static constexpr int kTimeOutSeconds = 60;
  static constexpr const char* kUnloginToast = "unlogin,retry after login";
  static constexpr float kRetrySeconds = 3.0f;
  static constexpr float kMaxRetrySeconds = 300.0f;
  using SyncEndAction = std::function<void(bool success)>;

  static QGPCloudArchive& CreateInstance();
  // The platform API host (SdkEndpoints::PlatformApiBaseUrl).
  static std::string SERVER_URL();

  void Initialize(int64_t userid, const std::string& userToken, SdkAction onSyncBegin, SyncEndAction onSyncEnd);

  // The envelope every archive route goes through.
  void Api(const std::string& route, const nlohmann::ordered_json& data,
           std::function<void(bool ok, const std::string& text)> callback);

  void GetArchiveKeys(SdkResult<std::vector<ArchiveKeyInfo>> success, SdkFail fail) override;
  void GetArchiveData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail fail) override;
  void SetArchiveData(const std::string& key, int64_t version, const std::string& content) override;
  void UploadSyncArchive() override;
  void Save64KWork(const std::string& key, int64_t version, const std::string& content, bool isEnd,
                   const std::string& workId, SdkAction success, SdkFail fail) override;
  void OnSyncWorkSuccess(QGPArchiveSyncWork& work) override;
  void OnSyncWorkFail(QGPArchiveSyncWork& work) override;

  void update() override;

  bool IsRunning = false;
  float AUTO_SYNC_TIME = kFirstSyncTime;
  float CurrentSyncTime = 0;
  std::vector<QGPArchiveKeyData> Modifies;  // in the order the keys were first written
  bool SyncInFlight() const { return _syncWork != nullptr; }
  int FailedSyncs() const { return failedSyncs_; }

 private:
  void TrySync();
  void NewBatch();
  void showUnlogin();
  QGPArchiveKeyData* pending(const std::string& key);

  int64_t _userid = 0;
  std::string _userToken;
  std::shared_ptr<QGPArchiveSyncWork> _syncWork;
  std::string _cacheWorkId;
  bool resyncWhenDone_ = false;  // a sync fell due while a batch was on its way
  SdkAction _onSyncBegin;
  SyncEndAction _onSyncEnd;
  int failedSyncs_ = 0;                     // batches failed in a row
  std::set<std::string> unreadableRoutes_;  // routes whose last 200 answer was not a JSON object
};

}  // namespace QGame
