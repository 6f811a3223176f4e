#pragma once
// OrbSDKInterface: what the second SDK does on one platform. The manager (OrbSDKManager) talks to
// exactly one implementation, chosen once per process: on Android OrbSDKInterfaceAndroid, which turns
// every request into a message for the app's activity; on the mini-game platforms the game's own
// (installed through OrbGameHooks); OrbSDKInterfaceDefault where nothing is offered.
//
// Events are single slots: assigning one replaces the handler set before. An empty slot is skipped.
// Operations a platform does not offer keep the defaults here: they do nothing and answer false or 0.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/second/orb_records.h"

namespace QGame {

class OrbSDKInterface {
 public:
  virtual ~OrbSDKInterface() = default;

  // ------------------------------------------------------------------ events, in slot order
  std::function<void()> OnInitSDKSuccessful;
  std::function<void()> OnInitSDKFail;
  std::function<void(const std::string& message)> OnLoginSuccess;
  std::function<void()> OnLoginFail;
  std::function<void()> OnLoginOut;
  std::function<void()> OnSwitchAccount;
  std::function<void(int code, const std::string& productId, const std::string& orderId)> OnPayResult;
  std::function<void(int propNumber, const std::string& propType, const std::string& message)> OnRedeemResult;
  std::function<void(const std::string& message)> OnResourceResult;
  std::function<void(const std::string& message)> OnGameArchiveResult;
  std::function<void(bool requestSucceeded, bool containsBlockedWord)> OnBlockedWordsResult;
  std::function<void(const std::string& message)> OnThirdPartyResult;
  std::function<void(const AdParams&)> OnSplashResult;
  std::function<void(const AdParams&)> OnBannerResult;
  std::function<void(const AdParams&)> OnIntersResult;
  std::function<void(const std::string& code)> OnRewardVideo;
  std::function<void(const AdParams&)> OnVideoResult;
  std::function<void(const AdParams&)> OnNativeResult;
  std::function<void(const AdParams&)> OnFloatIconResult;
  std::function<void(const AdParams&)> OnNativeLucencyResult;

  // ------------------------------------------------------------------ operations
  virtual void Login() {}
  virtual void Logout() {}
  virtual void switchAccount() {}
  virtual void submitExtraData(const ORBUserExtraData&) {}
  virtual void Exit() {}
  virtual void Pay(const ORBPayParams*) {}
  virtual void SetPropDeliveredComplete(const std::string&) {}
  virtual void Gift(const std::string&) {}
  virtual void ShowSplash() {}
  virtual void ShowBanner(const std::string&) {}
  virtual void HideBanner() {}
  virtual bool getIntersFlag() { return false; }
  virtual void ShowInters() {}
  virtual bool getVideoFlag() { return false; }
  virtual void ShowReward() {}
  virtual bool getHiddenVideoFlag() { return false; }
  virtual void ShowHiddenVideo() {}
  virtual bool getBigNativeFlag() { return false; }
  virtual void showBigNative() {}
  virtual void hideBigNative() {}
  virtual bool getFloatIconFlag() { return false; }
  virtual void ShowFloatIcon(float, float) {}
  virtual void HideFloatIcon() {}
  virtual bool getNativeLucencyFlag() { return false; }
  virtual void ShowNativeLucency(float, float) {}
  virtual void HideNativeLucency() {}
  virtual void CentermutualPush(int) {}
  virtual void CrossPushAction(int) {}
  virtual void setGameArchive(const std::string&, const std::string&) {}
  virtual void getGameArchive(const std::string&) {}
  virtual void ClearGameArchive(const std::string&) {}
  virtual void UmCustomEvent(const std::string&, const std::string&) {}
  virtual void UmRegisterEvent(const std::string&) {}
  virtual void setUserProperty(const std::string&) {}
  virtual void showProtocol() {}
  virtual void showUserAgreement() {}
  virtual void getGameObbRes(const std::string&) {}
  virtual void getBlockedWords(const std::string&) {}
  virtual int requestChannelValue() { return 0; }
  virtual bool isSingleGame() { return false; }
  virtual bool getCustomSwitch() { return false; }
  virtual void Openforum() {}
  virtual int64_t getNewTime() { return 0; }
  virtual void OpenMoreGame() {}
  virtual bool isSupportExit() { return false; }
  virtual void setVibrator(int64_t) {}

  // Secondary slots: achievements, leaderboards, rating, shortcut, profile and grid games. No
  // implementation of this program offers them; they do nothing and answer false.
  virtual void unlockAchievement(const std::string& /*achievementId*/) {}
  virtual void showAchievements() {}
  virtual void submitScore(const std::string& /*leaderboardId*/, int64_t /*score*/) {}
  virtual void showLeaderboard(const std::string& /*leaderboardId*/) {}
  virtual void showRating() {}
  virtual bool hasShortcut() { return false; }
  virtual void createShortcut() {}
  virtual void showProfile() {}
  virtual bool getGridGamesFlag() { return false; }
  virtual void showGridGames() {}
  virtual void hideGridGames() {}

  // The implementation's name, as the manager's log line shows it.
  virtual std::string ToString() const = 0;

  // A payment record is complete: product id, name and description given. Each missing field is a
  // log line of its own.
  static bool checkPayParams(const ORBPayParams& params);
};

// The implementation for a build without a platform SDK: every operation keeps its default.
class OrbSDKInterfaceDefault : public OrbSDKInterface {
 public:
  std::string ToString() const override { return "QGame.OrbSDKInterfaceDefault"; }
};

}  // namespace QGame
