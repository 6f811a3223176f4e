#pragma once
// Network time, public IP and coarse area, shared by the channel base (through its own, overridable
// HttpGet) and the facade when it has no channel (through its own client). Every look-up ends with
// exactly one of its callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_records.h"
#include "sdk/services/http_results.h"

namespace QGame::detail {

using HttpGetFn = std::function<void(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
                                     HttpHeaders header, int timeOut)>;

// The learnt public IP. Goes from unset to set once and is never refreshed.
struct IpCache {
  bool hasCacheIp = false;
  std::string ip;
};

class NetworkLookups {
 public:
  static constexpr int kTimeOutSeconds = 60;

  static void GetNTP(bool isSea, HttpGetFn get, std::shared_ptr<IpCache> cache, SdkResult<int64_t> success,
                     SdkFail fail);
  static void GetIp(bool isSea, HttpGetFn get, std::shared_ptr<IpCache> cache, SdkResult<std::string> success,
                    SdkFail fail);
  static void GetArea(bool isSea, HttpGetFn get, std::shared_ptr<IpCache> cache, SdkResult<AreaData> success,
                      SdkFail fail);
  // The second step of GetArea: asks the location service about `ip`.
  static void AreaOfIp(const std::string& ip, HttpGetFn get, SdkResult<AreaData> success, SdkFail fail);

  // Seconds since 1970 of an HTTP date (IMF-fixdate, RFC 850 or asctime form), fraction dropped.
  static std::optional<int64_t> ParseHttpDate(std::string_view text);
  // "<ip>|<seconds>[|...]" → (ip, whole seconds).
  static std::optional<std::pair<std::string, int64_t>> ParseInfoBody(std::string_view body);
  static std::string UrlEncode(std::string_view text);
  // The fixed answer for overseas builds.
  static AreaData SeaArea();
};

}  // namespace QGame::detail
