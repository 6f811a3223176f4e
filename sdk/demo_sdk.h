#pragma once
// DemoSdk: the fallback the facade makes when the configured channel has no binding row. It lets
// start-up and login proceed and keeps every other default.

#include "sdk/base_sdk.h"

namespace QGame {

class DemoSdk : public BaseSdk {
 public:
  static constexpr const char* kFullName = "QGame.DemoSdk";

  void InitSdk(SdkAction success, SdkAction fail) override;
  void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction fail) override;
  void Login(SdkAction success, SdkAction fail) override;

 protected:
  void OnCreate() override {}

 private:
  // "[DEMO_SDK] " + content through the facade log.
  static void Log(const std::string& content);
};

}  // namespace QGame
