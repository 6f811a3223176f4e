// QGameSdk: the operations that forward to the channel unchanged, each with its fallback for when
// there is no channel.

#include "engine/core/log.h"
#include "engine/ui/overlay.h"
#include "sdk/qgame_sdk.h"
#include "sdk/sdk_text.h"
#include "sdk/services/device_info.h"
#include "sdk/services/qgp_api_response.h"

namespace QGame {

// ---------------------------------------------------------------- login

void QGameSdk::InitSdk(SdkAction success, SdkAction fail) {
  // Without a channel neither callback runs, here and in the other forwarders that only test _sdk.
  // A caller must not make its own progress depend on one of them being called.
  if (_sdk) _sdk->InitSdk(std::move(success), std::move(fail));
}
void QGameSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, SdkAction fail) {
  if (_sdk) _sdk->LoginGoogle(std::move(success), std::move(fail));
}
void QGameSdk::Login(SdkAction success, SdkAction fail) {
  if (_sdk) _sdk->Login(std::move(success), std::move(fail));
}

// ---------------------------------------------------------------- advertising

void QGameSdk::ShowVideo(const std::string& sceneName, SdkAction success, SdkAction fail) {
  // Copies are stored before the originals are moved into the channel below; in the other order
  // they would be empty. They serve channels that report through OnRewardVideoCallBack or the
  // Invoke methods instead of calling what they were given. Storing happens even for empty
  // callbacks, so a result for this show cannot run the previous show's reward.
  _videoSuccess = success;
  _videoFail = fail;
  if (_sdk) _sdk->ShowVideo(sceneName, std::move(success), std::move(fail));
}

// False without a channel, so a caller that checks the flag before offering a reward offers
// nothing that could not be shown.
bool QGameSdk::GetVideoFlag() { return _sdk ? _sdk->HasVideo() : false; }

