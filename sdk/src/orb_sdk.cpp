/*
 * Connects the game's channel interface to OrbSDKManager and its platform interface. OnCreate
 * installs the platform's callbacks, and these lead back into the OnLoginResult, OnLoginOut,
 * OnPayCallback and OnGiftCallBack methods here, which inform the game's listener or the stored
 * login callbacks. Advert calls pass closures that forward events to the shared handlers in
 * QGameADListener. Analytics leave by two routes: events through the object created in OnCreate,
 * user properties through the interface.
 */
#include "sdk/orb_sdk.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "sdk/qgame_sdk.h"
#include "sdk/sdk_text.h"
#include "sdk/second/orb_sdk_manager.h"
#include "sdk/services/device_info.h"
#include "sdk/services/q_json.h"

namespace QGame {

namespace {
void Log(const std::string& text) {
  QGameSdk::Log(text);
}
OrbSDKManager& Manager() {
  return OrbSDKManager::Instance();
}
OrbSDKInterface& Interface() {
  return OrbSDKManager::_orbSDKInterface();
}

// This and the next three helpers capture the handler by reference, so it must outlive the advert.
// The callers pass the static handlers of QGameADListener, never a local.
OrbAction ShowSuccess(ADResultHandler& h) {
  return [&h] { h.InvokeOnShowSuccess(); };
}
OrbAction ShowFail(ADResultHandler& h) {
  return [&h] { h.InvokeOnShowFail(); };
}
OrbAction Clicked(ADResultHandler& h) {
  return [&h] { h.InvokeOnAdClicked(); };
}
OrbAction Closed(ADResultHandler& h) {
  return [&h] { h.InvokeOnAdClosed(); };
}
}  // namespace

// A replaceable function, so the way the process ends can be swapped. With a running App the exit
// code is not used; without one, std::exit receives it.
std::function<void(int)> OrbSdk::QuitApplication = [](int exitCode) {
  if (engine::App* app = engine::App::current()) {
    app->quit();
  } else {
    std::exit(exitCode);
  }
};

OrbSdk::OrbSdk() = default;
OrbSdk::~OrbSdk() {
  *alive_ = false;
}

void OrbSdk::OnCreate() {
  engine::Log::info("[OrbSdk] OnCreate...");
  // Track calls through this pointer, so OnCreate has to run before the first event.
  _kilnPlayerJava = std::make_unique<AndroidKilnPlayerInstance>();
  // The manager brings the receiver of the activity's answers: answers to calls that go to the
  // interface directly (gifts) must find it too.
  Manager();
  OrbSDKInterface& iface = Interface();
  // The callbacks stay in the interface, which this object doesn't own, and capture a raw `this`.
  // Holding alive_ weakly lets them notice that the channel is gone; a strong copy would keep the
  // token alive and defeat the test.
  std::weak_ptr<bool> alive = alive_;
  auto guard = [alive] { return !alive.expired(); };
  iface.OnLoginSuccess = [this, guard](const std::string&) {
    engine::Log::info("登录成功,进入游戏...");
    engine::Log::info("Login successful, enter the game...");
    if (guard()) OnLoginResult(true);
  };
  iface.OnLoginFail = [this, guard] {
    engine::Log::error("登录失败！");
    engine::Log::error("Login failed!");
    if (guard()) OnLoginResult(false);
  };
  // Only logs and touches no member, so it needs no guard; the same holds for the failure callback
  // below.
  iface.OnInitSDKSuccessful = [] {
    engine::Log::info("初始化成功，登录游戏");
    engine::Log::info("SDK Initialization succeeded. Login to the game");
  };
  iface.OnInitSDKFail = [] {
    engine::Log::error("SDK初始化失败！");
    engine::Log::error("SDK initialization failed!");
  };
  // An account switch is handled as a new successful login, including the role record that
  // OnLoginResult submits.
  iface.OnSwitchAccount = [this, guard] {
    engine::Log::error("切换账号成功！");
    engine::Log::error("Account switching succeeded");
    if (guard()) OnLoginResult(true);
  };
  iface.OnLoginOut = [this, guard] {
    engine::Log::error("登出账号成功！");
    engine::Log::error("Account logout succeeded");
    if (guard()) OnLoginOut();
  };
  iface.OnRedeemResult = [this, guard](int propNumber, const std::string& propType, const std::string& msg) {
    if (guard()) OnGiftCallBack(propNumber, propType, msg);
  };
  iface.OnPayResult = [this, guard](int code, const std::string& productId, const std::string& orderId) {
    if (guard()) OnPayCallback(code, productId, orderId);
  };
  engine::Log::info("[OrbSdk] OnCreate Done!");
}

void OrbSdk::InitSdk(SdkAction success, SdkAction) {
  Log("[OrbSdk] InitSdk 成功");
  if (success) success();
}

void OrbSdk::Login(SdkAction success, SdkAction fail) {
  Log("[OrbSdk] Login...");
  // Both callbacks are stored before the manager is called, so an answer that arrives during that
  // call finds them.
  _loginSuccess = ActionHandler<>(std::move(success));
  _loginFail = ActionHandler<>(std::move(fail));
  Manager().Login();
  OnLoginResult(true);
}

// Only the role id comes from the device; all other fields are constants.
ORBUserExtraData OrbSdk::PlaceholderRoleRecord() {
  return ORBUserExtraDataBuilder()
      .dataType(2)
      .roleID(DeviceInfo::UniqueId())
      .roleName("角色名称")
      .roleLevel("1")
      .serverID(12345)
      .serverName("1大区")
      .moneyNum(100)
      .vip("1")
      .roleGender(1)
      .professionID("123")
      .professionName("圣骑士")
      .power("123456789")
      .partyID("123")
      .partyName("宇宙无敌超级厉害帮")
      .builder();
}

void OrbSdk::OnLoginResult(bool result) {
  if (!result) {
    _loginFail.Invoke(true);
  } else {
    // The game's callback runs before the role record is submitted.
    _loginSuccess.Invoke(true);
    Manager().submitExtraData(PlaceholderRoleRecord());
  }
  // Cleared after either result, so the callbacks of one login don't linger into the next.
  _loginSuccess.Clear();
  _loginFail.Clear();
}

// Two channels end the process on logout; on the rest this only logs.
void OrbSdk::OnLoginOut() {
  Log("[OrbSdk] OnLoginOut");
  const ChannelName channel = GetChannelName();
  if (channel != ChannelName::_4399_AD && channel != ChannelName::_4399) return;
  Log("[OrbSdk] _4399,_4399_AD 特殊处理，登出时杀掉游戏进程");
  // Where the platform supports it, its exit call is made first, since nothing can be shown once
  // the application quits.
  if (IsSupportExitRetention()) Exit();
  if (QuitApplication) QuitApplication(0);
}

// Code 0 is a paid order and code 1 a failed one; other codes reach neither the listener nor the
// manager.
void OrbSdk::OnPayCallback(int code, const std::string& productId, const std::string& orderId) {
  if (code == 0) {
    if (SdkListener()) SdkListener()->InvokeOnPayResult(true, productId, orderId);
    // Comes after the listener, so the game has handled the purchase before the order is marked as
    // delivered. A failed payment is never marked.
    Manager().SetPropDeliveredComplete(orderId);
  } else if (code == 1) {
    if (SdkListener()) SdkListener()->InvokeOnPayResult(false, productId, orderId);
  }
}

void OrbSdk::OnGiftCallBack(int propNumber, const std::string& propType, const std::string& msg) {
  Log(SdkText::Format("[OrbSdk] OnGiftCallBack propNumber:{0} propType:{1}  msg:{2}",
                      {std::to_string(propNumber), propType, msg}));
  // Only the exact text "success" counts as success; other messages, including a different letter
  // case, are reported as failure.
  if (SdkListener()) SdkListener()->InvokeOnGiftResult(msg == "success", propNumber, propType);
}

// ------------------------------------------------------------------ adverts

void OrbSdk::ShowBanner(BannerType bannerType) {
  Log(SdkText::Format("[OrbSdk] ShowBanner arg：{0}", {EnumName(bannerType)}));
  ADResultHandler& h = QGameADListener::BannerHandler;
  // The manager takes the banner type as text holding the enum's number, not its name.
  Manager().ShowBanner(std::to_string(static_cast<int>(bannerType)), ShowSuccess(h), ShowFail(h), Clicked(h),
                       Closed(h));
}

void OrbSdk::HideBanner() {
  Log("[OrbSdk] HideBanner");
  Interface().HideBanner();
}

bool OrbSdk::HasInters() {
  const bool flag = Manager().IsInterFlag();
  Log(SdkText::Format("[OrbSdk] HasInters flag:{0}", {SdkText::Bool(flag)}));
  return flag;
}

void OrbSdk::ShowInters(const std::string& scene, SdkAction onClose) {
  Log("[OrbSdk] ShowInters scene:" + scene);
  ADResultHandler& h = QGameADListener::InterHandler;
  // The close event goes to the shared handler first and then to this caller's own `onClose`,
  // which is captured by value because the advert closes after this method may have returned.
  Manager().ShowInters(ShowSuccess(h), ShowFail(h), Clicked(h), [&h, onClose] {
    h.InvokeOnAdClosed();
    if (onClose) onClose();
  });
}

bool OrbSdk::HasBigNative() {
  const bool flag = Manager().IsBigNativeFlag();
  Log(SdkText::Format("[OrbSdk] HasBigNative flag:{0}", {SdkText::Bool(flag)}));
  return flag;
}

void OrbSdk::ShowBigNative(const std::string& scene) {
  Log("[OrbSdk] ShowBigNative scene:" + scene);
  ADResultHandler& h = QGameADListener::BigNativeHandler;
  Manager().ShowBigNative(ShowSuccess(h), ShowFail(h), Clicked(h), Closed(h));
}

void OrbSdk::HideBigNative() {
  Log("[OrbSdk] HideBigNative");
  Interface().hideBigNative();
}

void OrbSdk::ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) {
  Log("[OrbSdk] ShowVideo sceneName：" + sceneName);
  ADResultHandler& h = QGameADListener::VideoHandler;
  // One outcome per request: a failed show followed by a refused reward must not fail twice.
  auto settled = std::make_shared<bool>(false);
  // Each copy of `once` shares the one flag through the shared pointer. The flag is set before the
  // action runs, so a callback that triggers another outcome from inside is ignored too.
  auto once = [settled](const SdkAction& a) {
    if (*settled) return;
    *settled = true;
    if (a) a();
  };
  // If the show fails, the handler is told and `fail` runs; a refused reward after that finds the
  // flag set and does nothing. Handler events don't pass through `once`, so they are all
  // forwarded.
  Manager().ShowReward([once, success] { once(success); }, [once, fail] { once(fail); }, ShowSuccess(h),
                       [&h, once, fail] {
                         h.InvokeOnShowFail();
                         once(fail);
                       },
                       Clicked(h), Closed(h));
}

