// BaseSdk: the defaults of the advertising, store, analytics, sharing and platform operations.
// Network look-ups, HTTP, device facts and the Android listing are in base_sdk_services.cpp.

#include "sdk/base_sdk.h"

#include "engine/platform/app.h"
#include "sdk/qgame_sdk.h"
#include "sdk/sdk_text.h"
#include "sdk/services/q_json.h"
#include "sdk/services/qgp_api_response.h"
#include "sdk/simple_we_chat_game_club_btn.h"
#include "sdk/src/network_lookups.h"

namespace QGame {
namespace {

void Log(const std::string& text) { QGameSdk::Log(text); }
std::string F(float v) { return SdkText::Float(v); }
// Takes int64_t so that plain ints and the 64-bit archive version share one helper; I(5) gives
// "5".
std::string I(int64_t v) { return std::to_string(v); }

}  // namespace

// Look-ups receive ipCache_ as a shared_ptr, so the cache can outlive this object while one is
// pending. channelGet watches alive_ for its lifetime, not for the value true.
BaseSdk::BaseSdk() : ipCache_(std::make_shared<detail::IpCache>()), alive_(std::make_shared<bool>(true)) {}

// Destroying alive_ expires the weak pointers held by pending look-ups, whose further HTTP
// requests are then dropped.
BaseSdk::~BaseSdk() = default;

// The listener is stored before OnCreate() runs, so code in that hook can already use it. Swapping
// the two lines would leave the hook with the previous listener or an empty one.
void BaseSdk::OnCreate(std::shared_ptr<BaskSdkListener> sdkListener) {
  sdkListener_ = std::move(sdkListener);
  OnCreate();
}

bool BaseSdk::HasCacheIp() const { return ipCache_->hasCacheIp; }
// Returns the stored text without testing the flag, so ask HasCacheIp first. The string is a copy,
// and later changes to the cache do not affect it.
std::string BaseSdk::CachedIp() const { return ipCache_->ip; }

// Reports nothing back: neither the result callback nor the second action runs, so a flow that
// waits for one does not continue from here.
void BaseSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)>, SdkAction) {
  Log("[BaseSdk] LoginGoogle 空实现！");
}

void BaseSdk::Login(SdkAction, SdkAction) { Log("[BaseSdk] Login 空实现！"); }

// The failure callback runs synchronously, before this returns, so callers must have their state
// ready when they call. The other callback is dropped, and an empty failure callback is skipped.
void BaseSdk::ShowVideo(const std::string& sceneName, SdkAction, SdkAction fail) {
  Log("[BaseSdk] ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
  if (fail) fail();
}

bool BaseSdk::HasVideo() {
  Log("[BaseSdk] HasVideo 默认返回:false");
  return false;
}

bool BaseSdk::HasInters() {
  Log("[BaseSdk] HasInters 默认返回:false");
  return false;
}

// The close callback runs at once although nothing was shown, so a game that resumes on close is
// not left waiting.
void BaseSdk::ShowInters(const std::string& scene, SdkAction onClose) {
  Log("[BaseSdk] ShowInters  空实现！ sceneName：" + scene);
  Log("[BaseSdk] ShowInters  触发onclose");
  if (onClose) onClose();
}

// Plays out a whole ad cycle within the call: onShow first, then onClose. Callers that pause in
// one and resume in the other depend on that order, and each callback is optional on its own.
void BaseSdk::ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose) {
  Log("[BaseSdk] ShowInterstitial 空实现！sceneName：" + sceneName);
  Log("[BaseSdk] ShowInterstitial  onShow");
  if (onShow) onShow();
  Log("[BaseSdk] ShowInterstitial  onClose");
  if (onClose) onClose();
}

void BaseSdk::ShowBanner(BannerType bannerType) {
  Log(SdkText::Format("[BaseSdk] ShowBanner  空实现！ bannerType：{0}", {EnumName(bannerType)}));
}

void BaseSdk::HideBanner() { Log("[BaseSdk] HideBanner  空实现！"); }

bool BaseSdk::HasBigNative() {
  Log("[BaseSdk] HasBigNative  默认返回:false");
  return false;
}

void BaseSdk::HideBigNative() { Log("[BaseSdk] HideBigNative  空实现！"); }

void BaseSdk::ShowBigNative(const std::string& scene) { Log("[BaseSdk] ShowBigNative  空实现！scene:" + scene + " "); }

