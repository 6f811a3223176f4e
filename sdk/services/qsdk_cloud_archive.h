#pragma once
// QSDKCloudArchive: the whole archive as one local document (cached in the preferences store),
// reconciled with the mini-game SDK server before its first use: the newer side wins by write time.
// Operations wait in a queue until the reconciliation ends, then run in call order.
//
// Newer cloud progress is never overwritten: after a failed fetch the archive works from local data,
// but an upload first fetches again and is withheld (and reported as failed) until a fetch succeeds.
// A refused upload marks the archive modified again, so the next automatic upload retries it; every
// begin callback gets its end.
//
// A component on the object "QSDKCloudArchive". Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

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

enum class ComparisonStatus : int { None = 0, InComparison = 1, Success = 2 };

class QSDKCloudArchive : public engine::Component {
 public:
  static constexpr const char* kObjectName = "QSDKCloudArchive";
  static constexpr float AUTO_UPLOAD_DELAY = 30.0f;
  static constexpr const char* PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX = "QSDK_PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE";
  static constexpr const char* kCorruptSuffix = ".corrupt";

  static QSDKCloudArchive& CreateInstance(bool neverDestroy);
  // The mini-game SDK server (SdkEndpoints::MiniGameSdkBaseUrl).
  static std::string HOST_URL();
  static std::string API_URL_GET_GAME_ARCHIVE() { return HOST_URL() + "/api/game_user/get_game_archive"; }
  static std::string API_URL_SYNC_GAME_ARCHIVE() { return HOST_URL() + "/api/game_user/sync_game_archive"; }

  // `timeStamp`: the server's time in Unix milliseconds; `serviceArchiveVersion`: the write time of
  // the archive the server holds.
  void Initialize(const std::string& userId, int64_t timeStamp, int64_t serviceArchiveVersion, ApiGetDelegate apiGet,
                  ApiPostDelegate apiPost, SdkAction syncBegin, SdkAction syncEnd);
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
  void sendUpload();
  void uploadEnded(bool ok, const std::string& why);

  std::string _userId, _token;
  double _offsetTime = 0;  // server time minus SecondsRunning(), in seconds
  ApiGetDelegate _apiGetDelegate;
  ApiPostDelegate _apiPostDelegate;
  std::deque<ArchiveComparisonCompleteTaskDelegate> _comparisonCompleteTaskQueue;
  ComparisonStatus _comparisonStatus = ComparisonStatus::None;
  bool _modifyFlag = false;
  bool cloudFetched_ = false;
  SdkAction _syncBeginDelegate, _syncEndDelegate;
  bool routineStarted_ = false;
};

}  // namespace QGame
