#pragma once
// QGameSdk: the one process-wide facade the game talks to. It owns exactly one channel, a BaseSdk
// subclass chosen once at start from the build's channel setting through the binding table, and
// forwards nearly every operation to it unchanged; with no channel it answers a fixed fallback. It
// adds a little of its own: remembered ad callbacks and the rewarded-video event, cloud-archive
// routing to a local simulation for channels without cloud saves, analytics key/value packing,
// time/IP/area look-ups, a remote-config time-out and the debug log switch.
//
// The facade is a component on the persistent object "QgameSdk", made by the first Instance() call.
// Main thread only (singleton creation alone is locked).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "sdk/action_handler.h"
#include "sdk/ad_result_handler.h"
#include "sdk/base_sdk.h"
#include "sdk/bask_sdk_listener.h"
#include "sdk/kv_items.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_class_registry.h"
#include "sdk/sdk_enums.h"
#include "sdk/sdk_event.h"
#include "sdk/sdk_records.h"
#include "sdk/services/http_results.h"
#include "sdk/simple_we_chat_game_club_btn.h"

namespace QGame {

class QHttpClient;
class QJsonObject;
class SdkPreference;
class ILocalHostCloudArchiveServer;
namespace detail {
struct IpCache;
}

class QGameSdk : public engine::Component {
 public:
  // One row of the binding table.
  struct SDKBindingItem {
    SDKBindingItem(std::string classFullName, bool isSupportCloudArchive, std::string abbreviation)
        : ClassFullName(std::move(classFullName)),
          IsSupportCloudArchive(isSupportCloudArchive),
          Abbreviation(std::move(abbreviation)) {}
    std::string ClassFullName;
    bool IsSupportCloudArchive;
    std::string Abbreviation;  // short channel tag of the version code
  };

  static constexpr const char* kObjectName = "QgameSdk";
  static constexpr const char* PAY_RESULT_CLASS_NAME = "QGame.QGameSdkPayResult";
  static constexpr const char* GIFT_RESULT_CLASS_NAME = "QGame.QGameSdkGiftResult";
  static constexpr const char* kDebugFileName = "qgamesdk_debug.bin";

  // _SdkBindings: channel → implementation class.
  static const std::map<AppChannel, SDKBindingItem>& SdkBindings();

  static SdkEvent<> OnVideoRewardSuccessEvent;
  static SdkEvent<bool> OnIOSPauseGameEvent;
  static SdkEvent<> OnRecordCompleteEvent;
  static SdkEvent<> OnCloudArchiveSyncBeginEvent;
  static SdkEvent<> OnCloudArchiveSyncEndEvent;
  // Debug mode: while true, Log() writes. Switched on by the trigger file; nothing switches it off.
  static bool LOG_MODE;
  static bool UserPropertyIsEnable;