bool BaseSdk::HasNative() {
  Log("[BaseSdk] HasNative  默认返回:false");
  return false;
}

void BaseSdk::ShowNativeAd(const std::string& scene) { Log("[BaseSdk] showNative 空实现！ scene：" + scene); }

void BaseSdk::HideNative() { Log("[BaseSdk] HideNative 空实现！"); }

void BaseSdk::ShowFloatIconAd(float posX, float posY) {
  Log(SdkText::Format("[BaseSdk] ShowFloatIconAd  空实现！posX:{0} posY:{1}", {F(posX), F(posY)}));
}

void BaseSdk::HideFloatIcon() { Log("[BaseSdk] HideFloatIcon  空实现！"); }

void BaseSdk::ShowCustomAd(int type, float x, float y) {
  Log(SdkText::Format("[BaseSdk] ShowCustomAd  空实现！ type:{0} x:{1} y:{2}", {I(type), F(x), F(y)}));
}

void BaseSdk::HideCustomAd(int type) { Log(SdkText::Format("[BaseSdk] HideCustomAd  空实现！ type:{0} ", {I(type)})); }

// The list order must match the placeholders: {1} and {2} are the pivot, {3} and {4} the position.
// Reordering the list would log values under the wrong labels.
void BaseSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
  Log(SdkText::Format("[BaseSdk] ShowCustomAdPos  空实现！ sceneId:{0} pivot：{1} pivotY:{2} x:{3} y:{4}",
                      {sceneId, F(pivotX), F(pivotY), F(x), F(y)}));
}

void BaseSdk::HideCustomAdPos(const std::string& sceneId) {
  Log("[BaseSdk] HideCustomAdPos  空实现！ sceneId:" + sceneId);
}

bool BaseSdk::GetTemplateAdFlag() {
  Log("[BaseSdk] GetTemplateAdFlag  不支持！返回false");
  return false;
}

void BaseSdk::ShowTemplateAd(const std::string& scene) { Log("[BaseSdk] ShowTemplateAd  空实现！ scene:" + scene); }

void BaseSdk::HideTemplateAd() { Log("[BaseSdk] HideTemplateAd  空实现！"); }

bool BaseSdk::GetNativeIconFlag() {
  Log("[BaseSdk] GetNativeIconFlag 默认返回false");
  return false;
}

void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  Log(SdkText::Format("[BaseSdk] ShowNativeIcon 空实现！scene:{0} spx:{1}  spy:{2}", {scene, F(spx), F(spy)}));
}

void BaseSdk::HideNativeIcon() { Log("[BaseSdk] HideNativeIcon 空实现！"); }

bool BaseSdk::GetBlockFlag() {
  Log("[BaseSdk] GetBlockFlag 默认返回:false");
  return false;
}

void BaseSdk::ShowBlock(const std::string& scene) { Log("[BaseSdk] ShowBlock 空实现！ scene：" + scene); }

void BaseSdk::HideBlock() { Log("[BaseSdk] HideBlock 空实现！"); }

bool BaseSdk::GetNavigateBoxBannerFlag() {
  Log("[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false");
  return false;
}

void BaseSdk::ShowNavigateBoxBanner(const std::string& scene) {
  Log("[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:" + scene);
}

void BaseSdk::HideNavigateBoxBanner() { Log("[BaseSdk] HideNavigateBoxBanner 空实现！"); }

// Unlike the neighbouring flag queries, this one answers without writing a log line.
bool BaseSdk::GetPatchAdFlag() { return false; }

void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                          float widthNormalize, float heightNormalize) {
  // The two adjacent literals join into one format string, so the numbering runs on from {4} in
  // the first to {5} in the second, and the list needs six entries.
  Log(SdkText::Format(
      "[BaseSdk] ShowPatchAd 空实现！ scene：{0} type：{1} xNormalize：{2} yNormalize：{3} widthNormalize：{4} "
      "heightNormalize：{5}",
      {scene, EnumName(type), F(xNormalize), F(yNormalize), F(widthNormalize), F(heightNormalize)}));
}

void BaseSdk::HidePatchAd() { Log("[BaseSdk] HidePatchAd 空实现！"); }

void BaseSdk::SetADLoadingState(bool isOn) {
  Log(SdkText::Format("[BaseSdk] SetADLoadingState 不支持！ isOn:{0}", {SdkText::Bool(isOn)}));
}

