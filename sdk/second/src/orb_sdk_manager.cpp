/*
 * Gives game code one entry point for login, payment, adverts and queries, and forwards each call
 * to an interface object chosen on first use. Advert calls install their result handler on that
 * object before requesting anything, since a report can arrive from inside the request. The
 * manager and the interface are separate statics, so the interface and its handlers outlive a
 * destroyed manager. Payments are refused while IsLogin is false. Rewarded videos stop game time
 * and keep the old scale in freeze_, which a failure, a close, a reward answer or the manager's
 * destruction restores and clears.
 */
#include "sdk/second/orb_sdk_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/second/orb_game_hooks.h"
#include "sdk/second/orb_sdk_callback.h"
#include "sdk/second/orb_sdk_interface_android.h"
#include "sdk/services/toast_gui.h"

namespace QGame {

engine::Ref<OrbSDKManager> OrbSDKManager::_instance;
std::shared_ptr<OrbSDKInterface> OrbSDKManager::_interface;

namespace {
constexpr const char* kNoAdvertToast = "暂时没有广告！";
constexpr float kToastSeconds = 2.0f;

// An empty action is skipped, so callers may leave out any callback.
void Call(const OrbAction& a) {
  if (a) a();
}

// The order decides: no-advert mode wins over the mini-game platform, and Android is used only
// when neither applies. Each hook is tested before it is called, because the game may leave it
// unset. If IsNoAd answers yes but NoAdInterface is unset or returns null, the result is the
// default interface, not the Android one.
std::shared_ptr<OrbSDKInterface> ChooseInterface() {
  const OrbGameHooks& hooks = OrbGameHooks::Current();
  std::shared_ptr<OrbSDKInterface> chosen;
  if (hooks.IsNoAd && hooks.IsNoAd()) {
    if (hooks.NoAdInterface) chosen = hooks.NoAdInterface();
  } else if (hooks.IsTiKTok && hooks.IsTiKTok()) {
    if (hooks.MiniGameInterface) chosen = hooks.MiniGameInterface();
  } else {
    chosen = std::make_shared<OrbSDKInterfaceAndroid>();
  }
  // A platform the game offers no interface for: nothing is shown, every query answers no.
  if (!chosen) chosen = std::make_shared<OrbSDKInterfaceDefault>();
  return chosen;
}
}  // namespace

// Creates the manager on first use, on an object that survives scene changes, so login state and a
// running freeze are not lost with a scene.
OrbSDKManager& OrbSDKManager::Instance() {
  if (!_instance) {
    engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
    engine::dontDestroyOnLoad(go);
    _instance = &go.addComponent<OrbSDKManager>();
  }
  // Runs on every call, not just the first, so InitCallback has to stay cheap and repeatable.
  OrbSDKCallback::InitCallback();
  return *_instance;
}

// The choice is made once, so the hooks must be in place before the first SDK call. Every later
// call returns the same object and writes the log line again.
OrbSDKInterface& OrbSDKManager::_orbSDKInterface() {
  if (!_interface) _interface = ChooseInterface();
  engine::Log::info("OrbSDKInterface:" + _interface->ToString());
  return *_interface;
}

// Handlers set on the old interface do not move to the new one. Passing null makes the next call
// choose again.
void OrbSDKManager::SetInterface(std::shared_ptr<OrbSDKInterface> orbInterface) {
  _interface = std::move(orbInterface);
}

void OrbSDKManager::onCreated() {
  // A second manager removes itself and leaves the first in charge. The comparison with this
  // matters because _instance may already point at the component being created.
  if (_instance && _instance.get() != this) {
    engine::destroy(*this);
    return;
  }
  _instance = this;
}

void OrbSDKManager::onDestroy() {
  // Only the registered manager clears the pointer; a duplicate being destroyed must not
  // unregister the real one.
  if (_instance.get() == this) _instance.reset();
  // A freeze this manager holds ends with it.
  if (freeze_->has_value()) {
    // The first star reaches the shared record, the second the saved time scale.
    engine::Time::setTimeScale(**freeze_);
    freeze_->reset();
  }
}

// ------------------------------------------------------------------ account and payment

void OrbSDKManager::Login() {
  engine::Log::info(std::string("[OrbSDKManager] ") + kVersion);
  if (IsLogin) {
    engine::Log::info("玩家已经登录");
    return;
  }
  _orbSDKInterface().Login();
}

// Sends nothing when logged out. IsLogin is left unchanged, as this code only reads it.
void OrbSDKManager::LogOut() {
  if (IsLogin) _orbSDKInterface().Logout();
}

void OrbSDKManager::Exit() {
  _orbSDKInterface().Exit();
}

void OrbSDKManager::Pay(const ORBPayParams& params) {
  OrbSDKInterface& iface = _orbSDKInterface();
  if (IsLogin) {
    iface.Pay(&params);
    return;
  }
  // Logged out: the payment never starts. The caller hears so at once rather than never.
  engine::Log::error("支付失败，玩家未登录 payment refused: not logged in");
  // Starts a login, but the payment is not repeated afterwards; the caller has to ask again.
  iface.Login();
  // The handler is copied before it runs, so it stays alive even if it installs a new OnPayResult,
  // for example by calling PayCall.
  if (auto handler = iface.OnPayResult) handler(1, params.productId, params.orderId);
}

// Replaces OnPayResult with one that sorts the result into success and fail. The logged-out path
// returns before that, so an earlier handler stays in place. Once installed, the handler remains
// after the payment and also receives the results of later Pay calls, until something replaces it.
void OrbSDKManager::PayCall(const ORBPayParams& params, std::function<void(const ORBPayParams&)> success,
                            std::function<void(const ORBPayParams&)> fail) {
  OrbSDKInterface& iface = _orbSDKInterface();
  if (!IsLogin) {
    engine::Log::error("支付失败，玩家未登录 payment refused: not logged in");
    iface.Login();
    if (fail) fail(params);
    return;
  }
  // Everything is captured by value, because the answer can come long after params has gone out of
  // scope.
  iface.OnPayResult = [params, success, fail](int code, const std::string& productId, const std::string& orderId) {
    ORBPayParams reported = params;
    // The ids in the answer replace the caller's, even when empty: a payment refused by the
    // parameter check reaches fail with an empty orderId. The other fields stay as requested.
    reported.productId = productId;
    reported.orderId = orderId;
    // Codes other than 0 and 1 call neither callback.
    if (code == 0) {
      engine::Log::info("支付成功");
      engine::Log::info("Payment successful");
      if (success) success(reported);
    } else if (code == 1) {
      engine::Log::info("支付失败");
      engine::Log::info("Payment failed");
      if (fail) fail(reported);
    }
  };
  iface.Pay(&params);
}

void OrbSDKManager::SetPropDeliveredComplete(const std::string& orderId) {
  _orbSDKInterface().SetPropDeliveredComplete(orderId);
}
void OrbSDKManager::submitExtraData(const ORBUserExtraData& data) {
  _orbSDKInterface().submitExtraData(data);
}
void OrbSDKManager::GetGift(const std::string& msg) {
  _orbSDKInterface().Gift(msg);
}

// ------------------------------------------------------------------ queries

bool OrbSDKManager::IsInterFlag() {
  // Asked afresh each time and not cached, so the answer can change between two calls.
  return _orbSDKInterface().getIntersFlag();
}
bool OrbSDKManager::IsVideoFlag() {
  return _orbSDKInterface().getVideoFlag();
}
bool OrbSDKManager::IsHiddenVideoFlag() {
  return _orbSDKInterface().getHiddenVideoFlag();
}
bool OrbSDKManager::IsBigNativeFlag() {
  return _orbSDKInterface().getBigNativeFlag();
}
bool OrbSDKManager::getFloatIconFlag() {
  return _orbSDKInterface().getFloatIconFlag();
}
bool OrbSDKManager::getNativeLucencyFlag() {
  return _orbSDKInterface().getNativeLucencyFlag();
}
int OrbSDKManager::RequestChannelValue() {
  return _orbSDKInterface().requestChannelValue();
}
bool OrbSDKManager::getCustomSwitch() {
  return _orbSDKInterface().getCustomSwitch();
}
bool OrbSDKManager::isSupportExit() {
  return _orbSDKInterface().isSupportExit();
}
bool OrbSDKManager::isSingleGame() {
  return _orbSDKInterface().isSingleGame();
}

// ------------------------------------------------------------------ adverts

std::function<void(const AdParams&)> OrbSDKManager::AdResultHandler(int adType, AdCallbacks callbacks,
                                                                    bool loadFailureFails, OrbAction onEnd) {
  // The handler owns its callbacks and does not capture the manager, so it may be called after the
  // manager is gone.
  return [adType, callbacks = std::move(callbacks), loadFailureFails, onEnd = std::move(onEnd)](const AdParams& p) {
    if (p.adType != adType) return;
    switch (p.adStatus) {
      case AD_SHOW_SUCCESS:
        Call(callbacks.onAdShowSuccess);
        break;
      case AD_LOAD_FAILED:
        // Only banners pass true for loadFailureFails; for the other kinds a load failure is
        // ignored.
        if (loadFailureFails) Call(callbacks.onAdShowFailed);
        break;
      case AD_SHOW_FAILED:
        // Runs before the caller's callback, so that callback already sees the restored time scale
        // and may change it without being overwritten.
        Call(onEnd);
        Call(callbacks.onAdShowFailed);
        break;
      case AD_CLICK:
        Call(callbacks.onAdClicked);
        break;
      case AD_CLOSE:
        Call(onEnd);
        Call(callbacks.OnAdClosed);
        break;
      default:
        break;
    }
  };
}

// Unlike the other adverts, a banner is requested without asking a ready flag first.
void OrbSDKManager::ShowBanner(const std::string& msg, OrbAction onAdShowSuccess, OrbAction onAdShowFailed,
                               OrbAction onAdClicked, OrbAction OnAdClosed) {
  OrbSDKInterface& iface = _orbSDKInterface();
  iface.OnBannerResult =
      AdResultHandler(AD_TYPE_BANNER, {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed}, true);
  iface.ShowBanner(msg);
}

void OrbSDKManager::ShowInters(OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked,
                               OrbAction OnAdClosed) {
  OrbSDKInterface& iface = _orbSDKInterface();
  // Installed even if no advert turns out to be ready, so the callbacks of an earlier call are
  // replaced either way. The not-ready path calls onAdShowFailed directly instead of going through
  // this handler.
  iface.OnIntersResult =
      AdResultHandler(AD_TYPE_INTERSTITIAL, {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed}, false);
  if (!IsInterFlag()) {
    Call(onAdShowFailed);
    return;
  }
  iface.ShowInters();
}

void OrbSDKManager::ShowBigNative(OrbAction onAdShowSuccess, OrbAction onAdShowFailed, OrbAction onAdClicked,
                                  OrbAction OnAdClosed) {
  OrbSDKInterface& iface = _orbSDKInterface();
  iface.OnNativeResult =
      AdResultHandler(AD_TYPE_NATIVEBIG, {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed}, false);
  if (!IsBigNativeFlag()) {
    Call(onAdShowFailed);
    return;
  }
  iface.showBigNative();
}

void OrbSDKManager::ShowFloatIcon(float x, float y, OrbAction onAdShowSuccess, OrbAction onAdShowFailed,
                                  OrbAction onAdClicked, OrbAction OnAdClosed) {
  OrbSDKInterface& iface = _orbSDKInterface();
  iface.OnFloatIconResult =
      AdResultHandler(AD_TYPE_FLOAT_ICON, {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed}, false);
  if (!getFloatIconFlag()) {
    Call(onAdShowFailed);
    return;
  }
  iface.ShowFloatIcon(x, y);
}

void OrbSDKManager::ShowNativeLucency(float x, float y, OrbAction onAdShowSuccess, OrbAction onAdShowFailed,
                                      OrbAction onAdClicked, OrbAction OnAdClosed) {
  OrbSDKInterface& iface = _orbSDKInterface();
  iface.OnNativeLucencyResult =
      AdResultHandler(AD_TYPE_NATIVE_LUCENCY, {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed}, false);
  if (!getNativeLucencyFlag()) {
    Call(onAdShowFailed);
    return;
  }
  iface.ShowNativeLucency(x, y);
}

void OrbSDKManager::ShowReward(OrbAction success, OrbAction fail, OrbAction onAdShowSuccess, OrbAction onAdShowFailed,
                               OrbAction onAdClicked, OrbAction OnAdClosed) {
  // The ready flag is read before ShowVideoKind installs its handlers; true selects the rewarded
  // video, which stops game time.
  ShowVideoKind(true, IsVideoFlag(), std::move(success), std::move(fail),
                {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed});
}

void OrbSDKManager::ShowHidenVideo(OrbAction success, OrbAction fail, OrbAction onAdShowSuccess,
                                   OrbAction onAdShowFailed, OrbAction onAdClicked, OrbAction OnAdClosed) {
  // Here false means that game time keeps running during the video.
  ShowVideoKind(false, IsHiddenVideoFlag(), std::move(success), std::move(fail),
                {onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed});
}

void OrbSDKManager::ShowVideoKind(bool freezes, bool ready, OrbAction success, OrbAction fail, AdCallbacks callbacks) {
  OrbSDKInterface& iface = _orbSDKInterface();
  // The handlers share the freeze record, not the manager, so a report that comes after the manager
  // has gone touches nothing freed.
  auto freeze = freezes ? freeze_ : nullptr;
  // Can run more than once per video. With a scale of 1, the close report restores 1 and empties
  // the record; a reward answer after that finds it empty and leaves the time scale alone. For
  // hidden videos freeze is null and nothing happens.
  OrbAction unfreeze = [freeze] {
    if (!freeze || !freeze->has_value()) return;
    engine::Time::setTimeScale(**freeze);
    freeze->reset();
  };
  // Copied first, because callbacks is moved from on the next line and the not-ready branch still
  // needs this one.
  const OrbAction onAdShowFailed = callbacks.onAdShowFailed;
  iface.OnVideoResult = AdResultHandler(AD_TYPE_VIDEO, std::move(callbacks), false, unfreeze);
  // The reward answer is separate from the advert's status reports: "1" grants, "0" refuses, and
  // any other code only ends the freeze.
  iface.OnRewardVideo = [success, fail, unfreeze](const std::string& code) {
    unfreeze();
    if (code == "1") {
      Call(success);
    } else if (code == "0") {
      Call(fail);
    }
  };
  // This path returns before the freeze, so time is not touched. A caller that gave onAdShowFailed
  // gets that call alone, without a toast and without fail; otherwise the player sees the toast
  // and fail runs.
  if (!ready) {
    if (onAdShowFailed) {
      onAdShowFailed();
    } else {
      const OrbGameHooks& hooks = OrbGameHooks::Current();
      if (hooks.ShowToast) {
        hooks.ShowToast(kNoAdvertToast);
      } else {
        ToastGUI::Instance().ShowToast(kNoAdvertToast, kToastSeconds);
      }
      Call(fail);
    }
    return;
  }
  // Frozen before the request: a request that fails at once reports (and unfreezes) from inside it.
  // A second video while one holds the freeze keeps the scale the first one found.
  if (freeze) {
    // With a scale of 0.5 the first video saves 0.5 and sets 0. A second one finds the record
    // filled; saving again would store 0 and leave the game stopped for good.
    if (!freeze->has_value()) *freeze = engine::Time::timeScale();
    engine::Time::setTimeScale(0);
    iface.ShowReward();
  } else {
    iface.ShowHiddenVideo();
  }
}

// ------------------------------------------------------------------ hiding and the rest

void OrbSDKManager::HidenBanner() {
  // OnBannerResult stays installed, so a close report that follows still reaches the callbacks of
  // the last ShowBanner.
  _orbSDKInterface().HideBanner();
}
void OrbSDKManager::HidenBigNative() {
  _orbSDKInterface().hideBigNative();
}
void OrbSDKManager::HidenFloatIcon() {
  _orbSDKInterface().HideFloatIcon();
}
void OrbSDKManager::HideNativeLucency() {
  _orbSDKInterface().HideNativeLucency();
}
void OrbSDKManager::OpenMoreGame() {
  _orbSDKInterface().OpenMoreGame();
}

}  // namespace QGame