bool QGameSdk::HasVideo() {
  // Uses the engine log directly, so the notice about the outdated name appears whatever LOG_MODE
  // says.
  engine::Log::info("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
  return GetVideoFlag();
}

namespace {
// Runs a stored callback through a copy: the callback may start the next show, which replaces the
// stored one (and would destroy it, with everything it captured, while it still runs).
void runStored(const SdkAction& stored) {
  // An empty callback copies as empty and is skipped, so callers of ShowVideo and ShowInters may
  // leave callbacks out.
  if (SdkAction run = stored) run();
}
}  // namespace

// Turns a single flag into the two outcomes. Success runs the stored callback and raises the
// static event; failure runs only the stored failure callback and raises no event.
void QGameSdk::OnRewardVideoCallBack(bool success) {
  if (success) {
    InvokeVideoSuccess();
  } else {
    runStored(_videoFail);
  }
}

// The stored callbacks stay until the next ShowVideo replaces them.
void QGameSdk::InvokeVideoSuccess() {
  // The caller of ShowVideo hears first, the general subscribers after it. As the callback is not
  // cleared, each call here runs it again, so a channel has to report a success once per show or
  // the reward is given twice.
  runStored(_videoSuccess);
  OnVideoRewardSuccessEvent.Raise();
}

// Has the same effect as OnRewardVideoCallBack(false).
void QGameSdk::InvokeVideoFail() { runStored(_videoFail); }

bool QGameSdk::GetIntersFlag() { return _sdk ? _sdk->HasInters() : false; }

bool QGameSdk::HasInters() {
  engine::Log::info("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
  return GetIntersFlag();
}

void QGameSdk::ShowInters(const std::string& sceneName, SdkAction onClose) {
  // Kept for OnExtraCallBack, and copied before the move below empties the parameter.
  _intersClose = onClose;
  // This form has no onShow. Clearing the field prevents one left by an earlier ShowInterstitial
  // from being carried over to this show.
  _interOnShow = nullptr;
  if (_sdk) _sdk->ShowInters(sceneName, std::move(onClose));
}

void QGameSdk::ShowInterstitial(const std::string& sceneName, SdkAction onShow, SdkAction onClose) {
  // Both fields are replaced together, before the moves, so they describe the same show.
  _interOnShow = onShow;
  _intersClose = onClose;
  if (_sdk) _sdk->ShowInterstitial(sceneName, std::move(onShow), std::move(onClose));
}

void QGameSdk::OnExtraCallBack(CallBackCode code, const std::string&) {
  // Only the closing of an interstitial is acted on. Other codes are ignored, and so is the text
  // argument, which is why it has no name.
  if (code == CallBackCode::IntersOnClose) runStored(_intersClose);
}

void QGameSdk::ShowBanner(BannerType bannerType) {
  if (_sdk) _sdk->ShowBanner(bannerType);
}
void QGameSdk::HideBanner() {
  if (_sdk) _sdk->HideBanner();
}
bool QGameSdk::GetNativeFlag() { return _sdk ? _sdk->HasNative() : false; }
void QGameSdk::ShowNativeAd(const std::string& scene) {
  if (_sdk) _sdk->ShowNativeAd(scene);
}
void QGameSdk::HideNative() {
  if (_sdk) _sdk->HideNative();
}
bool QGameSdk::GetBigNativeFlag() { return _sdk ? _sdk->HasBigNative() : false; }
bool QGameSdk::HasBigNative() {
  engine::Log::info("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
  return GetBigNativeFlag();
}
// Goes through the overload below, so the channel receives a scene name in both cases.
void QGameSdk::ShowBigNative() { ShowBigNative("unknown"); }
void QGameSdk::ShowBigNative(const std::string& scene) {
  if (_sdk) _sdk->ShowBigNative(scene);
}
void QGameSdk::HideBigNative() {
  if (_sdk) _sdk->HideBigNative();
}
void QGameSdk::ShowFloatIconAd(float posX, float posY) {
  if (_sdk) _sdk->ShowFloatIconAd(posX, posY);
}
void QGameSdk::HideFloatIcon() {
  if (_sdk) _sdk->HideFloatIcon();
}
void QGameSdk::ShowCustomAd(int type, float x, float y) {
  if (_sdk) _sdk->ShowCustomAd(type, x, y);
}
void QGameSdk::HideCustomAd(int type) {
  if (_sdk) _sdk->HideCustomAd(type);
}
void QGameSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
  if (_sdk) _sdk->ShowCustomAdPos(sceneId, pivotX, pivotY, x, y);
}

// Maps a pivot to fractions of width and height. The arithmetic relies on the enumerators being
// numbered row by row from 0 to 8, so reordering PivotType would move ads without a compile error.
// Value 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, hence (1.0, 0.5), the right edge at middle
// height; 8 gives (1.0, 1.0).
std::optional<engine::Vec2> QGameSdk::PivotOf(PivotType pivot) {
  const int v = static_cast<int>(pivot);
  // An enum variable can hold a number outside its named values, for example after a cast from an
  // int, so the range is tested before the arithmetic.
  if (v < 0 || v > 8) return std::nullopt;
  // Columns left, centre, right; rows from the top.
  return engine::Vec2(static_cast<float>(v % 3) * 0.5f, static_cast<float>(v / 3) * 0.5f);
}

void QGameSdk::ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y) {
  const auto p = PivotOf(pivot);
  // An unknown pivot shows no ad at all instead of one in a guessed place. For value 9 the log
  // line ends in 9. The temporary string from to_string lives until the end of the full statement,
  // so the view that Format receives stays valid.
  if (!p) {
    engine::Log::error(SdkText::Format("未处理的类型:{0}", {std::to_string(static_cast<int>(pivot))}));
    return;
  }
  // Five arguments select the numeric overload, so the test for a channel is made there.
  ShowCustomAdPos(sceneId, p->x, p->y, x, y);
}

void QGameSdk::HideCustomAdPos(const std::string& sceneId) {
  if (_sdk) _sdk->HideCustomAdPos(sceneId);
}
bool QGameSdk::GetTemplateAdFlag() { return _sdk ? _sdk->GetTemplateAdFlag() : false; }
void QGameSdk::ShowTemplateAd(const std::string& scene) {
  if (_sdk) _sdk->ShowTemplateAd(scene);
}
void QGameSdk::HideTemplateAd() {
  if (_sdk) _sdk->HideTemplateAd();
}
bool QGameSdk::GetNativeIconFlag() { return _sdk ? _sdk->GetNativeIconFlag() : false; }
void QGameSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  if (_sdk) _sdk->ShowNativeIcon(scene, spx, spy);
}
void QGameSdk::HideNativeIcon() {
  if (_sdk) _sdk->HideNativeIcon();
}
bool QGameSdk::GetBlockFlag() { return _sdk ? _sdk->GetBlockFlag() : false; }
void QGameSdk::ShowBlock(const std::string& scene) {
  if (_sdk) _sdk->ShowBlock(scene);
}
void QGameSdk::HideBlock() {
  if (_sdk) _sdk->HideBlock();
}
bool QGameSdk::GetNavigateBoxBannerFlag() { return _sdk ? _sdk->GetNavigateBoxBannerFlag() : false; }
void QGameSdk::ShowNavigateBoxBanner(const std::string& scene) {
  if (_sdk) _sdk->ShowNavigateBoxBanner(scene);
}
void QGameSdk::HideNavigateBoxBanner() {
  if (_sdk) _sdk->HideNavigateBoxBanner();
}
bool QGameSdk::GetPatchAdFlag() { return _sdk ? _sdk->GetPatchAdFlag() : false; }
void QGameSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                           float widthNormalize, float heightNormalize) {
  // The position and size go on as given; no range is checked here.
  if (_sdk) _sdk->ShowPatchAd(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize);
}
void QGameSdk::HidePatchAd() {
  if (_sdk) _sdk->HidePatchAd();
}
void QGameSdk::SetADLoadingState(bool isOn) {
  if (_sdk) _sdk->SetADLoadingState(isOn);
}