// Goes with PopUpExitRetention below, which only logs; a channel that changes one needs to change
// the other.
bool BaseSdk::IsSupportExitRetention() {
  Log("[BaseSdk] IsSupportExitRetention 不支持！ 返回false");
  return false;
}

void BaseSdk::PopUpExitRetention() { Log("[BaseSdk] PopUpExitRetention 不支持，空实现！"); }

bool BaseSdk::HasExit() {
  Log("[BaseSdk] HasExit 默认返回：false");
  return false;
}

// This default has a real effect: it quits the running app. Without a current app, only the log
// line is written.
void BaseSdk::Exit() {
  Log(std::string("[BaseSdk] Exit 默认调用:") + kQuitCallName);
  if (engine::App* app = engine::App::current()) app->quit();
}

// IsSeaApp consults this on the Orb and Android_Light channels. Unknown is not HuaWei_Sea, so
// those two count as not overseas until a channel supplies its own name.
ChannelName BaseSdk::GetChannelName() {
  Log("[BaseSdk] GetChannelName 未实现！  默认返回:Unknown");
  return ChannelName::Unknown;
}

bool BaseSdk::HasGameCounsel() {
  Log("[BaseSdk] HasGameCounsel  默认返回 false");
  return false;
}

void BaseSdk::OpenReview() { Log("[BaseSdk] OpenReview 不支持！空实现"); }
void BaseSdk::OpenNativeReview() { Log("[BaseSdk] OpenNativeReview 不支持！空实现"); }
void BaseSdk::OpenStore(const std::string&) { Log("[BaseSdk] OpenStore 不支持！空实现"); }

// The answer is the word "unknown", not an empty string or a country code, so a caller that tests
// only for emptiness would take it for a code.
std::string BaseSdk::GetNetWorkCountryIso() {
  Log("[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown");
  return "unknown";
}

// The recording defaults agree with one another: nothing can start, stop or be shared, the
// duration is 0, and ShareRecord reports failure. A channel that turns this on needs the rest as
// well.
bool BaseSdk::CanRecord() {
  Log("[BaseSdk] CanRecord 不支持！返回false");
  return false;
}

bool BaseSdk::StartRecord() {
  Log("[BaseSdk] StartRecord 不支持！返回false");
  return false;
}

bool BaseSdk::StopRecord() {
  Log("[BaseSdk] StopRecord 不支持！返回false");
  return false;
}

float BaseSdk::GetRecordDuration() {
  Log("[BaseSdk] GetRecordDuration 不支持！返回0");
  return 0;
}

bool BaseSdk::CanShareRecord() {
  Log("[BaseSdk] CanShareRecord 不支持！返回false");
  return false;
}

// Only the failure callback is called; the two unnamed ones are dropped. The topics are turned
// into JSON purely for the log line.
void BaseSdk::ShareRecord(SdkAction, SdkFail fail, SdkAction, const std::string& title,
                          const std::vector<std::string>& topics) {
  Log("[BaseSdk] ShareRecord 不支持！触发失败回调，title：" + title + "  topics：" + QJson::ToJson(topics));
  // This text and the "not support" used further down both mean an unsupported operation, so
  // callers should not compare against one fixed string.
  if (fail) fail("no support");
}

void BaseSdk::ClearRecord() { Log("[BaseSdk] ClearRecord 不支持！模拟空实现"); }

// The failure callback here takes no argument, so the reason appears only in the log.
void BaseSdk::OpenCustomerService(SdkAction, SdkAction fail) {
  Log("[BaseSdk] OpenCustomerService 不支持！触发失败回调");
  if (fail) fail();
}

bool BaseSdk::HasCustomerService() {
  Log("[BaseSdk] HasCustomerService 不支持！返回false");
  return false;
}

bool BaseSdk::IsSupportShortcut() {
  Log("[BaseSdk] IsSupportShortcut 不支持！返回false");
  return false;
}

void BaseSdk::CreateShortcut(SdkAction, SdkAction fail) {
  Log("[BaseSdk] CreateShortcut 不支持！ 触发失败回调");
  if (fail) fail();
}

// There is no callback parameter and no return value, so the refusal appears only in the log,
// which leaves out the unnamed first argument.
void BaseSdk::Pay(int, const std::string& productId, const std::string& productName, const std::string& productDesc) {
  Log("[BaseSdk] Pay 未实现！ 模拟购买失败 productId：" + productId + " productName：" + productName +
      " productDesc：" + productDesc);
}

