/*
 * Gives the game one interface to whichever channel it runs on. Control starts at the public
 * OnCreate, which keeps the listener and then runs the channel's own OnCreate(); contract calls go
 * to the channel's override or, without one, to the default in this class. Answers come back as
 * return values or through callbacks passed with the call, and some operations report nothing to
 * the caller. The listener, the HTTP client, the learnt IP and the alive flag are members of the
 * channel object, reached by channels through the public accessors where there are any.
 */
#pragma once
// BaseSdk: the base of every channel adapter. It declares the whole channel contract as overridable
// operations, each with a default that is safe on a channel without that feature: one facade log
// line ("[QGAME_KILN] ..." in debug mode only) and then "not supported" in the form the caller
// expects (false, zero, an empty text, or the failure callback). A few defaults do real work every
// channel shares: HTTP, toasts, network time, the public IP and area, the overseas rule, device type
// and screen size, and the Android asset listing. A channel overrides only what its platform offers.
//
// Callbacks are only invoked when given. Everything runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "sdk/bask_sdk_listener.h"
#include "sdk/kv_items.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_class_registry.h"
#include "sdk/sdk_enums.h"
#include "sdk/sdk_records.h"
#include "sdk/services/http_results.h"
#include "sdk/services/qgp_api_response_fwd.h"

namespace QGame {

// Named only, because this header uses it just by reference and inside engine::Ref; code that
// calls the client needs its full header.
class QHttpClient;
class IWeChatGameClubBtn;
namespace detail {
// Stays incomplete here, which a shared_ptr member allows; only code that creates or reads the
// cache needs the definition.
struct IpCache;
}

using RequestProductInfoResult = std::function<void(bool success, const std::vector<ProductInfo>& infos)>;
using RequestSubscribeStatesResult = std::function<void(bool success, const std::vector<SubscribeState>& states)>;

// InitSdk and the protected OnCreate() have no default here, so a channel cannot be instantiated
// until it defines both. No operation declares a default argument, and that is worth keeping: C++
// takes default arguments from the static type but the body from the object, so differing defaults
// in a channel would make a call depend on the pointer type used.
class BaseSdk : public SdkObject {
 public:
  // A static is not virtual: read through BaseSdk it gives "BaseSdk" even when the object is a
  // derived channel.
  static constexpr const char* kSimpleName = "BaseSdk";

  ~BaseSdk() override;
  // A copy would share the alive flag and the IP cache with the original, so one flag would have
  // to speak for two objects. Deleting the copy operations also keeps the compiler from generating
  // moves.
  BaseSdk(const BaseSdk&) = delete;
  BaseSdk& operator=(const BaseSdk&) = delete;

  // Stores the listener, then runs the channel's own OnCreate(). Called once, by the facade.
  void OnCreate(std::shared_ptr<BaskSdkListener> sdkListener);
  // Returns a reference to the member, so it shows a later replacement too. Copy the pointer to
  // keep the present listener alive across a SetSdkListener call.
  const std::shared_ptr<BaskSdkListener>& SdkListener() const { return sdkListener_; }
  // Swaps the listener only; unlike OnCreate it does not run the channel's set-up again.
  void SetSdkListener(std::shared_ptr<BaskSdkListener> listener) { sdkListener_ = std::move(listener); }
  // This channel's client, made on first use; its object survives scene loads.
  QHttpClient& HttpClient();

  // The learnt public IP (GetIp / GetNTP), if any.
  bool HasCacheIp() const;
  // Returned by value, so the text stays valid if the cache changes later. HasCacheIp() tells
  // whether there is an address at all.
  std::string CachedIp() const;