// ---------------------------------------------------------------- payments and gifts

void QGameSdk::Pay(int price, const std::string& productId, const std::string& productName,
                   const std::string& productDesc) {
  // The call carries no callback. For a bound channel, BuildSdkInstance has already supplied a
  // listener built around the IOnPayResult object, and around an IOnGiftResult object for Gift.
  if (_sdk) _sdk->Pay(price, productId, productName, productDesc);
}

void QGameSdk::RequestProductInfo(RequestProductInfoResult complete) {
  // The return matters: without it the fallback would go on to test a callback that has just been
  // moved away.
  if (_sdk) return _sdk->RequestProductInfo(std::move(complete));
  // Having no channel counts as a successful answer with nothing in it, so a shop screen sees no
  // products, not an error. The callback runs before this method returns.
  if (complete) complete(true, {});
}

void QGameSdk::RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew) {
  if (_sdk) return _sdk->RequestSubscribeStates(std::move(complete), requestNew);
  // Same convention as RequestProductInfo: success with an empty result.
  if (complete) complete(true, {});
}

void QGameSdk::RestoreCompletedPayInfo(SdkResult<std::vector<std::string>> success, SdkFail fail) {
  if (_sdk) return _sdk->RestoreCompletedPayInfo(std::move(success), std::move(fail));
  // Unlike the two requests above, a restore without a channel is reported as a failure, so the
  // player is not told that a restore took place. The callback runs before the method returns.
  if (fail) fail("no support");
}

void QGameSdk::SkipSubscribePage() {
  Log("[SDK调用成功] SkipSubscribePage");
  if (_sdk) _sdk->SkipSubscribePage();
}

void QGameSdk::Gift(const std::string& giftCode) {
  if (_sdk) _sdk->Gift(giftCode);
}
bool QGameSdk::CanGift() { return _sdk ? _sdk->CanGift() : false; }

// ---------------------------------------------------------------- sharing, recording, ranking, social

