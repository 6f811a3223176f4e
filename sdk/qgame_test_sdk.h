#pragma once
// QGameTestSdk ("QGame.QGameTestSdk", channel Test): answers success to every operation it
// overrides, so a build can be exercised without any store or advert network. Its lines go to the
// engine log directly, whatever the debug mode.

#include "sdk/base_sdk.h"

namespace QGame {

class QGameTestSdk : public BaseSdk {
 public:
  static constexpr const char* kFullName = "QGame.QGameTestSdk";
  // The placeholder login texts: a ten-character account id and an eight-letter name.
  static constexpr const char* kPlaceholderAccountId = "Q7t3s9K2x1";
  static constexpr const char* kPlaceholderName = "testuser";

  void InitSdk(SdkAction success, SdkAction fail) override;
  void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction fail) override;
  void Login(SdkAction success, SdkAction fail) override;
  void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) override;
  bool HasVideo() override;
  // Reports success with a fresh random order id (a lower-case hyphenated GUID).
  void Pay(int price, const std::string& productId, const std::string& productName,
           const std::string& productDesc) override;
  bool CanShareRecord() override;
  void ShareRecord(SdkAction success, SdkFail fail, SdkAction cancel, const std::string& title,
                   const std::vector<std::string>& topics) override;
  void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                SdkAction result) override;

  // A version-4 GUID in its 36-character text form.
  static std::string NewGuid();

 protected:
  void OnCreate() override;
};

}  // namespace QGame