// The log line uses the name RestoreCompletedTransactions, so search the log for that text rather
// than the method name.
void BaseSdk::RestoreCompletedPayInfo(SdkResult<std::vector<std::string>>, SdkFail fail) {
  Log("[BaseSdk] RestoreCompletedTransactions 不支持! 默认触发失败回调");
  if (fail) fail("no support in  current app channel");
}

// Failure travels through the single result callback: false, with an empty second argument.
// Callers must test the flag before reading the data.
void BaseSdk::RequestProductInfo(RequestProductInfoResult complete) {
  Log("[BaseSdk] RequestProductInfo 不支持！触发失败回调");
  if (complete) complete(false, {});
}

// requestNew changes nothing but the log text here; either value gives the same failed result.
void BaseSdk::RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew) {
  Log(SdkText::Format("[BaseSdk] RequestSubscribeStates 不支持！触发失败回调 requestNew：{0}", {SdkText::Bool(requestNew)}));
  if (complete) complete(false, {});
}

void BaseSdk::Gift(const std::string& giftCode) { Log("[BaseSdk] Gift 不支持！ giftCode:" + giftCode); }

// Answers false, in line with Gift above, which logs the code and redeems nothing.
bool BaseSdk::CanGift() {
  Log("[BaseSdk] CanGift 不支持！ 返回false");
  return false;
}

namespace {
// The three DotEvent overloads end here with the value already turned into text, so their log
// lines stay identical in form. This unnamed namespace is the same one as at the top of the file,
// which is why Log is in reach.
void logDotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level) {
  Log(SdkText::Format("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}",
                      {eventName, field, value, EnumName(level)}));
}
}  // namespace

void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                       EventLevel level) {
  logDotEvent(eventName, field, value, level);
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
  logDotEvent(eventName, field, I(value), level);
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
  logDotEvent(eventName, field, F(value), level);
}

// The level comes before the pairs here but last in the KVItems overload of DoEventMultiple, which
// matters when switching between them.
void BaseSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                       const std::vector<QValue>& keyValues) {
  Log(SdkText::Format("[BaseSdk] DoEventMultipleWithLevel  未实现！  eventName：{0}  level:{1} keyValues:{2}",
                      {eventName, EnumName(level), QJson::ToJson(keyValues)}));
}

void BaseSdk::DoEventMultiple(const std::string& eventName, const std::vector<QValue>& keyValues) {
  Log("[BaseSdk] DoEventMultiple  未实现！  eventName：" + eventName + " keyValues:" + QJson::ToJson(keyValues));
}

void BaseSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
  Log(SdkText::Format("[BaseSdk] DoEventMultiple  未实现！  eventName：{0} items:{1} level:{2}",
                      {eventName, QJson::ToJson(items), EnumName(level)}));
}

void BaseSdk::SetUserProperty(const std::vector<QValue>& data) {
  Log("[BaseSdk] SetUserProperty  未实现！  data：" + QJson::ToJson(data) + " ");
}

void BaseSdk::SetUserProperty(const KVItems& items) {
  Log("[BaseSdk] SetUserProperty  未实现！  items：" + QJson::ToJson(items) + " ");
}

void BaseSdk::TrackUserProperty(const KVItems& items) {
  Log("[BaseSdk] TrackUserProperty  未实现！  items：" + QJson::ToJson(items));
}

void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  Log(SdkText::Format("[BaseSdk] Track  未实现！ eventName：{0} items：{1} level：{2}",
                      {eventName, QJson::ToJson(items), EnumName(level)}));
}

void BaseSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                       SdkAction) {
  Log("[BaseSdk] ShareApp  不支持！ title：" + title + " imageUrl：" + imageUrl + " imageUrlId:" + imageUrlId);
}

void BaseSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
  Log("[BaseSdk] SetShareStyle  不支持！ title：" + title + " imageUrl：" + imageUrl + " imageUrlId:" + imageUrlId);
}

void BaseSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                const std::string& query, SdkAction) {
  Log("[BaseSdk] ShareAppWithQuery  不支持！ title：" + title + " imageUrl：" + imageUrl + " imageUrlId:" + imageUrlId +
      " query:" + query);
}

void BaseSdk::ShareAppWithTask(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&, SdkAction) {
  Log("[BaseSdk] ShareAppWithTask  不支持！");
}