void QGameSdk::ShareApp(const std::string& title, const std::string& imageUrl, SdkAction success) {
  // The short form ends in the four-argument one, so a channel has a single kind of share call to
  // implement.
  ShareApp(title, imageUrl, "", std::move(success));
}
void QGameSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        SdkAction result) {
  if (_sdk) _sdk->ShareApp(title, imageUrl, imageUrlId, std::move(result));
}
void QGameSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
  if (_sdk) _sdk->SetShareStyle(title, imageUrl, imageUrlId);
}
void QGameSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                 const std::string& query, SdkAction success) {
  if (_sdk) _sdk->ShareAppWithQuery(title, imageUrl, imageUrlId, query, std::move(success));
}
void QGameSdk::ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                const std::string& taskId, const std::string& ext, SdkAction success) {
  if (_sdk) _sdk->ShareAppWithTask(title, imageUrl, imageUrlId, taskId, ext, std::move(success));
}
void QGameSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                               SdkAction success, SdkFail fail) {
  if (_sdk) return _sdk->UploadShareTask(taskId, fromUid, ext, std::move(success), std::move(fail));
  // Share tasks answer with a failure when there is no channel, whereas the plain share calls
  // above stay silent.
  if (fail) fail("not support");
}
void QGameSdk::GetShareTaskDetail(const std::string& taskId, SdkResult<std::vector<ShareTaskDetailInfo>> success,
                                  SdkFail fail) {
  if (_sdk) return _sdk->GetShareTaskDetail(taskId, std::move(success), std::move(fail));
  if (fail) fail("not support");
}
bool QGameSdk::CanRecord() { return _sdk ? _sdk->CanRecord() : false; }
bool QGameSdk::StartRecord() { return _sdk ? _sdk->StartRecord() : false; }
// Without a channel nothing can be recording, so stopping reports true while starting reports
// false.
bool QGameSdk::StopRecord() { return _sdk ? _sdk->StopRecord() : true; }
float QGameSdk::GetRecordDuration() { return _sdk ? _sdk->GetRecordDuration() : 0.0f; }
bool QGameSdk::CanShareRecord() { return _sdk ? _sdk->CanShareRecord() : false; }
void QGameSdk::ShareRecord(SdkAction success, SdkFail fail, SdkAction cancel, const std::string& title,
                           const std::vector<std::string>& topics) {
  // Without a channel none of the three callbacks runs, not even cancel. CanShareRecord is false
  // in that case and can be asked first.
  if (_sdk) _sdk->ShareRecord(std::move(success), std::move(fail), std::move(cancel), title, topics);
}
void QGameSdk::ClearRecord() {
  if (_sdk) _sdk->ClearRecord();
}
bool QGameSdk::CanShareVideoToRank() { return _sdk ? _sdk->CanShareVideoToRank() : false; }
void QGameSdk::ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                const std::vector<std::string>& topics, SdkResult<ShareAppSuccessResult> success,
                                SdkFail fail, SdkAction cancel) {
  if (_sdk) _sdk->ShareVideoToRank(title, desc, tag, topics, std::move(success), std::move(fail), std::move(cancel));
}
void QGameSdk::RequestVideoLikeRank(const std::string& tag, SdkResult<QGameHttpModel::VideoRankRsp> success,
                                    SdkFail fail, int numOfTop, QGameHttpModel::RankType rankType, bool showToast) {
  if (_sdk) _sdk->RequestVideoLikeRank(tag, std::move(success), std::move(fail), numOfTop, rankType, showToast);
}
void QGameSdk::RequestVideoTimeRank(const std::string& tag, SdkResult<QGameHttpModel::VideoRankRsp> success,
                                    SdkFail fail, int numOfTop, bool showToast) {
  if (_sdk) _sdk->RequestVideoTimeRank(tag, std::move(success), std::move(fail), numOfTop, showToast);
}
void QGameSdk::NavigateToVideoView(const std::string& videoId, SdkAction success, SdkAction fail, SdkAction complete) {
  // Also reached from VideoRankItem::NavigateToVideoView. Without a channel even complete is not
  // called.
  if (_sdk) _sdk->NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}
std::shared_ptr<IWeChatGameClubBtn> QGameSdk::CreateWeChatGameClubButton(int left, int top, int width, int height,
                                                                         const std::string& imageUrl) {
  std::shared_ptr<IWeChatGameClubBtn> button;
  if (_sdk) button = _sdk->CreateWeChatGameClubButton(left, top, width, height, imageUrl);
  // The result is never null. A missing channel and a channel that returns no button both give a
  // SimpleWeChatGameClubBtn, so callers can use the button without a test.
  return button ? button : std::make_shared<SimpleWeChatGameClubBtn>();
}
void QGameSdk::GetWeChatGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                                     SdkResult<std::optional<std::vector<GameClubDataByType>>> success, SdkFail fail) {
  if (_sdk) return _sdk->GetWeChatGameClubData(dataTypeList, std::move(success), std::move(fail));
  // gameClubValue depends on this answer: it passes its own failure callback here, so its callers
  // are told as well when there is no channel.
  if (fail) fail("no support");
}

void QGameSdk::gameClubValue(int64_t type, SdkResult<int64_t> success, SdkFail fail) {
  // Asks for a single type and reduces the list that comes back to one number. A failure is
  // reported on three routes: the request fails, the answer has no data, or no entry has the
  // wanted type.
  GetWeChatGameClubData(
      {{type, ""}},
      [type, success, fail](const std::optional<std::vector<GameClubDataByType>>& data) {
        // An absent list is distinct from an empty one. The first fails here with its own message;
        // the second passes through the loop and fails as having no match.
        if (!data) {
          if (fail) fail("返回数据为null");
          return;
        }
        for (const GameClubDataByType& item : *data) {
          // The answer may hold other types, so each entry is compared. The first match ends the
          // search, and later entries of the same type are not looked at.
          if (item.dataType == type) {
            if (success) success(item.value);
            return;
          }
        }
        if (fail) fail("找不到匹配数据");
      },
      fail);
}

