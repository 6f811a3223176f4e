#pragma once
// QGPApiDevelopment: logs a test user into the platform's development server and calls its user
// routes. The first user call without a token logs in first (once: a failed login answers the call
// with fail). The test user name comes from the development preferences; the password and the host
// are settings (SdkEndpoints). Log lines carry tokens and passwords masked.
//
// A component on the persistent object "QGPApiDevelopment", made by the first Instance() call (needs
// a live engine). Main thread only.

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/services/qgp_api_response.h"

namespace QGame {

class QHttpClient;
class SdkPreference;

class IQGPApi {
 public:
  virtual ~IQGPApi() = default;
  virtual void QGPApi_User(const std::string& route, const nlohmann::ordered_json& body,
                           SdkResult<QGPApiResponse<>> success, SdkFail fail) = 0;
};

class QGPApiDevelopment : public engine::Component, public IQGPApi {
 public:
  static constexpr const char* kObjectName = "QGPApiDevelopment";
  static constexpr int64_t _development_channel_id = 20;
  static constexpr int kTimeOutSeconds = 60;

  static QGPApiDevelopment& Instance();
  static bool HasInstance() { return _instance != nullptr; }

  // DevelopmentAddress().UserApiBaseAddress, and its login route.
  static std::string _user_api_base_address();
  static std::string _login_url();
  // The login request body (keys in the server's order).
  static nlohmann::ordered_json LoginBody(const std::string& userName, const std::string& password);

  // success only when the server answered 200 with "ret" "ok" and a token; every other outcome
  // (another status, a refusal, an unreadable answer, a broken network, no preferences) is fail.
  void QGPLogin(SdkAction success, SdkFail fail);
  // Every HTTP answer, whatever its status, goes to success; a transport failure, or a login that
  // failed on the way, to fail.
  void QGPApi_User(const std::string& route, const nlohmann::ordered_json& body, SdkResult<QGPApiResponse<>> success,
                   SdkFail fail) override;

  // The preferences the test user name comes from (SdkPreference::Global() at Init).
  void SetSdkPreference(SdkPreference* preference) { _sdkPreference = preference; }

  int64_t user_id = 0;
  std::string user_token;  // empty: nobody is logged in
  int64_t account_id = 0;

  ~QGPApiDevelopment() override;

  static void LogInfo(const std::string& text);
  static void LogSuccess(const std::string& text);
  static void LogError(const std::string& text);

 private:
  void Init();
  void finishLogin(bool ok, const std::string& error);

  engine::Ref<QHttpClient> _httpClient;
  SdkPreference* _sdkPreference = nullptr;
  bool loginInFlight_ = false;
  struct PendingLogin {
    SdkAction success;
    SdkFail fail;
  };
  std::vector<PendingLogin> pendingLogins_;

  static QGPApiDevelopment* _instance;
  static std::mutex _lock;
};

}  // namespace QGame