  // ----------------------------------------------------------------- the channel contract
  virtual void InitSdk(SdkAction success, SdkAction fail) = 0;
  // The two strings passed to success have the same type and no names, so a channel and its caller
  // must agree on their order.
  virtual void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction fail);
  virtual void Login(SdkAction success, SdkAction fail);
  virtual void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail);
  // Queries such as this one are separate from the action they belong to, and nothing here forces
  // a caller to ask first. An override of the action therefore has to cope with being called while
  // the query would answer false.
  virtual bool HasVideo();
  virtual bool HasInters();
  virtual void ShowInters(const std::string& scene, SdkAction onClose);
  // Differs from ShowInters by also reporting the moment of showing. Neither takes a failure
  // callback, so an override has no separate way to tell the caller that nothing was shown.
  virtual void ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose);
  virtual void ShowBanner(BannerType bannerType);
  virtual void HideBanner();
  virtual bool HasBigNative();
  virtual void HideBigNative();
  virtual void ShowBigNative(const std::string& scene);
  virtual bool HasNative();
  virtual void ShowNativeAd(const std::string& scene);
  virtual void HideNative();
  virtual void ShowFloatIconAd(float posX, float posY);
  virtual void HideFloatIcon();
  virtual void ShowCustomAd(int type, float x, float y);
  virtual void HideCustomAd(int type);
  // Keyed by `sceneId`, which HideCustomAdPos takes as well, whereas ShowCustomAd is keyed by an
  // integer type. The pivot pair comes before the position pair, and swapping them still compiles.
  virtual void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
  virtual void HideCustomAdPos(const std::string& sceneId);
  virtual bool GetTemplateAdFlag();
  virtual void ShowTemplateAd(const std::string& scene);
  virtual void HideTemplateAd();
  virtual bool GetNativeIconFlag();
  virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
  virtual void HideNativeIcon();
  virtual bool GetBlockFlag();
  virtual void ShowBlock(const std::string& scene);
  virtual void HideBlock();
  virtual bool GetNavigateBoxBannerFlag();
  virtual void ShowNavigateBoxBanner(const std::string& scene);
  virtual void HideNavigateBoxBanner();
  virtual bool GetPatchAdFlag();
  // Four floats in a row: position first, then size. The compiler cannot catch a mixed-up order.
  virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                           float widthNormalize, float heightNormalize);
  virtual void HidePatchAd();
  virtual void SetADLoadingState(bool isOn);
  virtual bool IsSupportExitRetention();
  virtual void PopUpExitRetention();
  virtual bool HasExit();
  virtual void Exit();
  virtual ChannelName GetChannelName();
  virtual bool HasGameCounsel();
  virtual void OpenReview();
  virtual void OpenNativeReview();
  virtual void OpenStore(const std::string& pkm);
  virtual std::string GetNetWorkCountryIso();
  virtual DeviceType GetDeviceType();
  virtual NetworkType GetNetworkType();
  virtual std::string GetSDKUserID();
  virtual std::string GetSdkUID();
  virtual std::string GetDeviceUniqueID();
  virtual engine::Vec2 GetMiniGameScreenSize();
  virtual bool CanRecord();
  virtual bool StartRecord();
  virtual bool StopRecord();
  virtual float GetRecordDuration();
  virtual bool CanShareRecord();
  // Cancelling is an outcome of its own beside success and failure, so a caller that must carry on
  // in every case has to supply all three callbacks.
  virtual void ShareRecord(SdkAction success, SdkFail fail, SdkAction cancel, const std::string& title,
                           const std::vector<std::string>& topics);
  virtual void ClearRecord();
  virtual void OpenCustomerService(SdkAction success, SdkAction fail);
  virtual bool HasCustomerService();
  virtual bool IsSupportShortcut();
  virtual void CreateShortcut(SdkAction success, SdkAction fail);
  // Returns nothing and takes no callback, so the outcome of a purchase cannot be learnt from this
  // call itself.
  virtual void Pay(int price, const std::string& productId, const std::string& productName,
                   const std::string& productDesc);
  virtual void RestoreCompletedPayInfo(SdkResult<std::vector<std::string>> success, SdkFail fail);
  // One callback serves both outcomes, here and in RequestSubscribeStates; its receiver should
  // look at the success flag before using the list.
  virtual void RequestProductInfo(RequestProductInfoResult complete);
  virtual void RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew);
  virtual void Gift(const std::string& giftCode);
  virtual bool CanGift();
  // The three overloads differ in the type of `value`. An int or float matches exactly and a bool
  // becomes an int, but a double or an int64_t converts equally well to int and float, so such a
  // call is ambiguous and needs a cast.
  virtual void DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                        EventLevel level);
  virtual void DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level);
  virtual void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  // The level is the second argument here but the last one in the KVItems overload of
  // DoEventMultiple.
  virtual void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                        const std::vector<QValue>& keyValues);
  virtual void DoEventMultiple(const std::string& eventName, const std::vector<QValue>& keyValues);
  virtual void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
  // Overriding one overload leaves the other at this class's default, and also hides it for calls
  // made through the channel's own type. The same holds for the other overloaded operations.
  virtual void SetUserProperty(const std::vector<QValue>& data);
  virtual void SetUserProperty(const KVItems& items);
  virtual void TrackUserProperty(const KVItems& items);
  virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);
  virtual void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        SdkAction result);
  virtual void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
  virtual void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                 const std::string& query, SdkAction success);
  virtual void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                const std::string& taskId, const std::string& ext, SdkAction success);
  // The button is shared with the caller, and its type is only declared in this header, so using
  // it needs the full definition.
  virtual std::shared_ptr<IWeChatGameClubBtn> CreateWeChatGameClubButton(int left, int top, int width, int height,
                                                                         const std::string& imageUrl);
  // success receives nothing (std::nullopt) when the platform answered a null array.
  virtual void GetWeChatGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                                     SdkResult<std::optional<std::vector<GameClubDataByType>>> success, SdkFail fail);
  virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                               SdkAction success, SdkFail fail);
  virtual void GetShareTaskDetail(const std::string& taskId, SdkResult<std::vector<ShareTaskDetailInfo>> success,
                                  SdkFail fail);
  virtual void GetRankData(const RankData& rankData, SdkResult<std::vector<RankResponseInfo>> success, SdkFail fail);
  virtual void UploadUserRankData(const UpScore& upScore, SdkAction success, SdkFail fail);
  virtual void RequestRemoteConfig(SdkResult<std::string> complete);
  virtual void PlayMiniGameBgm(const std::string& url);
  virtual void StopMiniGameBgm();
  virtual void UmaTrackEvent(const std::string& eventId);
  virtual void UmaTrackEvent(const std::string& eventId, const std::vector<QValue>& keyValues);
  virtual void HttpPost(const std::string& url, const std::string& data, SdkResult<HttpPostSuccessResult> success,
                        SdkFail fail, const HttpHeaders& header, int timeOut);
  virtual void HttpGet(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
                       const HttpHeaders& header, int timeOut);
  virtual int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
  virtual void CloudArchive_Initialize(SdkAction success, SdkFail fail);
  virtual void CloudArchive_GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail fail);
  virtual void CloudArchive_GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success,
                                    SdkFail fail);
  // Neither this nor CloudArchive_UploadSync returns a result or takes a callback, so a caller
  // gets no word here on whether the data was stored.
  virtual void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  virtual void CloudArchive_UploadSync();
  virtual bool IsSeaApp();
  virtual void GetNTP(SdkResult<int64_t> success, SdkFail fail);
  virtual void GetIp(SdkResult<std::string> success, SdkFail fail);
  virtual void GetArea(SdkResult<AreaData> success, SdkFail fail);
  virtual bool HasMoreGame();
  virtual void OpenMoreGame();
  virtual void MPush_ReqItems(const std::string& planId, int count, SdkResult<MPushReqItemsData> success,
                              SdkFail fail);
  virtual void MPush_ClickItem(const MPushContent& content, SdkAction success, SdkFail fail);
  // The forward header of the JSON library is enough because the body is passed by reference. An
  // ordered_json keeps its keys in insertion order, where the plain json type sorts them.
  virtual void QGPApi_User(const std::string& route, const nlohmann::ordered_json& body,
                           SdkResult<QGPApiResponse<>> response, SdkFail fail);
  virtual bool GetSpecialGameSwitch();
  virtual bool IsEnterFromSidebar();
  virtual bool IsSupportSidebar();
  virtual void NavigateToSidebar(SdkAction success, SdkFail fail);
  virtual bool CanShareVideoToRank();
  virtual void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                const std::vector<std::string>& topics, SdkResult<ShareAppSuccessResult> success,
                                SdkFail fail, SdkAction cancel);
  // Delivers the same response type as RequestVideoTimeRank, so one receiver can serve both. Only
  // this one takes a rank type, placed between the count and the toast flag.
  virtual void RequestVideoLikeRank(const std::string& tag, SdkResult<QGameHttpModel::VideoRankRsp> success,
                                    SdkFail fail, int numOfTop, QGameHttpModel::RankType rankType, bool showToast);
  virtual void RequestVideoTimeRank(const std::string& tag, SdkResult<QGameHttpModel::VideoRankRsp> success,
                                    SdkFail fail, int numOfTop, bool showToast);
  // All three callbacks have the same type and are told apart by position alone: success, fail,
  // complete.
  virtual void NavigateToVideoView(const std::string& videoId, SdkAction success, SdkAction fail, SdkAction complete);
  virtual void SkipSubscribePage();
  virtual std::vector<std::string> GetAAAndroidBundleFiles();
  // Virtual, so a channel may answer from its own source; the static ListAndroidAssets below
  // passes by any such override.
  virtual std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  virtual void ShowPrivacy();
  virtual bool IsEURegion();
  virtual void GetGameJson(const std::string& matchVersion, SdkResult<std::string> onDataReceived);
  virtual bool IsSupportPrivacyBtn();
  virtual void OpenWifiSettings();
  virtual void OpenPhoneSettings();
  virtual void PhoneVibrate(const std::string& type);

  // The overseas rule for a channel setting; `channelName` is the channel's own sub-channel.
  static bool SeaRule(AppChannel channel, ChannelName channelName);
  // The file-name parts of the ".bundle" entries, without duplicates.
  static std::vector<std::string> BundleFileNames(const std::vector<std::string>& entries);
  // The platform's own listing (empty where there is no Android runtime).
  static std::vector<std::string> ListAndroidAssets(const std::string& dir);
  // Name of the platform call Exit() uses, as its log line shows it.
  static constexpr const char* kQuitCallName = "engine::App::quit";

 protected:
  // Protected, so that a BaseSdk is built only as part of a derived channel.
  BaseSdk();
  // Runs from the public OnCreate after the listener is stored, so an implementation can already
  // use SdkListener(). Overriding it hides the public one-argument form for calls through the
  // channel's own type; that form remains reachable through a BaseSdk reference.
  virtual void OnCreate() = 0;

 private:
  // Shared ownership: the listener lives at least as long as the channel holds it, whatever the
  // caller does with its own pointer.
  std::shared_ptr<BaskSdkListener> sdkListener_;
  engine::Ref<QHttpClient> _httpClient;
  std::shared_ptr<detail::IpCache> ipCache_;  // _hasCacheIp, _ip
  // Callbacks of requests still in flight check this before touching the channel.
  std::shared_ptr<bool> alive_;
};

}  // namespace QGame
