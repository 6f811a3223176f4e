#pragma once
// MiniGameManager: the second SDK's platform interface for the mini-game platforms. It forwards
// every call to an inner implementation picked once by the build's channel: "WXInterfaceMini" on
// WeiXin, "TiTokInterfaceMini" on TikTok (looked up by name among the registered classes, the game's
// own first), the default implementation otherwise. A build that lacks the named implementation gets
// the default one with an error line, never an empty interface.

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/second/orb_sdk_interface.h"

namespace game {

class MiniGameManager : public QGame::OrbSDKInterface {
 public:
  static constexpr const char* kWeiXinInterface = "WXInterfaceMini";
  static constexpr const char* kTikTokInterface = "TiTokInterfaceMini";

  // The mini-game configuration the platform answers from.
  struct MiniGameConfig {
    int channelValue;
    bool singleGame;
  };
  static inline MiniGameConfig config{0, false};

  MiniGameManager();

  // The inner implementation (never null).
  QGame::OrbSDKInterface& inner() const { return *_interface; }

  void Login() override { _interface->Login(); }
  void Logout() override { _interface->Logout(); }
  void switchAccount() override { _interface->switchAccount(); }
  void submitExtraData(const QGame::ORBUserExtraData& d) override { _interface->submitExtraData(d); }
  void Exit() override { _interface->Exit(); }
  void Pay(const QGame::ORBPayParams* p) override { _interface->Pay(p); }
  void SetPropDeliveredComplete(const std::string& orderId) override { _interface->SetPropDeliveredComplete(orderId); }
  void Gift(const std::string& msg) override { _interface->Gift(msg); }
  void ShowSplash() override { _interface->ShowSplash(); }
  void ShowBanner(const std::string& msg) override { _interface->ShowBanner(msg); }
  void HideBanner() override { _interface->HideBanner(); }
  bool getIntersFlag() override { return _interface->getIntersFlag(); }
  void ShowInters() override { _interface->ShowInters(); }
  bool getVideoFlag() override { return _interface->getVideoFlag(); }
  void ShowReward() override { _interface->ShowReward(); }
  bool getHiddenVideoFlag() override { return _interface->getHiddenVideoFlag(); }
  void ShowHiddenVideo() override { _interface->ShowHiddenVideo(); }
  bool getBigNativeFlag() override { return _interface->getBigNativeFlag(); }
  void showBigNative() override { _interface->showBigNative(); }
  void hideBigNative() override { _interface->hideBigNative(); }
  bool getFloatIconFlag() override { return _interface->getFloatIconFlag(); }
  void ShowFloatIcon(float x, float y) override { _interface->ShowFloatIcon(x, y); }
  void HideFloatIcon() override { _interface->HideFloatIcon(); }
  bool getNativeLucencyFlag() override { return _interface->getNativeLucencyFlag(); }
  void ShowNativeLucency(float x, float y) override { _interface->ShowNativeLucency(x, y); }
  void HideNativeLucency() override { _interface->HideNativeLucency(); }
  void CentermutualPush(int valueType) override { _interface->CentermutualPush(valueType); }
  void CrossPushAction(int type) override { _interface->CrossPushAction(type); }
  void setGameArchive(const std::string& version, const std::string& data) override {
    _interface->setGameArchive(version, data);
  }
  void getGameArchive(const std::string& version) override { _interface->getGameArchive(version); }
  void ClearGameArchive(const std::string& version) override { _interface->ClearGameArchive(version); }
  void showProtocol() override { _interface->showProtocol(); }
  void showUserAgreement() override { _interface->showUserAgreement(); }
  void getGameObbRes(const std::string& version) override { _interface->getGameObbRes(version); }
  void getBlockedWords(const std::string& words) override { _interface->getBlockedWords(words); }
  bool getCustomSwitch() override { return _interface->getCustomSwitch(); }
  void Openforum() override { _interface->Openforum(); }
  // Analytics go to the SDK's analytics interface; this build has none, so they are dropped.
  void UmCustomEvent(const std::string&, const std::string&) override {}
  void UmRegisterEvent(const std::string&) override {}
  void setUserProperty(const std::string&) override {}
  // Answered here.
  int requestChannelValue() override { return config.channelValue; }
  bool isSingleGame() override { return config.singleGame; }
  // The millisecond part (0..999) of the current local time.
  int64_t getNewTime() override;

  std::string ToString() const override { return "MiniGameManager"; }

  // The implementation named `typeName`, or the default one (with an error line) when the build has
  // none of that name or it is no platform interface.
  static std::shared_ptr<QGame::OrbSDKInterface> FindInterface(const std::string& typeName);

 private:
  // The inner implementation raises its events through this one's slots, which the SDK sets.
  void relayEvents();

  std::shared_ptr<QGame::OrbSDKInterface> _interface;
};

}  // namespace game