// Position and size matter only to the log line; the returned button keeps none of them.
std::shared_ptr<IWeChatGameClubBtn> BaseSdk::CreateWeChatGameClubButton(int left, int top, int width, int height,
                                                                        const std::string& imageUrl) {
  Log(SdkText::Format(
      "[BaseSdk] CreateWeChatGameClubButton  不支持！返回模拟按钮 left：{0} top：{1} width:{2} height：{3} imageUrl：{4}",
      {I(left), I(top), I(width), I(height), imageUrl}));
  // Returning a do-nothing button instead of null lets callers use Show, Hide and Destroy without
  // a check. Each call makes a new one, owned by whoever holds the pointer.
  return std::make_shared<SimpleWeChatGameClubBtn>();
}

void BaseSdk::GetWeChatGameClubData(const std::vector<std::pair<int64_t, std::string>>&,
                                    SdkResult<std::optional<std::vector<GameClubDataByType>>>, SdkFail fail) {
  Log("[BaseSdk] GetWeChatGameClubData  不支持！默认触发失败回调");
  if (fail) fail("no support");
}

void BaseSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext, SdkAction,
                              SdkFail fail) {
  Log("[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:" + taskId + " fromUid:" + fromUid + ",ext:" + ext + " ");
  if (fail) fail("not support");
}

void BaseSdk::GetShareTaskDetail(const std::string& taskId, SdkResult<std::vector<ShareTaskDetailInfo>>,
                                 SdkFail fail) {
  Log("[BaseSdk] GetShareTaskDetail,taskId:" + taskId + "  不支持！ 默认触发失败回调");
  if (fail) fail("not support");
}

void BaseSdk::GetRankData(const RankData&, SdkResult<std::vector<RankResponseInfo>>, SdkFail fail) {
  Log("[BaseSdk] GetRankData 不支持！ 默认触发失败回调");
  if (fail) fail("no support");
}

void BaseSdk::UploadUserRankData(const UpScore&, SdkAction, SdkFail fail) {
  Log("[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调");
  if (fail) fail("no support");
}

// There is no failure callback, so an empty string is the sign that no configuration was fetched.
// Callers must handle it before parsing the text.
void BaseSdk::RequestRemoteConfig(SdkResult<std::string> complete) {
  Log("[BaseSdk] RequestRemoteConfig  不支持！ 返回空");
  if (complete) complete("");
}

void BaseSdk::PlayMiniGameBgm(const std::string& url) { Log("[BaseSdk] PlayMiniGameBgm  不支持！ url：" + url); }

void BaseSdk::StopMiniGameBgm() { Log("[BaseSdk] StopMiniGameBgm  不支持！"); }

