#pragma once
// OrbSDKManager: the second SDK's front, one persistent component ("OrbSDKManager") for the process.
// It keeps the logged-in flag, gates payments on it, and hides the message exchange with the
// platform (OrbSDKInterface) behind calls with success, failure, shown, clicked and closed callbacks.
//
// Each showing call replaces the handler of its result event, so only the latest call's callbacks
// hear reports. A rewarded video freezes the game (time scale 0) from its start until its reward
// code arrives, its show fails (505) or it closes (507); the time scale in force before is restored.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/second/orb_records.h"
#include "sdk/second/orb_sdk_interface.h"

namespace QGame {

using OrbAction = std::function<void()>;

class OrbSDKManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "OrbSDKManager";
  static constexpr const char* kVersion = "OrbSDK 1.0.4";

  // The manager, made on first use (a persistent object), with the receiver of Android's answers.
  static OrbSDKManager& Instance();
  // The platform interface, chosen on first use for the process (no adverts / mini-game / Android).
  static OrbSDKInterface& _orbSDKInterface();
  // Replaces the interface (a build's own platform, tests); null makes the next use choose again.
  static void SetInterface(std::shared_ptr<OrbSDKInterface> orbInterface);

  bool IsLogin = false;

  void Login();
  void LogOut();
  void Exit();
  // Logged out, both start a login instead and report failure (code 1) at once.
  void Pay(const ORBPayParams& params);
  void PayCall(const ORBPayParams& params, std::function<void(const ORBPayParams&)> success,
               std::function<void(const ORBPayParams&)> fail);
  void SetPropDeliveredComplete(const std::string& orderId);
  void submitExtraData(const ORBUserExtraData& data);
  void GetGift(const std::string& msg);

  bool IsInterFlag();
  bool IsVideoFlag();
  bool IsHiddenVideoFlag();
  bool IsBigNativeFlag();
  bool getFloatIconFlag();
  bool getNativeLucencyFlag();
  int RequestChannelValue();
  bool getCustomSwitch();
  bool isSupportExit();
  bool isSingleGame();

  void ShowBanner(const std::string& msg, OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked,
                  OrbAction OnAdClosed);
  void ShowInters(OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked, OrbAction OnAdClosed);
  void ShowReward(OrbAction success, OrbAction fail, OrbAction onAdShowSuccess, OrbAction onAdShowFailed,
                  OrbAction onAdClicked, OrbAction OnAdClosed);
  void ShowHidenVideo(OrbAction success, OrbAction fail, OrbAction onAdShowSuccess, OrbAction onAdShowFailed,
                      OrbAction onAdClicked, OrbAction OnAdClosed);
  void ShowBigNative(OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked, OrbAction OnAdClosed);
  void ShowFloatIcon(float x, float y, OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked,
                     OrbAction OnAdClosed);
  void ShowNativeLucency(float x, float y, OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked,
                         OrbAction OnAdClosed);

  void HidenBanner();
  void HidenBigNative();
  void HidenFloatIcon();
  void HideNativeLucency();
  void OpenMoreGame();

  // Whether a rewarded video holds the game frozen.
  bool RewardFreezeActive() const { return freeze_ && freeze_->has_value(); }

  void onCreated() override;
  void onDestroy() override;

 private:
  struct AdCallbacks {
    OrbAction onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed;
  };
  // The result handler of one advert kind: reports of other kinds are dropped.
  static std::function<void(const AdParams&)> AdResultHandler(int adType, AdCallbacks callbacks, bool loadFailureFails,
                                                              OrbAction onEnd = {});
  void ShowVideoKind(bool freezes, bool ready, OrbAction success, OrbAction fail, AdCallbacks callbacks);

  // The time scale a rewarded video froze; empty while none does. Shared with the video handlers.
  std::shared_ptr<std::optional<float>> freeze_ = std::make_shared<std::optional<float>>();

  static engine::Ref<OrbSDKManager> _instance;
  static std::shared_ptr<OrbSDKInterface> _interface;
};

}  // namespace QGame
