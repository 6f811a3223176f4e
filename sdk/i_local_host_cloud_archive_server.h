#pragma once
// The local cloud-archive simulation the facade routes to for channels without cloud saves. Acquire()
// gives the one a build (or a test) installed with SetProvider, else LocalHostCloudArchiveServer, the
// simulation kept in the preferences store.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_records.h"

namespace QGame {

class ILocalHostCloudArchiveServer {
 public:
  virtual ~ILocalHostCloudArchiveServer() = default;
  virtual void StartServer(int autoSyncTime) = 0;
  virtual void SetData(const std::string& key, int64_t version, const std::string& content) = 0;
  virtual void GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail fail) = 0;
  virtual void GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail fail) = 0;
  virtual void UploadSync() = 0;

  // Returns the simulation's singleton (making it on first use); a provider may answer null.
  using Provider = std::function<ILocalHostCloudArchiveServer*()>;
  static void SetProvider(Provider provider);
  static ILocalHostCloudArchiveServer* Acquire();
};

}  // namespace QGame