  // ----------------------------------------------------------------- lifecycle and infrastructure
  // The singleton, made (and its channel bound) on first use. Needs a live engine.
  static QGameSdk& Instance();
  static bool HasInstance() { return _instance != nullptr; }
  // Forgets the singleton; the next Instance() builds a second facade and channel.
  static void SetInstanceNull() { _instance = nullptr; }
  // The facade log: "[QGAME_KILN] " + text as an information line, only in debug mode.
  static void Log(const std::string& conent);
  // Whether the debug trigger file sits in `dataDir` or four levels above it. Only the Android
  // build looks for it at start (on a phone four levels above the persistent data directory is the
  // root of the shared storage).
  static bool DebugTriggerFileFound(const std::filesystem::path& dataDir);
  AppChannel Channel() const;
  bool IsDevelopment() const { return false; }
  void Build() {}
  template <class T>
  static std::shared_ptr<T> CreateInstance(const std::string& className) {
    return SdkClassRegistry::CreateInstance<T>(className);
  }
  static std::shared_ptr<const SdkClassInfo> GetType(const std::string& name) { return SdkClassRegistry::GetType(name); }
  static std::shared_ptr<const SdkClassInfo> GetTypeByFullName(const std::string& name) {
    return SdkClassRegistry::GetTypeByFullName(name);
  }
  // Runs `callback` once after `time` seconds of game time.
  void WaitTo(float time, SdkAction callback);
  void HttpPost(const std::string& url, const std::string& data, SdkResult<HttpPostSuccessResult> success,
                SdkFail fail, const HttpHeaders& header = {}, int timeOut = 0);
  void HttpGet(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
               const HttpHeaders& header = {}, int timeOut = 0);
  // GETs url + "?=" + TimeStampNow() (a cache breaker) and hands the body's members to `complete`; a
  // failed request, or a body that is not a JSON object, gives an empty object.
  void LoadCdnConfig(const std::string& url, SdkResult<QJsonObject> complete, int timeOut);
  // UTC seconds since 1970.
  static int64_t TimeStampNow();
  int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
  std::string GetVersionCode();
  static std::string VersionCodeFor(AppChannel channel, const std::string& version, const std::string& buildDate,
                                    BuildType buildType);
  // The channel, when one was bound (null before construction or when it failed).
  BaseSdk* Sdk() const { return _sdk.get(); }
  // The development environment's preferences; null on devices.
  SdkPreference* sdkPreference() const { return _sdkPreference; }

  // Events: raised when they have subscribers.
  static void InvokeOnCloudArchiveSyncBegin() { OnCloudArchiveSyncBeginEvent.Raise(); }
  static void InvokeOnCloudArchiveSyncEnd() { OnCloudArchiveSyncEndEvent.Raise(); }
  static void InvokeIOSPauseEvent(bool isPause) { OnIOSPauseGameEvent.Raise(isPause); }

  // ----------------------------------------------------------------- login
  void InitSdk(SdkAction success, SdkAction fail);
  void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction fail);
  void Login(SdkAction success, SdkAction fail);

