#pragma once
// QSDKCloudArchive: the whole archive as one local document (cached in the preferences store),
// reconciled with the mini-game SDK server before its first use: the newer side wins by write time.
// Operations wait in a queue until the reconciliation ends, then run in call order.
//
// Uploads never lose progress, this device's or another's:
//   - The keys this device changed and has not uploaded yet are remembered, also across starts (in
//     the preferences store beside the archive, under PlayerPrefKey() + kModifiedSuffix; the archive's
//     own stored format is unchanged). A start with such keys uploads them once the fetch reconciled.
//   - Every upload first fetches the cloud document and merges by key: the keys changed here since
//     the last fetch take this device's value, every other key keeps the cloud's (keys only this
//     device holds are kept). Without a successful fetch nothing is sent.
//   - A failed upload (refused, an answer that is not 200, an empty or unreadable 200 answer, no
//     network) keeps the keys for the next automatic upload, which backs off: the wait doubles from
//     AutoUploadDelay up to MaxUploadDelay, and returns to AutoUploadDelay after a success. The log
//     tells each change between failing and succeeding once, not each try.
//
// Sync callbacks: every syncBegin is followed by exactly one syncEnd(success), success true only when
// the cloud acknowledged the document; false when it was withheld or failed.
//
// A component on the object "QSDKCloudArchive". Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_records.h"
#include "sdk/services/cloud_archive_records.h"
#include "sdk/services/http_results.h"

namespace QGame {

using ApiGetDelegate =
    std::function<void(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail)>;
using ApiPostDelegate = std::function<void(const std::string& url, const std::string& body,
                                           SdkResult<HttpPostSuccessResult> success, SdkFail fail)>;
using ArchiveComparisonCompleteTaskDelegate = std::function<void(bool success, const std::string& err)>;
// The end of an upload: true when the cloud acknowledged it.
using SyncEndDelegate = std::function<void(bool success)>;

enum class ComparisonStatus : int { None = 0, InComparison = 1, Success = 2 };

class QSDKCloudArchive : public engine::Component {
 public:
  static constexpr const char* kObjectName = "QSDKCloudArchive";
  static constexpr float AUTO_UPLOAD_DELAY = 30.0f;
  static constexpr const char* PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX = "QSDK_PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE";
  static constexpr const char* kCorruptSuffix = ".corrupt";
  // Preferences key suffix of the keys changed here and not yet uploaded (a JSON array of keys).
  static constexpr const char* kModifiedSuffix = ".modified";
  // The longest wait between automatic uploads while they fail.
  static constexpr float MAX_UPLOAD_DELAY = 600.0f;

  static QSDKCloudArchive& CreateInstance(bool neverDestroy);
  // The mini-game SDK server (SdkEndpoints::MiniGameSdkBaseUrl).
  static std::string HOST_URL();
  static std::string API_URL_GET_GAME_ARCHIVE() { return HOST_URL() + "/api/game_user/get_game_archive"; }
  static std::string API_URL_SYNC_GAME_ARCHIVE() { return HOST_URL() + "/api/game_user/sync_game_archive"; }

  // `timeStamp`: the server's time in Unix milliseconds; `serviceArchiveVersion`: the write time of
  // the archive the server holds.
  void Initialize(const std::string& userId, int64_t timeStamp, int64_t serviceArchiveVersion, ApiGetDelegate apiGet,
                  ApiPostDelegate apiPost, SdkAction syncBegin, SyncEndDelegate syncEnd);
  void GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail fail);
  void GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail fail);
  void SetData(const std::string& key, int64_t version, const std::string& content);
  void UploadSync();

  std::string PlayerPrefKey() const { return std::string(PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX) + "_" + _userId; }
  // Server-aligned Unix milliseconds.
  int64_t DateNowTimeStampMillisecond() const;
  // Seconds of the process's monotonic clock.
  static double SecondsRunning();

  CloudArchiveData ArchiveData;
  SdkAction UploadDelegate;  // kept for channels that set it; unused here
  // Seconds between automatic upload checks (game time). A setting, so tests can shorten it.
  float AutoUploadDelay = AUTO_UPLOAD_DELAY;
  float MaxUploadDelay = MAX_UPLOAD_DELAY;
  // The wait before the next automatic upload check: AutoUploadDelay, doubled per failed upload in a
  // row, at most MaxUploadDelay.
  float NextUploadDelay() const;
  // Keys changed here since the last fetch that are still to be uploaded.
  std::vector<std::string> ChangedKeys() const;
  ComparisonStatus Status() const { return _comparisonStatus; }
  bool Modified() const { return _modifyFlag; }
  // A fetch of the cloud archive has succeeded (or was not needed): uploads may go out.
  bool CloudFetched() const { return cloudFetched_; }

 private:
  void queue(ArchiveComparisonCompleteTaskDelegate task);
  void runTasks(bool success, const std::string& err);
  void StartComparison();
  void comparisonDone(bool fetched, const std::string& err);
  void WriteArchiveDataCache();
  void fetchAndUpload();
  void sendUpload(const CloudArchiveData& cloud);
  void uploadEnded(bool ok, const std::string& why);
  void markChanged(const std::string& key);
  void writeChangedKeys();
  void loadChangedKeys();

  std::string _userId, _token;
  double _offsetTime = 0;  // server time minus SecondsRunning(), in seconds
  ApiGetDelegate _apiGetDelegate;
  ApiPostDelegate _apiPostDelegate;
  std::deque<ArchiveComparisonCompleteTaskDelegate> _comparisonCompleteTaskQueue;
  ComparisonStatus _comparisonStatus = ComparisonStatus::None;
  bool _modifyFlag = false;
  bool cloudFetched_ = false;
  SdkAction _syncBeginDelegate;
  SyncEndDelegate _syncEndDelegate;
  bool routineStarted_ = false;
  // Key -> write count: a write made while an upload is on its way keeps its key changed.
  std::map<std::string, uint64_t> changed_;
  uint64_t writes_ = 0;
  // The cloud document of the reconciliation just done, for the upload that waited for it.
  std::optional<CloudArchiveData> freshCloud_;
  int failedUploads_ = 0;
  int uploadsInFlight_ = 0;
  double retryAt_ = 0;  // game time of the next automatic try while uploads fail
};

}  // namespace QGame