bool OrbSdk::HasVideo() {
  const bool flag = Manager().IsVideoFlag();
  Log(SdkText::Format("[OrbSdk] HasVideo flag：{0}", {SdkText::Bool(flag)}));
  return flag;
}

void OrbSdk::ShowFloatIconAd(float posX, float posY) {
  Log(SdkText::Format("[OrbSdk] ShowFloatIconAd posX：{0} posY:{1}", {SdkText::Float(posX), SdkText::Float(posY)}));
  ADResultHandler& h = QGameADListener::FloatIconHandler;
  Manager().ShowFloatIcon(posX, posY, ShowSuccess(h), ShowFail(h), Clicked(h), Closed(h));
}

void OrbSdk::HideFloatIcon() {
  Log("[OrbSdk] HideFloatIcon");
  Interface().HideFloatIcon();
}

// ------------------------------------------------------------------ platform

bool OrbSdk::IsSupportExitRetention() {
  const bool flag = Manager().isSupportExit();
  Log(SdkText::Format("[OrbSdk] isSupportExit flag:{0}", {SdkText::Bool(flag)}));
  return flag;
}

// Makes the same platform call as Exit; only the log line differs.
void OrbSdk::PopUpExitRetention() {
  Log("[OrbSdk] PopUpExitRetention");
  Interface().Exit();
}

