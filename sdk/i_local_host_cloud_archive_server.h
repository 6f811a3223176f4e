#pragma once
// The local cloud-archive simulation the facade routes to for channels without cloud saves. The
// simulation itself lives with the cloud-archive services and installs itself with SetProvider; until
// one is installed, local-routed calls answer like an unsupported feature.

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

  // Returns the simulation's singleton (making it on first use), or null.
  using Provider = std::function<ILocalHostCloudArchiveServer*()>;
  static void SetProvider(Provider provider);
  static ILocalHostCloudArchiveServer* Acquire();
};

}  // namespace QGame