void QGameSdk::GetWeChatGameClubDataJoinTime(SdkResult<int64_t> success, SdkFail fail) {
  // This method and the two after it differ only in the type number, which is used both in the
  // request and to pick the entry from the answer.
  gameClubValue(1, std::move(success), std::move(fail));
}
void QGameSdk::GetWeChatGameClubDataPostLikeNumber(SdkResult<int64_t> success, SdkFail fail) {
  gameClubValue(4, std::move(success), std::move(fail));
}
void QGameSdk::GetWeChatGameClubDataPostPublishNumber(SdkResult<int64_t> success, SdkFail fail) {
  gameClubValue(6, std::move(success), std::move(fail));
}
void QGameSdk::GetRankData(const RankData& rankData, SdkResult<std::vector<RankResponseInfo>> success, SdkFail fail) {
  // There is no fallback answer here or in UploadUserRankData, so a ranking screen without a
  // channel needs its own empty state.
  if (_sdk) _sdk->GetRankData(rankData, std::move(success), std::move(fail));
}
void QGameSdk::UploadUserRankData(const UpScore& upScore, SdkAction success, SdkFail fail) {
  if (_sdk) _sdk->UploadUserRankData(upScore, std::move(success), std::move(fail));
}

// ---------------------------------------------------------------- device, store and platform

bool QGameSdk::HasExit() { return _sdk ? _sdk->HasExit() : false; }
void QGameSdk::Exit() {
  if (_sdk) _sdk->Exit();
}
bool QGameSdk::IsSupportExitRetention() { return _sdk ? _sdk->IsSupportExitRetention() : false; }
void QGameSdk::PopUpExitRetention() {
  if (_sdk) _sdk->PopUpExitRetention();
}
// Callers that branch on the channel name need a case for Unknown, which is the answer when no
// channel was built.
ChannelName QGameSdk::GetChannelName() { return _sdk ? _sdk->GetChannelName() : ChannelName::Unknown; }
bool QGameSdk::HasGameCounsel() { return _sdk ? _sdk->HasGameCounsel() : false; }
void QGameSdk::OpenReview() {
  if (_sdk) _sdk->OpenReview();
}
void QGameSdk::OpenNativeReview() {
  if (_sdk) _sdk->OpenNativeReview();
}
void QGameSdk::OpenStore(const std::string& pkm) {
  if (_sdk) _sdk->OpenStore(pkm);
}
std::string QGameSdk::GetNetWorkCountryIso() { return _sdk ? _sdk->GetNetWorkCountryIso() : ""; }
DeviceType QGameSdk::GetDeviceType() { return _sdk ? _sdk->GetDeviceType() : DeviceType::UnKnown; }
NetworkType QGameSdk::GetNetworkType() { return _sdk ? _sdk->GetNetworkType() : NetworkType::UnKnown; }

