#pragma once
// OrbSdk ("QGame.OrbSdk", channel Orb, the production channel of this build): the facade's channel
// on the second SDK. It reaches that SDK through its manager (OrbSDKManager, asked on every call)
// and the manager's interface object, and analytics events through the current activity's
// "ReportEvent" (AndroidKilnPlayerInstance).
//
// Login reports success to the game at once, without waiting for the second SDK, and submits a
// placeholder role record; a later login-success or account-switch event only submits it again.
// Peers rely on that (start-up goes on to the menu even while the platform login is still open).

#include <functional>
#include <memory>
#include <string>

#include "sdk/action_handler.h"
#include "sdk/android_kiln_player_instance.h"
#include "sdk/base_sdk.h"
#include "sdk/second/orb_records.h"

namespace QGame {

class OrbSdk : public BaseSdk {
 public:
  static constexpr const char* kFullName = "QGame.OrbSdk";

  OrbSdk();
  ~OrbSdk() override;

  void InitSdk(SdkAction success, SdkAction fail) override;
  void Login(SdkAction success, SdkAction fail) override;
  void ShowBanner(BannerType bannerType) override;
  void HideBanner() override;
  bool HasInters() override;
  void ShowInters(const std::string& scene, SdkAction onClose) override;
  bool HasBigNative() override;
  void ShowBigNative(const std::string& scene) override;
  void HideBigNative() override;
  // The game's success or fail is called once: fail when no video is ready, the show fails or the
  // reward is refused; success when it is earned.
  void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) override;
  bool HasVideo() override;
  void ShowFloatIconAd(float posX, float posY) override;
  void HideFloatIcon() override;
  bool IsSupportExitRetention() override;
  void PopUpExitRetention() override;
  bool HasExit() override;
  void Exit() override;
  ChannelName GetChannelName() override;
  bool HasGameCounsel() override;
  void Pay(int price, const std::string& productId, const std::string& productName,
           const std::string& productDesc) override;
  bool CanGift() override;
  void Gift(const std::string& giftCode) override;
  bool HasMoreGame() override;
  void OpenMoreGame() override;
  bool GetSpecialGameSwitch() override;
  void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
  void TrackUserProperty(const KVItems& items) override;

  void OnLoginResult(bool result);
  void OnPayCallback(int code, const std::string& productId, const std::string& orderId);
  void OnGiftCallBack(int propNumber, const std::string& propType, const std::string& msg);
  void OnLoginOut();

  // The role record submitted after every successful login.
  static ORBUserExtraData PlaceholderRoleRecord();
  // Ends the process (logout on the 4399 sub-channels). Replaceable for tests.
  static std::function<void(int exitCode)> QuitApplication;

 protected:
  void OnCreate() override;

 private:
  ActionHandler<> _loginSuccess;
  ActionHandler<> _loginFail;
  std::unique_ptr<AndroidKilnPlayerInstance> _kilnPlayerJava;
  // The second SDK's events outlive a channel; its handlers check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace QGame
