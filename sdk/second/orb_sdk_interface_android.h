#pragma once
// OrbSDKInterfaceAndroid: the second SDK on Android. Every request becomes one message to the app's
// activity, ReciveMessageFromKiln(int code, String payload) (codes in SendAndroid); queries call the
// activity's method of the same name; answers come back as messages to the "OrbReceive" object
// (OrbSDKCallback), which raises this object's events.
//
// The activity is read once, when the interface is made, from the static field "currentActivity" of
// the engine's player class. A failed send or query is an error line (an information line on a
// desktop run, which has no Java runtime at all); queries then answer false or 0, and a rewarded or
// hidden video that cannot be asked for reports a failed show at once (kind 4, status 505), so
// nothing waits for an answer that cannot come.

#include <string>

#include "engine/platform/java_bridge.h"
#include "sdk/second/orb_sdk_interface.h"

namespace QGame {

class OrbSDKInterfaceAndroid : public OrbSDKInterface {
 public:
  static constexpr const char* kSendMethod = "ReciveMessageFromKiln";

  OrbSDKInterfaceAndroid();

  // The activity; null where there is none.
  engine::JavaObjectRef jo;

  // Sends one message. False (with an error line) when the Java call failed.
  bool SendMessageToAndroid(int Type, const std::string& msg);
  bool SendMessageToAndroid(SendAndroid Type, const std::string& msg) {
    return SendMessageToAndroid(static_cast<int>(Type), msg);
  }

  void Login() override;
  void Logout() override;
  void switchAccount() override;
  void submitExtraData(const ORBUserExtraData& data) override;
  void Exit() override;
  void Pay(const ORBPayParams* params) override;
  void SetPropDeliveredComplete(const std::string& orderId) override;
  void Gift(const std::string& msg) override;
  void ShowSplash() override;
  void ShowBanner(const std::string& msg) override;
  void HideBanner() override;
  bool getIntersFlag() override;
  void ShowInters() override;
  bool getVideoFlag() override;
  void ShowReward() override;
  bool getHiddenVideoFlag() override;
  void ShowHiddenVideo() override;
  bool getBigNativeFlag() override;
  void showBigNative() override;
  void hideBigNative() override;
  bool getFloatIconFlag() override;
  void ShowFloatIcon(float posx, float posy) override;
  void HideFloatIcon() override;
  bool getNativeLucencyFlag() override;
  void ShowNativeLucency(float posx, float posy) override;
  void HideNativeLucency() override;
  void CentermutualPush(int valueType) override;
  void CrossPushAction(int type) override;
  void setGameArchive(const std::string& version, const std::string& data) override;
  void getGameArchive(const std::string& version) override;
  void ClearGameArchive(const std::string& version) override;
  void UmCustomEvent(const std::string& eventId, const std::string& eventData) override;
  void UmRegisterEvent(const std::string& eventdata) override;
  void setUserProperty(const std::string& param) override;
  void showProtocol() override;
  void showUserAgreement() override;
  void getGameObbRes(const std::string& version) override;
  void getBlockedWords(const std::string& words) override;
  int requestChannelValue() override;
  bool isSingleGame() override;
  bool getCustomSwitch() override;
  void Openforum() override;
  int64_t getNewTime() override;
  void OpenMoreGame() override;
  bool isSupportExit() override;
  void setVibrator(int64_t vibratorTime) override;

  std::string ToString() const override { return "QGame.OrbSDKInterfaceAndroid"; }

 private:
  engine::JavaResult query(const std::string& method, engine::JavaType type);
  void reportVideoNotAsked(const std::string& why);
};

}  // namespace QGame