void BaseSdk::UmaTrackEvent(const std::string& eventId) { Log("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId); }

void BaseSdk::UmaTrackEvent(const std::string& eventId, const std::vector<QValue>& keyValues) {
  Log("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId + " keyValues:" + QJson::ToJson(keyValues) + "  ");
}

// The only archive call here that reports success. GetKeys and GetData still fail afterwards, so
// success does not mean that saved data can be read; callers need to handle those failures
// separately.
void BaseSdk::CloudArchive_Initialize(SdkAction success, SdkFail) {
  Log("[BaseSdk] CloudArchive_Initialize  默认初始化成功！");
  if (success) success();
}

void BaseSdk::CloudArchive_GetKeys(SdkResult<CloudArchiveGetKeysResult>, SdkFail fail) {
  Log("[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调");
  if (fail) fail("no support");
}

void BaseSdk::CloudArchive_GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult>, SdkFail fail) {
  Log("[BaseSdk] CloudArchive_GetData 不支持！ key:" + key + " 触发失败回调");
  if (fail) fail("no support");
}

// A write with no callback: this default does not store the content, and its GetData fails for the
// same key afterwards.
void BaseSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
  Log(SdkText::Format("[BaseSdk] CloudArchive_SetData 不支持！ key:{0} version:{1} content:{2}", {key, I(version), content}));
}

void BaseSdk::CloudArchive_UploadSync() { Log("[BaseSdk] CloudArchive_UploadSync 不支持！"); }

bool BaseSdk::HasMoreGame() {
  Log("[BaseSdk] HasMoreGame 不支持，返回false");
  return false;
}

void BaseSdk::OpenMoreGame() { Log("[BaseSdk] OpenMoreGame 默认不实现"); }

void BaseSdk::MPush_ReqItems(const std::string&, int, SdkResult<MPushReqItemsData>, SdkFail fail) {
  Log("[BaseSdk] MPush_ReqItems 不支持,触发失败回调");
  if (fail) fail("no support");
}

void BaseSdk::MPush_ClickItem(const MPushContent&, SdkAction, SdkFail fail) {
  Log("[BaseSdk] MPush_ClickItem 不支持,触发失败回调");
  if (fail) fail("no support");
}

void BaseSdk::QGPApi_User(const std::string&, const nlohmann::ordered_json&, SdkResult<QGPApiResponse<>>,
                          SdkFail fail) {
  Log("[BaseSdk] QGPApi_User 不支持,触发失败回调");
  if (fail) fail("no support");
}

bool BaseSdk::GetSpecialGameSwitch() {
  Log("[BaseSdk] GetSpecialGameSwitch 不支持,返回false");
  return false;
}

bool BaseSdk::IsEnterFromSidebar() {
  Log("[BaseSdk] IsEnterFromSidebar 不支持,返回false");
  return false;
}

bool BaseSdk::IsSupportSidebar() {
  Log("[BaseSdk] IsSupportSidebar 不支持,返回false");
  return false;
}

// Agrees with IsSupportSidebar above, which returns false; a channel that supports the sidebar has
// to change both.
void BaseSdk::NavigateToSidebar(SdkAction, SdkFail fail) {
  Log("[BaseSdk] NavigateToSidebar 不支持，触发失败回调");
  if (fail) fail("not support");
}

bool BaseSdk::CanShareVideoToRank() {
  Log("[BaseSdk] CanShareVideoToRank return false");
  return false;
}

// Only the failure callback runs. The final action is dropped, whereas NavigateToVideoView below
// also runs its complete callback.
void BaseSdk::ShareVideoToRank(const std::string&, const std::string&, const std::string&,
                               const std::vector<std::string>&, SdkResult<ShareAppSuccessResult>, SdkFail fail,
                               SdkAction) {
  Log("[BaseSdk] ShareVideoToRank 不支持，返回失败");
  if (fail) fail("not support");
}

void BaseSdk::RequestVideoLikeRank(const std::string&, SdkResult<QGameHttpModel::VideoRankRsp>, SdkFail fail, int,
                                   QGameHttpModel::RankType, bool) {
  Log("[BaseSdk] RequestVideoLikeRank 不支持，返回失败");
  if (fail) fail("not support");
}

void BaseSdk::RequestVideoTimeRank(const std::string&, SdkResult<QGameHttpModel::VideoRankRsp>, SdkFail fail, int,
                                   bool) {
  Log("[BaseSdk] RequestVideoTimeRank 不支持，返回失败");
  if (fail) fail("not support");
}

// Failure comes first and completion second, so a handler that cleans up on completion runs after
// the failure was dealt with. Each is checked separately, so either may be empty.
void BaseSdk::NavigateToVideoView(const std::string&, SdkAction, SdkAction fail, SdkAction complete) {
  Log("[BaseSdk] NavigateToVideoView 不支持，返回失败");
  if (fail) fail();
  if (complete) complete();
}

void BaseSdk::SkipSubscribePage() { Log("[BaseSdk] SkipSubscribePage 空实现"); }

void BaseSdk::ShowPrivacy() { Log("[BaseSdk] ShowPrivacy 空实现!"); }

// This does not consult IsSeaApp: an overseas build also gets false here unless the channel
// answers for itself.
bool BaseSdk::IsEURegion() {
  Log("[BaseSdk] IsEURegion 不支持! 默认返回false");
  return false;
}

// The callback is dropped, unlike in RequestRemoteConfig, which answers with an empty string.
void BaseSdk::GetGameJson(const std::string&, SdkResult<std::string>) { Log("[BaseSdk] GetGameJson 空实现!"); }

bool BaseSdk::IsSupportPrivacyBtn() {
  Log("[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false");
  return false;
}

void BaseSdk::OpenWifiSettings() { Log("[BaseSdk] OpenWifiSettings 空实现!"); }
void BaseSdk::OpenPhoneSettings() { Log("[BaseSdk] OpenPhoneSettings 空实现!"); }
// The argument is ignored, and the log line says Vibrate rather than PhoneVibrate.
void BaseSdk::PhoneVibrate(const std::string&) { Log("[BaseSdk] Vibrate 空实现!"); }

}  // namespace QGame