// A channel that answers nothing (an empty text) leaves the device's own identifier.
std::string QGameSdk::GetSDKUserID() {
  // A missing channel is treated as an empty answer, so both cases meet in the single test below.
  std::string id = _sdk ? _sdk->GetSDKUserID() : "";
  return id.empty() ? DeviceInfo::UniqueId() : id;
}
// Falls back to the same device identifier as GetSDKUserID and GetDeviceUniqueID. The three can
// therefore return equal texts, and a difference between them must not be taken for granted.
std::string QGameSdk::GetSdkUID() {
  std::string id = _sdk ? _sdk->GetSdkUID() : "";
  return id.empty() ? DeviceInfo::UniqueId() : id;
}
std::string QGameSdk::GetDeviceUniqueID() {
  std::string id = _sdk ? _sdk->GetDeviceUniqueID() : "";
  return id.empty() ? DeviceInfo::UniqueId() : id;
}
engine::Vec2 QGameSdk::GetMiniGameScreenSize() {
  if (_sdk) return _sdk->GetMiniGameScreenSize();
  // Without a channel the overlay's size stands in, converted from its own number type to the
  // floats of Vec2.
  return {static_cast<float>(engine::Overlay::screenWidth()), static_cast<float>(engine::Overlay::screenHeight())};
}
void QGameSdk::OpenCustomerService(SdkAction success, SdkAction fail) {
  if (_sdk) return _sdk->OpenCustomerService(std::move(success), std::move(fail));
  // The player pressed something and expects a reaction, so the failure is reported at once
  // instead of being dropped.
  if (fail) fail();
}
bool QGameSdk::HasCustomerService() { return _sdk ? _sdk->HasCustomerService() : false; }
bool QGameSdk::IsSupportShortcut() { return _sdk ? _sdk->IsSupportShortcut() : false; }
void QGameSdk::CreateShortcut(SdkAction success, SdkAction fail) {
  // Neither callback runs without a channel; IsSupportShortcut is false then and can be asked
  // beforehand.
  if (_sdk) _sdk->CreateShortcut(std::move(success), std::move(fail));
}
void QGameSdk::PhoneVibrate(const std::string& type) {
  if (_sdk) _sdk->PhoneVibrate(type);
}
bool QGameSdk::HasMoreGame() { return _sdk ? _sdk->HasMoreGame() : false; }
void QGameSdk::OpenMoreGame() {
  if (_sdk) _sdk->OpenMoreGame();
}
void QGameSdk::MPush_ReqItems(const std::string& planId, int count, SdkResult<MPushReqItemsData> success,
                              SdkFail fail) {
  if (_sdk) _sdk->MPush_ReqItems(planId, count, std::move(success), std::move(fail));
}
void QGameSdk::MPush_ClickItem(const MPushContent& content, SdkAction success, SdkFail fail) {
  if (_sdk) _sdk->MPush_ClickItem(content, std::move(success), std::move(fail));
}
void QGameSdk::QGPApi_User(const std::string& route, const nlohmann::ordered_json& body,
                           SdkResult<QGPApiResponse<>> response, SdkFail fail) {
  // Route and body are handed over unchanged, and without a channel neither response nor fail is
  // called.
  if (_sdk) _sdk->QGPApi_User(route, body, std::move(response), std::move(fail));
}
bool QGameSdk::GetSpecialGameSwitch() { return _sdk ? _sdk->GetSpecialGameSwitch() : false; }
bool QGameSdk::IsEnterFromSidebar() { return _sdk ? _sdk->IsEnterFromSidebar() : false; }
bool QGameSdk::IsSupportSidebar() { return _sdk ? _sdk->IsSupportSidebar() : false; }
void QGameSdk::NavigateToSidebar(SdkAction success, SdkFail fail) {
  // Silent without a channel, in which case IsSupportSidebar also returns false.
  if (_sdk) _sdk->NavigateToSidebar(std::move(success), std::move(fail));
}
std::vector<std::string> QGameSdk::GetAAAndroidBundleFiles() {
  if (_sdk) return _sdk->GetAAAndroidBundleFiles();
  // The listing helpers are static members of BaseSdk, so they work without a channel object. The
  // folder is listed first and the result is then passed through BundleFileNames.
  return BaseSdk::BundleFileNames(BaseSdk::ListAndroidAssets("aa/Android"));
}
std::vector<std::string> QGameSdk::GetAndroidAssetsFiles(const std::string& dir) {
  if (_sdk) return _sdk->GetAndroidAssetsFiles(dir);
  // Returns the plain listing of dir, without the BundleFileNames step used above.
  return BaseSdk::ListAndroidAssets(dir);
}
void QGameSdk::ShowPrivacy() {
  if (_sdk) _sdk->ShowPrivacy();
}
// False without a channel means only that nothing has answered, not that the player is known to be
// outside the region.
bool QGameSdk::IsEURegion() { return _sdk ? _sdk->IsEURegion() : false; }
bool QGameSdk::IsSupportPrivacyBtn() { return _sdk ? _sdk->IsSupportPrivacyBtn() : false; }
void QGameSdk::OpenWifiSettings() {
  if (_sdk) _sdk->OpenWifiSettings();
}
void QGameSdk::OpenPhoneSettings() {
  if (_sdk) _sdk->OpenPhoneSettings();
}
void QGameSdk::GetGameJson(const std::string& matchVersion, SdkResult<std::string> onDataReceived) {
  // With no failure callback and no fallback, a caller without a channel hears nothing at all, so
  // it should not block on this data.
  if (_sdk) _sdk->GetGameJson(matchVersion, std::move(onDataReceived));
}
void QGameSdk::PlayMiniGameBgm(const std::string& url) {
  if (_sdk) _sdk->PlayMiniGameBgm(url);
}
void QGameSdk::StopMiniGameBgm() {
  if (_sdk) _sdk->StopMiniGameBgm();
}

}  // namespace QGame
