#pragma once
// LocalHostCloudArchiveServer: the cloud archive simulated in the preferences store, for channels
// without cloud saves (the facade routes to it). Every write is stored at once. A stored archive that
// cannot be read is kept aside under "<key>.corrupt" with an error line, and the server starts empty.
//
// A component on the persistent object "本地云存档模拟", made by the first Instance() call.

#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "sdk/i_local_host_cloud_archive_server.h"
#include "sdk/services/cloud_archive_records.h"

namespace QGame {

class LocalHostCloudArchiveServer : public engine::Component, public ILocalHostCloudArchiveServer {
 public:
  static constexpr const char* kObjectName = "本地云存档模拟";
  static constexpr const char* KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY =
      "QGAME_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY";
  static constexpr const char* kCorruptSuffix = ".corrupt";

  static LocalHostCloudArchiveServer& Instance();
  static bool HasInstance() { return _instance != nullptr; }

  LocalHostCloudArchive Cloud;
  LocalHostCloudArchive Cache;
  float AutoSyncTime = 30.0f;
  bool IsRunning = false;
  bool Modify = false;
  float CurrentTime = 0;

  void StartServer(int autoSyncTime) override;
  void SetData(const std::string& key, int64_t version, const std::string& content) override;
  void GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail fail) override;
  void GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail fail) override;
  void UploadSync() override;
  static void CopyData(const LocalHostCloudArchive& from, LocalHostCloudArchive& to);

  ~LocalHostCloudArchiveServer() override;

 private:
  void save();
  static LocalHostCloudArchiveServer* _instance;
  static std::mutex _lock;
};

}  // namespace QGame