bool OrbSdk::HasExit() {
  Log("[OrbSdk] HasExit 返回true");
  return true;
}

void OrbSdk::Exit() {
  Log("[OrbSdk] Exit");
  Interface().Exit();
}

// Asks the manager and writes a log line on each call, so the checks built on it, such as
// HasMoreGame and HasGameCounsel, do so too.
ChannelName OrbSdk::GetChannelName() {
  const auto name = static_cast<ChannelName>(Manager().RequestChannelValue());
  Log(SdkText::Format("[OrbSdk] GetChannelName result:{0}", {EnumName(name)}));
  return name;
}

// True for each channel except the two named here, so a newly added channel gets it by default.
bool OrbSdk::HasGameCounsel() {
  const ChannelName name = GetChannelName();
  return name != ChannelName::HuaWei_Sea && name != ChannelName::Honor_Sea;
}

// Returns without a result. The outcome comes later through the interface's OnPayResult, which
// OnCreate routes to OnPayCallback.
void OrbSdk::Pay(int price, const std::string& productId, const std::string& productName,
                 const std::string& productDesc) {
  Log(SdkText::Format("[OrbSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3}",
                      {std::to_string(price), productId, productName, productDesc}));
  Manager().Pay(ORBPayParamsBuilder()
                    .productId(productId)
                    .productName(productName)
                    .productDesc(productDesc)
                    .price(price)
                    .build());
}

