/*
 * Stands in for a cloud save service by keeping key, version and content records in the engine's
 * preferences. StartServer reads the stored JSON into Cloud, reads are answered from Cloud, and
 * each write changes Cloud and then saves the whole of it again. StartServer must come before
 * SetData or UploadSync, since a save replaces the stored text with whatever Cloud holds at that
 * moment. Results reach the caller through the success callback before the call returns.
 */
#include "sdk/services/local_host_cloud_archive_server.h"

#include <exception>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "sdk/qgame_sdk.h"

namespace QGame {

LocalHostCloudArchiveServer* LocalHostCloudArchiveServer::_instance = nullptr;
std::mutex LocalHostCloudArchiveServer::_lock;

// The object is made on first use and kept across scene loads. The second test, under the lock,
// stops a caller that waited there from making another one.
LocalHostCloudArchiveServer& LocalHostCloudArchiveServer::Instance() {
  if (_instance) return *_instance;
  std::lock_guard<std::mutex> lock(_lock);
  if (!_instance) {
    if (!engine::Engine::exists())
      throw std::logic_error("LocalHostCloudArchiveServer::Instance needs a running engine");
    engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
    engine::dontDestroyOnLoad(go);
    _instance = &go.addComponent<LocalHostCloudArchiveServer>();
  }
  return *_instance;
}

LocalHostCloudArchiveServer::~LocalHostCloudArchiveServer() {
  // The comparison keeps the end of some other instance from clearing the pointer. Once cleared,
  // the next Instance() call builds a new object.
  if (_instance == this) _instance = nullptr;
}

void LocalHostCloudArchiveServer::StartServer(int autoSyncTime) {
  auto& prefs = engine::Preferences::instance();
  const std::string stored = prefs.getString(KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY);
  Cloud = LocalHostCloudArchive{};
  try {
    Cloud.FromJson(stored);
  } catch (const std::exception& e) {
    // Never overwrite what cannot be read: the text goes aside for a person to look at.
    const std::string aside = std::string(KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY) + kCorruptSuffix;
    // The copy is stored before the original key is deleted, so the text is held under at least
    // one key throughout.
    prefs.setString(aside, stored);
    prefs.deleteKey(KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY);
    engine::Log::error(std::string("[LocalHostCloudArchiveServer] the stored archive cannot be read (") + e.what() +
                       "); kept under " + aside + ", starting empty");
    // Starts afresh in case FromJson had filled in some records before it threw.
    Cloud = LocalHostCloudArchive{};
  }
  CopyData(Cloud, Cache);
  CurrentTime = 0;
  // Zero and negative intervals fall back to 5 seconds; 30 gives 30.0f.
  AutoSyncTime = autoSyncTime > 0 ? static_cast<float>(autoSyncTime) : 5.0f;
  IsRunning = true;
  Modify = false;
}

void LocalHostCloudArchiveServer::SetData(const std::string& key, int64_t version, const std::string& content) {
  QGameSdk::Log("[LocalHostCloudArchiveServer] SetData key:" + key + " version:" + std::to_string(version));
  // Replaces the whole record without comparing versions, so writing version 3 over version 7
  // leaves 3.
  Cloud.Data[key] = {key, version, content};
  Modify = false;
  save();
}

void LocalHostCloudArchiveServer::GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success,
                                          SdkFail /*fail*/) {
  // An unknown key is not a failure: success receives the key with version 0 and empty content.
  auto it = Cloud.Data.find(key);
  const CloudArchiveGetDateResult r =
      it == Cloud.Data.end() ? CloudArchiveGetDateResult{key, 0, ""}
                             : CloudArchiveGetDateResult{it->second.Key, it->second.Version, it->second.Content};
  if (success) success(r);
}

void LocalHostCloudArchiveServer::GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail /*fail*/) {
  CloudArchiveGetKeysResult r;
  // The list is complete before the callback runs, so a callback may call SetData without
  // disturbing this loop.
  for (const auto& [key, item] : Cloud.Data) r.KeyVersion.push_back({key, item.Version});
  if (success) success(r);
}

void LocalHostCloudArchiveServer::UploadSync() {
  save();
}

void LocalHostCloudArchiveServer::save() {
  engine::Preferences::instance().setString(KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY, Cloud.ToJson());
  Modify = false;
}

void LocalHostCloudArchiveServer::CopyData(const LocalHostCloudArchive& from, LocalHostCloudArchive& to) {
  to.Data = from.Data;
}

}  // namespace QGame