  // ----------------------------------------------------------------- advertising
  void ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail);
  bool GetVideoFlag();
  bool HasVideo();
  void OnRewardVideoCallBack(bool success);
  void InvokeVideoSuccess();
  void InvokeVideoFail();
  bool GetIntersFlag();
  bool HasInters();
  void ShowInters(const std::string& sceneName, SdkAction onClose);
  void ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose);
  void OnExtraCallBack(CallBackCode code, const std::string& data);
  void ShowBanner(BannerType bannerType);
  void HideBanner();
  bool GetNativeFlag();
  void ShowNativeAd(const std::string& scene);
  void HideNative();
  bool GetBigNativeFlag();
  bool HasBigNative();
  void ShowBigNative();
  void ShowBigNative(const std::string& scene);
  void HideBigNative();
  void ShowFloatIconAd(float posX, float posY);
  void HideFloatIcon();
  void ShowCustomAd(int type, float x, float y);
  void HideCustomAd(int type);
  void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
  // An unknown pivot is an error line ("未处理的类型:{0}") and shows nothing.
  void ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y);
  static std::optional<engine::Vec2> PivotOf(PivotType pivot);
  void HideCustomAdPos(const std::string& sceneId);
  bool GetTemplateAdFlag();
  void ShowTemplateAd(const std::string& scene);
  void HideTemplateAd();
  bool GetNativeIconFlag();
  void ShowNativeIcon(const std::string& scene, float spx, float spy);
  void HideNativeIcon();
  bool GetBlockFlag();
  void ShowBlock(const std::string& scene);
  void HideBlock();
  bool GetNavigateBoxBannerFlag();
  void ShowNavigateBoxBanner(const std::string& scene);
  void HideNavigateBoxBanner();
  bool GetPatchAdFlag();
  void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                   float widthNormalize, float heightNormalize);
  void HidePatchAd();
  void SetADLoadingState(bool isOn);

  // ----------------------------------------------------------------- payments and gifts
  void Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc);
  void RequestProductInfo(RequestProductInfoResult complete);
  void RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew);
  virtual void RestoreCompletedPayInfo(SdkResult<std::vector<std::string>> success, SdkFail fail);
  void SkipSubscribePage();
  void Gift(const std::string& giftCode);
  bool CanGift();

  // ----------------------------------------------------------------- analytics
  void Track(const std::string& eventName, const std::string& field, const QValue& value, EventLevel level);
  void Track(const std::string& eventName, const KVItems& items, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  void DoEventMultiple(const std::string& eventName, const std::vector<QValue>& keyValues);
  void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
  void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const std::vector<QValue>& keyValues);
  void SetUserProperty(const std::vector<QValue>& data);
  void SetUserProperty(const KVItems& items);
  void TrackUserProperty(const std::string& property, const QValue& value);
  void TrackUserProperty(const KVItems& items);
  void UmaTrackEvent(const std::string& eventId);
  void UmaTrackEvent(const std::string& eventId, const std::vector<QValue>& keyValues);
  // Pairs (0 → 1), (2 → 3), ...; a trailing unpaired element is dropped. Throws std::invalid_argument
  // on a repeated key.
  static KVItems ObjectsToKvItems(const std::vector<QValue>& values);

  // ----------------------------------------------------------------- sharing, recording, ranking, social
  void ShareApp(const std::string& title, const std::string& imageUrl, SdkAction success);
  void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                SdkAction result);
  void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
  void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                         const std::string& query, SdkAction success);
  void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        const std::string& taskId, const std::string& ext, SdkAction success);
  virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                               SdkAction success, SdkFail fail);
  virtual void GetShareTaskDetail(const std::string& taskId, SdkResult<std::vector<ShareTaskDetailInfo>> success,
                                  SdkFail fail);
  bool CanRecord();
  bool StartRecord();
  bool StopRecord();
  float GetRecordDuration();
  bool CanShareRecord();
  void ShareRecord(SdkAction success, SdkFail fail, SdkAction cancel, const std::string& title,
                   const std::vector<std::string>& topics);
  void ClearRecord();
  bool CanShareVideoToRank();
  void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                        const std::vector<std::string>& topics, SdkResult<ShareAppSuccessResult> success,
                        SdkFail fail, SdkAction cancel);
  void RequestVideoLikeRank(const std::string& tag, SdkResult<QGameHttpModel::VideoRankRsp> success, SdkFail fail,
                            int numOfTop, QGameHttpModel::RankType rankType, bool showToast);
  void RequestVideoTimeRank(const std::string& tag, SdkResult<QGameHttpModel::VideoRankRsp> success, SdkFail fail,
                            int numOfTop, bool showToast);
  void NavigateToVideoView(const std::string& videoId, SdkAction success, SdkAction fail, SdkAction complete);
  std::shared_ptr<IWeChatGameClubBtn> CreateWeChatGameClubButton(int left, int top, int width, int height,
                                                                 const std::string& imageUrl);
  void GetWeChatGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                             SdkResult<std::optional<std::vector<GameClubDataByType>>> success, SdkFail fail);
  void GetWeChatGameClubDataJoinTime(SdkResult<int64_t> success, SdkFail fail);
  void GetWeChatGameClubDataPostLikeNumber(SdkResult<int64_t> success, SdkFail fail);
  void GetWeChatGameClubDataPostPublishNumber(SdkResult<int64_t> success, SdkFail fail);
  void GetRankData(const RankData& rankData, SdkResult<std::vector<RankResponseInfo>> success, SdkFail fail);
  void UploadUserRankData(const UpScore& upScore, SdkAction success, SdkFail fail);

  // ----------------------------------------------------------------- cloud archive
  // True when the configured channel has no binding row or its row has no cloud saves.
  static bool UseLocalHostCloudArchiveServer();
  static bool UseLocalHostCloudArchiveServer(AppChannel channel);
  void CloudArchive_Initialize(SdkAction success, SdkFail fail);
  void CloudArchive_GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail fail);
  void CloudArchive_GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail fail);
  void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  void CloudArchive_UploadSync();

  // ----------------------------------------------------------------- device, store and platform
  bool HasExit();
  void Exit();
  bool IsSupportExitRetention();
  void PopUpExitRetention();
  ChannelName GetChannelName();
  bool HasGameCounsel();
  void OpenReview();
  void OpenNativeReview();
  void OpenStore(const std::string& pkm);
  std::string GetNetWorkCountryIso();
  DeviceType GetDeviceType();
  NetworkType GetNetworkType();
  std::string GetSDKUserID();
  std::string GetSdkUID();
  std::string GetDeviceUniqueID();
  engine::Vec2 GetMiniGameScreenSize();
  void OpenCustomerService(SdkAction success, SdkAction fail);
  bool HasCustomerService();
  bool IsSupportShortcut();
  void CreateShortcut(SdkAction success, SdkAction fail);
  void PhoneVibrate(const std::string& type);
  bool HasMoreGame();
  void OpenMoreGame();
  void MPush_ReqItems(const std::string& planId, int count, SdkResult<MPushReqItemsData> success, SdkFail fail);
  void MPush_ClickItem(const MPushContent& content, SdkAction success, SdkFail fail);
  void QGPApi_User(const std::string& route, const nlohmann::ordered_json& body, SdkResult<QGPApiResponse<>> response,
                   SdkFail fail);
  bool GetSpecialGameSwitch();
  bool IsEnterFromSidebar();
  bool IsSupportSidebar();
  void NavigateToSidebar(SdkAction success, SdkFail fail);
  std::vector<std::string> GetAAAndroidBundleFiles();
  std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  void ShowPrivacy();
  bool IsEURegion();
  bool IsSupportPrivacyBtn();
  void OpenWifiSettings();
  void OpenPhoneSettings();
  void GetGameJson(const std::string& matchVersion, SdkResult<std::string> onDataReceived);
  void PlayMiniGameBgm(const std::string& url);
  void StopMiniGameBgm();
  // The channel's answer, or "" after `timeOut` seconds of real time, whichever comes first; never
  // both.
  void RequestRemoteConfig(SdkResult<std::string> complete, float timeOut);
  bool IsSeaApp();
  void GetNTP(SdkResult<int64_t> success, SdkFail fail);
  void GetIp(SdkResult<std::string> success, SdkFail fail);
  void GetArea(SdkResult<AreaData> success, SdkFail fail);

  QGameSdk();
  ~QGameSdk() override;

 private:
  void Init();
  void InitializeLocalHostCloudArchiveServer();
  void TryOpenDebugMode();
  void BuildSdkInstance();
  QHttpClient& httpClient();
  void waitRealTo(float seconds, SdkAction callback);
  void packAndTrack(const std::string& eventName, const std::vector<QValue>& keyValues, EventLevel level);
  void gameClubValue(int64_t type, SdkResult<int64_t> success, SdkFail fail);

  SdkPreference* _sdkPreference = nullptr;  // development environment only
  SdkAction _videoSuccess, _videoFail;
  SdkAction _intersClose, _interOnShow;
  std::shared_ptr<BaseSdk> _sdk;
  std::shared_ptr<BaskSdkListener> _sdkListener;
  ILocalHostCloudArchiveServer* _localHostCloudArchiveServer = nullptr;
  std::shared_ptr<detail::IpCache> ipCache_;  // _hasCacheIp, _ip
  engine::Ref<QHttpClient> _httpClient;

  static QGameSdk* _instance;
  static std::mutex _lock;
};

// SdkToast.Toast: QGameSdk::Instance().ShowToast with the same arguments.
class SdkToast {
 public:
  static int Toast(const std::string& text, bool blocksRaycasts, float duration) {
    return QGameSdk::Instance().ShowToast(text, blocksRaycasts, duration);
  }
};

// The five shared advert result handlers channels raise and the game may subscribe to.
class QGameADListener {
 public:
  static ADResultHandler BannerHandler;
  static ADResultHandler VideoHandler;
  static ADResultHandler InterHandler;
  static ADResultHandler BigNativeHandler;
  static ADResultHandler FloatIconHandler;
};

}  // namespace QGame