bool OrbSdk::CanGift() {
  Log("[OrbSdk] CanGift result:true ");
  return true;
}

// The answer arrives through OnRedeemResult and ends in OnGiftCallBack, so OnCreate must have
// installed the callbacks first.
void OrbSdk::Gift(const std::string& giftCode) {
  Log("[OrbSdk] Gift giftCode:" + giftCode + " ");
  Interface().Gift(giftCode);
}

bool OrbSdk::HasMoreGame() {
  const bool flag = GetChannelName() == ChannelName::Oppo;
  Log(SdkText::Format("[OrbSdk] HasMoreGame flag:{0} ", {SdkText::Bool(flag)}));
  return flag;
}

void OrbSdk::OpenMoreGame() {
  Log("[OrbSdk] OpenMoreGame");
  Interface().OpenMoreGame();
}

bool OrbSdk::GetSpecialGameSwitch() {
  const bool flag = Manager().getCustomSwitch();
  Log(SdkText::Format("[OrbSdk] GetSpecialGameSwitch result：{0}", {SdkText::Bool(flag)}));
  return flag;
}

// ------------------------------------------------------------------ analytics

void OrbSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  // Logs the items as given, while the event below carries the converted ones: a bool true is
  // logged as it is but sent as the text "true".
  Log(SdkText::Format("[OrbSdk] Track eventName：{0} items:{1} level:{2}",
                      {eventName, QJson::ToJson(items), EnumName(level)}));
  nlohmann::ordered_json event;
  event["eventName"] = eventName;
  event["data"] = KVItemsExtension::ToTrackDictionaryData(items);
  // Sent as the enum's number, so reordering EventLevel would change what is reported.
  event["level"] = static_cast<int>(level);
  _kilnPlayerJava->Call("ReportEvent", QJson::Dump(event));
}

void OrbSdk::TrackUserProperty(const KVItems& items) {
  Log("[OrbSdk] TrackUserProperty items:" + QJson::ToJson(items));
  // The same conversion as for events, so null and bool values look alike in both routes.
  Interface().setUserProperty(QJson::ToJson(KVItemsExtension::ToTrackDictionaryData(items)));
}

}  // namespace QGame
