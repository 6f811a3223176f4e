// The channel base: every default's log line and answer (one table), the overseas rule, network time,
// public IP and area against a local server, the callback registry, and the Android asset listing.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "sdk/action_handler.h"
#include "sdk/ad_result_handler.h"
#include "sdk/android_java_bridge.h"
#include "sdk/base_sdk.h"
#include "sdk/call_back_result_handlers.h"
#include "sdk/demo_sdk.h"
#include "sdk/qgame_sdk.h"
#include "sdk/qgame_test_sdk.h"
#include "sdk/services/app_config.h"
#include "sdk/services/device_info.h"
#include "sdk/services/sdk_endpoints.h"
#include "sdk/services/qgp_api_response.h"
#include "sdk/simple_we_chat_game_club_btn.h"
#include "sdk/src/network_lookups.h"
#include "sdk_test_support.h"

using namespace QGame;

namespace {

// A channel that overrides nothing it does not have to.
class BareSdk : public BaseSdk {
 public:
  // Runs neither callback, so a test must not wait for start-up to finish on this channel.
  void InitSdk(SdkAction, SdkAction) override {}
  // Counts the requests that pass through this override, which shows whether a shared lookup uses
  // the channel's own HttpGet.
  int getCalls = 0;
  // Counts and then forwards, so the request is really sent and answered.
  void HttpGet(const std::string& url, SdkResult<HttpGetSuccessResult> success, SdkFail fail,
               const HttpHeaders& header, int timeOut) override {
    ++getCalls;
    // Both callbacks are moved into the base call and must not be used here afterwards.
    BaseSdk::HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  }

 protected:
  // This overload without parameters hides the base's OnCreate that takes a listener, which is why
  // callers go through a BaseSdk reference.
  void OnCreate() override {}
};

// Differs from BareSdk in its sub-channel alone, so a different IsSeaApp answer can come only from
// GetChannelName.
class SeaSubChannelSdk : public BareSdk {
 public:
  ChannelName GetChannelName() override { return ChannelName::HuaWei_Sea; }
};

class BaseSdkTest : public sdktest::SdkTest {
 protected:
  // Members are built before the constructor body runs, so sdk exists here. The cast reaches the
  // overload hidden by BareSdk, and the null listener means that nobody receives payment results.
  BaseSdkTest() { static_cast<BaseSdk&>(sdk).OnCreate(nullptr); }
  BareSdk sdk;
};

// One row of a table: the call, the log lines it must write in order, and the text its callbacks
// or result must leave behind.
struct DefaultCase {
  const char* name;
  // The channel is a parameter, so the same kind of row serves the bare, the test and the demo
  // channel.
  std::function<void(BaseSdk&, std::string& out)> call;
  std::vector<std::string> lines;  // without the "[QGAME_KILN] " prefix
  std::string outcome;             // what the callbacks and the result said
};

// Lower case is for outcomes only; the SDK's own lines write True and False.
std::string flag(bool b) { return b ? "true" : "false"; }
// Callbacks that note that they ran (with their text) in `out`.
SdkAction mark(std::string& out, std::string what) {
  // Appends instead of assigning, so two callbacks also show their order, as in show;close;. out
  // is held by reference and has to outlive the callback, while what is copied.
  return [&out, what] { out += what + ";"; };
}
SdkFail markText(std::string& out, std::string what) {
  // Puts the received text in brackets, so an empty text still shows that the callback ran, as in
  // complete();.
  return [&out, what](const std::string& t) { out += what + "(" + t + ");"; };
}

// Runs each case on `sdk` and compares the log lines that start with `prefix` (prefix removed; all
// lines when it is empty) and the outcome.
void expectCases(BaseSdk& sdk, const std::vector<DefaultCase>& cases, const std::string& prefix) {
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each row keeps the lines of one call out of the next row's comparison.
    engine::LogCapture log;
    std::string outcome;
    // The outcome is compared right after the call returns, so a callback that ran later would
    // count as missing.
    c.call(sdk, outcome);
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
      // rfind with position 0 tests for a prefix at the start of the line. An empty prefix matches
      // each line and removes nothing.
      if (line.text.rfind(prefix, 0) == 0) lines.push_back(line.text.substr(prefix.size()));
    }
    // Compares the complete list, so an extra line, a missing one or a changed order fails the
    // row.
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST_F(BaseSdkTest, EveryDefaultWritesItsLineAndAnswersNotSupported) {
  // The default lines are written in debug mode only; without this switch the line lists would
  // come out empty.
  QGameSdk::LOG_MODE = true;
  // The rows capture these two by reference, so they have to live until expectCases has returned.
  const KVItems items{{"a", 1}};
  const std::vector<QValue> values{QValue("a"), QValue(1)};
  // An empty outcome in a row with callbacks states that none of them runs: Login calls neither,
  // while ShowVideo calls fail. An empty list of lines states that the method is silent, as
  // GetPatchAdFlag is. Spacing and full-width punctuation are part of the expected text.
  const std::vector<DefaultCase> cases = {
      {"LoginGoogle", [&](BaseSdk& s, std::string& o) { s.LoginGoogle([&o](auto&, auto&) { o += "ok"; }, mark(o, "fail")); },
       {"[BaseSdk] LoginGoogle 空实现！"}, ""},
      {"Login", [&](BaseSdk& s, std::string& o) { s.Login(mark(o, "ok"), mark(o, "fail")); }, {"[BaseSdk] Login 空实现！"}, ""},
      {"ShowVideo", [&](BaseSdk& s, std::string& o) { s.ShowVideo("s1", mark(o, "ok"), mark(o, "fail")); },
       {"[BaseSdk] ShowVideo 空实现！sceneName：s1 触发失败回调"}, "fail;"},
      {"HasVideo", [](BaseSdk& s, std::string& o) { o = flag(s.HasVideo()); }, {"[BaseSdk] HasVideo 默认返回:false"}, "false"},
      {"HasInters", [](BaseSdk& s, std::string& o) { o = flag(s.HasInters()); }, {"[BaseSdk] HasInters 默认返回:false"}, "false"},
      {"ShowInters", [&](BaseSdk& s, std::string& o) { s.ShowInters("s2", mark(o, "close")); },
       {"[BaseSdk] ShowInters  空实现！ sceneName：s2", "[BaseSdk] ShowInters  触发onclose"}, "close;"},
      {"ShowInterstitial", [&](BaseSdk& s, std::string& o) { s.ShowInterstitial("s3", mark(o, "show"), mark(o, "close")); },
       {"[BaseSdk] ShowInterstitial 空实现！sceneName：s3", "[BaseSdk] ShowInterstitial  onShow",
        "[BaseSdk] ShowInterstitial  onClose"},
       "show;close;"},
      {"ShowBanner", [](BaseSdk& s, std::string&) { s.ShowBanner(BannerType::Top); }, {"[BaseSdk] ShowBanner  空实现！ bannerType：Top"}, ""},
      {"HideBanner", [](BaseSdk& s, std::string&) { s.HideBanner(); }, {"[BaseSdk] HideBanner  空实现！"}, ""},
      {"HasBigNative", [](BaseSdk& s, std::string& o) { o = flag(s.HasBigNative()); }, {"[BaseSdk] HasBigNative  默认返回:false"}, "false"},
      {"HideBigNative", [](BaseSdk& s, std::string&) { s.HideBigNative(); }, {"[BaseSdk] HideBigNative  空实现！"}, ""},
      {"ShowBigNative", [](BaseSdk& s, std::string&) { s.ShowBigNative("b"); }, {"[BaseSdk] ShowBigNative  空实现！scene:b "}, ""},
      {"HasNative", [](BaseSdk& s, std::string& o) { o = flag(s.HasNative()); }, {"[BaseSdk] HasNative  默认返回:false"}, "false"},
      {"ShowNativeAd", [](BaseSdk& s, std::string&) { s.ShowNativeAd("n"); }, {"[BaseSdk] showNative 空实现！ scene：n"}, ""},
      {"HideNative", [](BaseSdk& s, std::string&) { s.HideNative(); }, {"[BaseSdk] HideNative 空实现！"}, ""},
      {"ShowFloatIconAd", [](BaseSdk& s, std::string&) { s.ShowFloatIconAd(1.5f, 2); }, {"[BaseSdk] ShowFloatIconAd  空实现！posX:1.5 posY:2"}, ""},
      {"HideFloatIcon", [](BaseSdk& s, std::string&) { s.HideFloatIcon(); }, {"[BaseSdk] HideFloatIcon  空实现！"}, ""},
      {"ShowCustomAd", [](BaseSdk& s, std::string&) { s.ShowCustomAd(3, 0.25f, 4); }, {"[BaseSdk] ShowCustomAd  空实现！ type:3 x:0.25 y:4"}, ""},
      {"HideCustomAd", [](BaseSdk& s, std::string&) { s.HideCustomAd(3); }, {"[BaseSdk] HideCustomAd  空实现！ type:3 "}, ""},
      {"ShowCustomAdPos", [](BaseSdk& s, std::string&) { s.ShowCustomAdPos("id", 0.5f, 1, 10, 20); },
       {"[BaseSdk] ShowCustomAdPos  空实现！ sceneId:id pivot：0.5 pivotY:1 x:10 y:20"}, ""},
      {"HideCustomAdPos", [](BaseSdk& s, std::string&) { s.HideCustomAdPos("id"); }, {"[BaseSdk] HideCustomAdPos  空实现！ sceneId:id"}, ""},
      {"GetTemplateAdFlag", [](BaseSdk& s, std::string& o) { o = flag(s.GetTemplateAdFlag()); }, {"[BaseSdk] GetTemplateAdFlag  不支持！返回false"}, "false"},
      {"ShowTemplateAd", [](BaseSdk& s, std::string&) { s.ShowTemplateAd("t"); }, {"[BaseSdk] ShowTemplateAd  空实现！ scene:t"}, ""},
      {"HideTemplateAd", [](BaseSdk& s, std::string&) { s.HideTemplateAd(); }, {"[BaseSdk] HideTemplateAd  空实现！"}, ""},
      {"GetNativeIconFlag", [](BaseSdk& s, std::string& o) { o = flag(s.GetNativeIconFlag()); }, {"[BaseSdk] GetNativeIconFlag 默认返回false"}, "false"},
      {"ShowNativeIcon", [](BaseSdk& s, std::string&) { s.ShowNativeIcon("i", 1, 2); }, {"[BaseSdk] ShowNativeIcon 空实现！scene:i spx:1  spy:2"}, ""},
      {"HideNativeIcon", [](BaseSdk& s, std::string&) { s.HideNativeIcon(); }, {"[BaseSdk] HideNativeIcon 空实现！"}, ""},
      {"GetBlockFlag", [](BaseSdk& s, std::string& o) { o = flag(s.GetBlockFlag()); }, {"[BaseSdk] GetBlockFlag 默认返回:false"}, "false"},
      {"ShowBlock", [](BaseSdk& s, std::string&) { s.ShowBlock("k"); }, {"[BaseSdk] ShowBlock 空实现！ scene：k"}, ""},
      {"HideBlock", [](BaseSdk& s, std::string&) { s.HideBlock(); }, {"[BaseSdk] HideBlock 空实现！"}, ""},
      {"GetNavigateBoxBannerFlag", [](BaseSdk& s, std::string& o) { o = flag(s.GetNavigateBoxBannerFlag()); },
       {"[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false"}, "false"},
      {"ShowNavigateBoxBanner", [](BaseSdk& s, std::string&) { s.ShowNavigateBoxBanner("v"); }, {"[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:v"}, ""},
      {"HideNavigateBoxBanner", [](BaseSdk& s, std::string&) { s.HideNavigateBoxBanner(); }, {"[BaseSdk] HideNavigateBoxBanner 空实现！"}, ""},
      {"GetPatchAdFlag", [](BaseSdk& s, std::string& o) { o = flag(s.GetPatchAdFlag()); }, {}, "false"},
      {"ShowPatchAd", [](BaseSdk& s, std::string&) { s.ShowPatchAd("p", PatchAdType::Bottom, 0.1f, 0.2f, 0.3f, 0.4f); },
       {"[BaseSdk] ShowPatchAd 空实现！ scene：p type：Bottom xNormalize：0.1 yNormalize：0.2 widthNormalize：0.3 heightNormalize：0.4"}, ""},
      {"HidePatchAd", [](BaseSdk& s, std::string&) { s.HidePatchAd(); }, {"[BaseSdk] HidePatchAd 空实现！"}, ""},
      {"SetADLoadingState", [](BaseSdk& s, std::string&) { s.SetADLoadingState(true); }, {"[BaseSdk] SetADLoadingState 不支持！ isOn:True"}, ""},
      {"IsSupportExitRetention", [](BaseSdk& s, std::string& o) { o = flag(s.IsSupportExitRetention()); },
       {"[BaseSdk] IsSupportExitRetention 不支持！ 返回false"}, "false"},
      {"PopUpExitRetention", [](BaseSdk& s, std::string&) { s.PopUpExitRetention(); }, {"[BaseSdk] PopUpExitRetention 不支持，空实现！"}, ""},
      {"HasExit", [](BaseSdk& s, std::string& o) { o = flag(s.HasExit()); }, {"[BaseSdk] HasExit 默认返回：false"}, "false"},
      {"GetChannelName", [](BaseSdk& s, std::string& o) { o = EnumName(s.GetChannelName()); },
       {"[BaseSdk] GetChannelName 未实现！  默认返回:Unknown"}, "Unknown"},
      {"HasGameCounsel", [](BaseSdk& s, std::string& o) { o = flag(s.HasGameCounsel()); }, {"[BaseSdk] HasGameCounsel  默认返回 false"}, "false"},
      {"OpenReview", [](BaseSdk& s, std::string&) { s.OpenReview(); }, {"[BaseSdk] OpenReview 不支持！空实现"}, ""},
      {"OpenNativeReview", [](BaseSdk& s, std::string&) { s.OpenNativeReview(); }, {"[BaseSdk] OpenNativeReview 不支持！空实现"}, ""},
      {"OpenStore", [](BaseSdk& s, std::string&) { s.OpenStore("pk"); }, {"[BaseSdk] OpenStore 不支持！空实现"}, ""},
      {"GetNetWorkCountryIso", [](BaseSdk& s, std::string& o) { o = s.GetNetWorkCountryIso(); },
       {"[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown"}, "unknown"},
      {"GetDeviceType", [](BaseSdk& s, std::string& o) { o = EnumName(s.GetDeviceType()); }, {"[BaseSdk] GetDeviceType result：UnKnown"}, "UnKnown"},
      {"GetNetworkType", [](BaseSdk& s, std::string& o) { o = EnumName(s.GetNetworkType()); }, {"[BaseSdk] GetNetworkType result：UnKnown"}, "UnKnown"},
      {"GetSDKUserID", [](BaseSdk& s, std::string& o) { o = s.GetSDKUserID(); }, {"[BaseSdk] GetSDKUserID result：test-device-id"}, "test-device-id"},
      {"GetSdkUID", [](BaseSdk& s, std::string& o) { o = s.GetSdkUID(); }, {"[BaseSdk] GetSdkUID result：test-device-id"}, "test-device-id"},
      {"GetDeviceUniqueID", [](BaseSdk& s, std::string& o) { o = s.GetDeviceUniqueID(); },
       {"[BaseSdk] GetDeviceUniqueID result：test-device-id"}, "test-device-id"},
      {"GetMiniGameScreenSize", [](BaseSdk& s, std::string& o) { o = std::to_string(static_cast<int>(s.GetMiniGameScreenSize().x)); },
       {"[BaseSdk] GetMiniGameScreenSize result:(1280.00, 720.00)"}, "1280"},
      {"CanRecord", [](BaseSdk& s, std::string& o) { o = flag(s.CanRecord()); }, {"[BaseSdk] CanRecord 不支持！返回false"}, "false"},
      {"StartRecord", [](BaseSdk& s, std::string& o) { o = flag(s.StartRecord()); }, {"[BaseSdk] StartRecord 不支持！返回false"}, "false"},
      {"StopRecord", [](BaseSdk& s, std::string& o) { o = flag(s.StopRecord()); }, {"[BaseSdk] StopRecord 不支持！返回false"}, "false"},
      {"GetRecordDuration", [](BaseSdk& s, std::string& o) { o = std::to_string(s.GetRecordDuration()); },
       {"[BaseSdk] GetRecordDuration 不支持！返回0"}, "0.000000"},
      {"CanShareRecord", [](BaseSdk& s, std::string& o) { o = flag(s.CanShareRecord()); }, {"[BaseSdk] CanShareRecord 不支持！返回false"}, "false"},
      {"ShareRecord", [&](BaseSdk& s, std::string& o) { s.ShareRecord(mark(o, "ok"), markText(o, "fail"), mark(o, "cancel"), "t", {"a", "b"}); },
       {"[BaseSdk] ShareRecord 不支持！触发失败回调，title：t  topics：[\"a\",\"b\"]"}, "fail(no support);"},
      {"ClearRecord", [](BaseSdk& s, std::string&) { s.ClearRecord(); }, {"[BaseSdk] ClearRecord 不支持！模拟空实现"}, ""},
      {"OpenCustomerService", [&](BaseSdk& s, std::string& o) { s.OpenCustomerService(mark(o, "ok"), mark(o, "fail")); },
       {"[BaseSdk] OpenCustomerService 不支持！触发失败回调"}, "fail;"},
      {"HasCustomerService", [](BaseSdk& s, std::string& o) { o = flag(s.HasCustomerService()); }, {"[BaseSdk] HasCustomerService 不支持！返回false"}, "false"},
      {"IsSupportShortcut", [](BaseSdk& s, std::string& o) { o = flag(s.IsSupportShortcut()); }, {"[BaseSdk] IsSupportShortcut 不支持！返回false"}, "false"},
      {"CreateShortcut", [&](BaseSdk& s, std::string& o) { s.CreateShortcut(mark(o, "ok"), mark(o, "fail")); },
       {"[BaseSdk] CreateShortcut 不支持！ 触发失败回调"}, "fail;"},
      {"Pay", [](BaseSdk& s, std::string&) { s.Pay(6, "coins_1000", "金币", "desc"); },
       {"[BaseSdk] Pay 未实现！ 模拟购买失败 productId：coins_1000 productName：金币 productDesc：desc"}, ""},
      {"RestoreCompletedPayInfo", [&](BaseSdk& s, std::string& o) { s.RestoreCompletedPayInfo([&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] RestoreCompletedTransactions 不支持! 默认触发失败回调"}, "fail(no support in  current app channel);"},
      {"RequestProductInfo", [](BaseSdk& s, std::string& o) {
         // The outcome joins the flag and the number of items: false0 is a failure with an empty
         // list.
         s.RequestProductInfo([&o](bool ok, const std::vector<ProductInfo>& v) { o = flag(ok) + std::to_string(v.size()); }); },
       {"[BaseSdk] RequestProductInfo 不支持！触发失败回调"}, "false0"},
      {"RequestSubscribeStates", [](BaseSdk& s, std::string& o) {
         // The second argument, true, does not change the answer and appears just in the log line,
         // as True.
         s.RequestSubscribeStates([&o](bool ok, const std::vector<SubscribeState>& v) { o = flag(ok) + std::to_string(v.size()); }, true); },
       {"[BaseSdk] RequestSubscribeStates 不支持！触发失败回调 requestNew：True"}, "false0"},
      {"Gift", [](BaseSdk& s, std::string&) { s.Gift("g1"); }, {"[BaseSdk] Gift 不支持！ giftCode:g1"}, ""},
      {"CanGift", [](BaseSdk& s, std::string& o) { o = flag(s.CanGift()); }, {"[BaseSdk] CanGift 不支持！ 返回false"}, "false"},
      {"DotEvent", [](BaseSdk& s, std::string&) {
         // Wrapped in std::string to name the text overload; the two calls below reach the int and
         // the float one.
         s.DotEvent("e", "f", std::string("v"), EventLevel::Level_1);
         s.DotEvent("e", "f", 5, EventLevel::Level_2);
         // The float appears as 0.5 in the line, without the trailing zeros that std::to_string
         // would add.
         s.DotEvent("e", "f", 0.5f, EventLevel::Level_10); },
       {"[BaseSdk] DotEvent  未实现！  eventName：e  field:f value:v level:Level_1",
        "[BaseSdk] DotEvent  未实现！  eventName：e  field:f value:5 level:Level_2",
        "[BaseSdk] DotEvent  未实现！  eventName：e  field:f value:0.5 level:Level_10"}, ""},
      {"DoEventMultipleWithLevel", [&](BaseSdk& s, std::string&) { s.DoEventMultipleWithLevel("e", EventLevel::Level_2, values); },
       {"[BaseSdk] DoEventMultipleWithLevel  未实现！  eventName：e  level:Level_2 keyValues:[\"a\",1]"}, ""},
      {"DoEventMultiple(values)", [&](BaseSdk& s, std::string&) { s.DoEventMultiple("e", values); },
       {"[BaseSdk] DoEventMultiple  未实现！  eventName：e keyValues:[\"a\",1]"}, ""},
      {"DoEventMultiple(items)", [&](BaseSdk& s, std::string&) { s.DoEventMultiple("e", items, EventLevel::Level_3); },
       {"[BaseSdk] DoEventMultiple  未实现！  eventName：e items:{\"a\":1} level:Level_3"}, ""},
      {"SetUserProperty(values)", [&](BaseSdk& s, std::string&) { s.SetUserProperty(values); },
       {"[BaseSdk] SetUserProperty  未实现！  data：[\"a\",1] "}, ""},
      {"SetUserProperty(items)", [&](BaseSdk& s, std::string&) { s.SetUserProperty(items); },
       {"[BaseSdk] SetUserProperty  未实现！  items：{\"a\":1} "}, ""},
      {"TrackUserProperty", [&](BaseSdk& s, std::string&) { s.TrackUserProperty(items); }, {"[BaseSdk] TrackUserProperty  未实现！  items：{\"a\":1}"}, ""},
      {"Track", [&](BaseSdk& s, std::string&) { s.Track("e", items, EventLevel::Level_4); },
       {"[BaseSdk] Track  未实现！ eventName：e items：{\"a\":1} level：Level_4"}, ""},
      {"ShareApp", [&](BaseSdk& s, std::string& o) { s.ShareApp("t", "u", "id", mark(o, "result")); },
       {"[BaseSdk] ShareApp  不支持！ title：t imageUrl：u imageUrlId:id"}, ""},
      {"SetShareStyle", [](BaseSdk& s, std::string&) { s.SetShareStyle("t", "u", "id"); },
       {"[BaseSdk] SetShareStyle  不支持！ title：t imageUrl：u imageUrlId:id"}, ""},
      {"ShareAppWithQuery", [&](BaseSdk& s, std::string& o) { s.ShareAppWithQuery("t", "u", "id", "q", mark(o, "ok")); },
       {"[BaseSdk] ShareAppWithQuery  不支持！ title：t imageUrl：u imageUrlId:id query:q"}, ""},
      {"ShareAppWithTask", [&](BaseSdk& s, std::string& o) { s.ShareAppWithTask("t", "u", "id", "k", "x", mark(o, "ok")); },
       {"[BaseSdk] ShareAppWithTask  不支持！"}, ""},
      {"CreateWeChatGameClubButton", [](BaseSdk& s, std::string& o) {
         // The returned handle is a temporary that lives to the end of this statement, so the type
         // is tested right here. The outcome simple shows that an unsupported channel still gives
         // a usable object instead of null.
         o = dynamic_cast<SimpleWeChatGameClubBtn*>(s.CreateWeChatGameClubButton(1, 2, 3, 4, "img").get()) ? "simple" : "?"; },
       {"[BaseSdk] CreateWeChatGameClubButton  不支持！返回模拟按钮 left：1 top：2 width:3 height：4 imageUrl：img"}, "simple"},
      {"GetWeChatGameClubData", [&](BaseSdk& s, std::string& o) { s.GetWeChatGameClubData({{1, ""}}, [&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] GetWeChatGameClubData  不支持！默认触发失败回调"}, "fail(no support);"},
      {"UploadShareTask", [&](BaseSdk& s, std::string& o) { s.UploadShareTask("t1", "u1", "", mark(o, "ok"), markText(o, "fail")); },
       {"[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:t1 fromUid:u1,ext: "}, "fail(not support);"},
      {"GetShareTaskDetail", [&](BaseSdk& s, std::string& o) { s.GetShareTaskDetail("t1", [&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] GetShareTaskDetail,taskId:t1  不支持！ 默认触发失败回调"}, "fail(not support);"},
      {"GetRankData", [&](BaseSdk& s, std::string& o) { s.GetRankData({}, [&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] GetRankData 不支持！ 默认触发失败回调"}, "fail(no support);"},
      {"UploadUserRankData", [&](BaseSdk& s, std::string& o) { s.UploadUserRankData({}, mark(o, "ok"), markText(o, "fail")); },
       {"[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调"}, "fail(no support);"},
      {"RequestRemoteConfig", [&](BaseSdk& s, std::string& o) { s.RequestRemoteConfig(markText(o, "complete")); },
       {"[BaseSdk] RequestRemoteConfig  不支持！ 返回空"}, "complete();"},
      {"PlayMiniGameBgm", [](BaseSdk& s, std::string&) { s.PlayMiniGameBgm("m.mp3"); }, {"[BaseSdk] PlayMiniGameBgm  不支持！ url：m.mp3"}, ""},
      {"StopMiniGameBgm", [](BaseSdk& s, std::string&) { s.StopMiniGameBgm(); }, {"[BaseSdk] StopMiniGameBgm  不支持！"}, ""},
      {"UmaTrackEvent", [&](BaseSdk& s, std::string&) {
         // The two overloads write different lines: the one with values adds them as a JSON array
         // and ends in two spaces, which the expected text has to repeat.
         s.UmaTrackEvent("u");
         s.UmaTrackEvent("u", values); },
       {"[BaseSdk] UmaTrackEvent 未实现！ eventId:u", "[BaseSdk] UmaTrackEvent 未实现！ eventId:u keyValues:[\"a\",1]  "}, ""},
      {"ShowToast", [](BaseSdk& s, std::string& o) { o = std::to_string(s.ShowToast("hi", false, 1.5f) > 0); },
       {"[BaseSdk] ShowToast text:hi duration:1.5"}, "1"},
      {"CloudArchive_Initialize", [&](BaseSdk& s, std::string& o) { s.CloudArchive_Initialize(mark(o, "ok"), markText(o, "fail")); },
       {"[BaseSdk] CloudArchive_Initialize  默认初始化成功！"}, "ok;"},
      {"CloudArchive_GetKeys", [&](BaseSdk& s, std::string& o) { s.CloudArchive_GetKeys([&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调"}, "fail(no support);"},
      {"CloudArchive_GetData", [&](BaseSdk& s, std::string& o) { s.CloudArchive_GetData("k", [&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] CloudArchive_GetData 不支持！ key:k 触发失败回调"}, "fail(no support);"},
      {"CloudArchive_SetData", [](BaseSdk& s, std::string&) { s.CloudArchive_SetData("k", 7, "c"); },
       {"[BaseSdk] CloudArchive_SetData 不支持！ key:k version:7 content:c"}, ""},
      {"CloudArchive_UploadSync", [](BaseSdk& s, std::string&) { s.CloudArchive_UploadSync(); }, {"[BaseSdk] CloudArchive_UploadSync 不支持！"}, ""},
      {"IsSeaApp", [](BaseSdk& s, std::string& o) { o = flag(s.IsSeaApp()); }, {"[BaseSdk] IsSeaApp flag = False"}, "false"},
      {"HasMoreGame", [](BaseSdk& s, std::string& o) { o = flag(s.HasMoreGame()); }, {"[BaseSdk] HasMoreGame 不支持，返回false"}, "false"},
      {"OpenMoreGame", [](BaseSdk& s, std::string&) { s.OpenMoreGame(); }, {"[BaseSdk] OpenMoreGame 默认不实现"}, ""},
      {"MPush_ReqItems", [&](BaseSdk& s, std::string& o) { s.MPush_ReqItems("p", 3, [&o](auto&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] MPush_ReqItems 不支持,触发失败回调"}, "fail(no support);"},
      {"MPush_ClickItem", [&](BaseSdk& s, std::string& o) { s.MPush_ClickItem({}, mark(o, "ok"), markText(o, "fail")); },
       {"[BaseSdk] MPush_ClickItem 不支持,触发失败回调"}, "fail(no support);"},
      {"QGPApi_User", [&](BaseSdk& s, std::string& o) {
         // Nothing is sent: the failure callback runs inside the call.
         s.QGPApi_User("/r", nlohmann::ordered_json::object(), [&o](const QGPApiResponse<>&) { o += "ok"; }, markText(o, "fail")); },
       {"[BaseSdk] QGPApi_User 不支持,触发失败回调"}, "fail(no support);"},
      {"GetSpecialGameSwitch", [](BaseSdk& s, std::string& o) { o = flag(s.GetSpecialGameSwitch()); }, {"[BaseSdk] GetSpecialGameSwitch 不支持,返回false"}, "false"},
      {"IsEnterFromSidebar", [](BaseSdk& s, std::string& o) { o = flag(s.IsEnterFromSidebar()); }, {"[BaseSdk] IsEnterFromSidebar 不支持,返回false"}, "false"},
      {"IsSupportSidebar", [](BaseSdk& s, std::string& o) { o = flag(s.IsSupportSidebar()); }, {"[BaseSdk] IsSupportSidebar 不支持,返回false"}, "false"},
      {"NavigateToSidebar", [&](BaseSdk& s, std::string& o) { s.NavigateToSidebar(mark(o, "ok"), markText(o, "fail")); },
       {"[BaseSdk] NavigateToSidebar 不支持，触发失败回调"}, "fail(not support);"},
      {"CanShareVideoToRank", [](BaseSdk& s, std::string& o) { o = flag(s.CanShareVideoToRank()); }, {"[BaseSdk] CanShareVideoToRank return false"}, "false"},
      {"ShareVideoToRank", [&](BaseSdk& s, std::string& o) {
         // A missing feature counts as a failure and not as a cancellation, so the third callback
         // stays silent.
         s.ShareVideoToRank("t", "d", "g", {}, [&o](auto&) { o += "ok"; }, markText(o, "fail"), mark(o, "cancel")); },
       {"[BaseSdk] ShareVideoToRank 不支持，返回失败"}, "fail(not support);"},
      {"RequestVideoLikeRank", [&](BaseSdk& s, std::string& o) {
         // The numbers and the rank type after the callbacks have no effect on the answer; the
         // default fails before using them.
         s.RequestVideoLikeRank("g", [&o](auto&) { o += "ok"; }, markText(o, "fail"), 10, QGameHttpModel::RankType::Week, false); },
       {"[BaseSdk] RequestVideoLikeRank 不支持，返回失败"}, "fail(not support);"},
      {"RequestVideoTimeRank", [&](BaseSdk& s, std::string& o) {
         s.RequestVideoTimeRank("g", [&o](auto&) { o += "ok"; }, markText(o, "fail"), 10, false); },
       {"[BaseSdk] RequestVideoTimeRank 不支持，返回失败"}, "fail(not support);"},
      {"NavigateToVideoView", [&](BaseSdk& s, std::string& o) { s.NavigateToVideoView("v", mark(o, "ok"), mark(o, "fail"), mark(o, "complete")); },
       {"[BaseSdk] NavigateToVideoView 不支持，返回失败"}, "fail;complete;"},
      {"SkipSubscribePage", [](BaseSdk& s, std::string&) { s.SkipSubscribePage(); }, {"[BaseSdk] SkipSubscribePage 空实现"}, ""},
      {"GetAAAndroidBundleFiles", [](BaseSdk& s, std::string& o) { o = std::to_string(s.GetAAAndroidBundleFiles().size()); }, {}, "0"},
      {"GetAndroidAssetsFiles", [](BaseSdk& s, std::string& o) { o = std::to_string(s.GetAndroidAssetsFiles("x").size()); }, {}, "0"},
      {"ShowPrivacy", [](BaseSdk& s, std::string&) { s.ShowPrivacy(); }, {"[BaseSdk] ShowPrivacy 空实现!"}, ""},
      {"IsEURegion", [](BaseSdk& s, std::string& o) { o = flag(s.IsEURegion()); }, {"[BaseSdk] IsEURegion 不支持! 默认返回false"}, "false"},
      {"GetGameJson", [&](BaseSdk& s, std::string& o) { s.GetGameJson("1.0", markText(o, "data")); }, {"[BaseSdk] GetGameJson 空实现!"}, ""},
      {"IsSupportPrivacyBtn", [](BaseSdk& s, std::string& o) { o = flag(s.IsSupportPrivacyBtn()); },
       {"[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false"}, "false"},
      {"OpenWifiSettings", [](BaseSdk& s, std::string&) { s.OpenWifiSettings(); }, {"[BaseSdk] OpenWifiSettings 空实现!"}, ""},
      {"OpenPhoneSettings", [](BaseSdk& s, std::string&) { s.OpenPhoneSettings(); }, {"[BaseSdk] OpenPhoneSettings 空实现!"}, ""},
      {"PhoneVibrate", [](BaseSdk& s, std::string&) { s.PhoneVibrate("light"); }, {"[BaseSdk] Vibrate 空实现!"}, ""},
  };
  // The rows leave out the common prefix. A line written without it would be skipped here and not
  // reported as a surplus.
  expectCases(sdk, cases, "[QGAME_KILN] ");
}

// Receives payment results through the listener and keeps them as text.
struct PayRecorder : IOnPayResult {
  std::string seen;
  void OnPayResult(bool success, const std::string& productId, const std::string& orderId) override {
    // Keeps the length of the order id instead of the id itself, so a row can expect 36 without
    // knowing the text.
    seen += std::string(success ? "ok:" : "no:") + productId + ":" + std::to_string(orderId.size()) + ";";
  }
};

// Taken from the test channel's constants but also expected of the demo channel, so both have to
// give the same account.
const std::string kPlaceholderLogin =
    std::string(QGameTestSdk::kPlaceholderAccountId) + "/" + QGameTestSdk::kPlaceholderName;

auto placeholderLogin(std::string& out) {
  // Assigns instead of appending, since a row using it expects a single login answer. out has to
  // outlive the callback.
  return [&out](const std::string& id, const std::string& name) { out = id + "/" + name; };
}

// Out of debug mode: the test channel's own lines go to the engine log directly, and what it does
// not override keeps the (silent) default.
TEST_F(BaseSdkTest, TestChannelAnswersSuccessAndLogsWhateverTheDebugMode) {
  QGameTestSdk test;
  // Shared between the listener and this test, so the result can be read here after the channel
  // has reported it.
  auto pay = std::make_shared<PayRecorder>();
  auto listener = std::make_shared<BaskSdkListener>(pay, nullptr);
  // The rows run in order on one channel. OnCreate has to stay first because it hands over the
  // listener that the Pay row needs.
  const std::vector<DefaultCase> cases = {
      {"OnCreate", [&](BaseSdk& s, std::string&) { s.OnCreate(listener); },
       {"[QGameTestSdk] OnCreate...", "[QGameTestSdk] OnCreate Done!"}, ""},
      {"InitSdk", [](BaseSdk& s, std::string& o) { s.InitSdk(mark(o, "ok"), mark(o, "fail")); }, {"[QGameTestSdk] InitSdk 成功！"}, "ok;"},
      {"LoginGoogle", [](BaseSdk& s, std::string& o) { s.LoginGoogle(placeholderLogin(o), mark(o, "fail")); },
       {"[QGameTestSdk] Login 成功！"}, kPlaceholderLogin},
      {"Login", [](BaseSdk& s, std::string& o) { s.Login(mark(o, "ok"), mark(o, "fail")); }, {}, "ok;"},
      {"ShowVideo", [](BaseSdk& s, std::string& o) { s.ShowVideo("s", mark(o, "ok"), mark(o, "fail")); },
       {"[QGameTestSdk] ShowVideo 成功！"}, "ok;"},
      {"HasVideo", [](BaseSdk& s, std::string& o) { o = flag(s.HasVideo()); }, {"[QGameTestSdk] HasVideo 返回true"}, "true"},
      {"Pay", [&](BaseSdk& s, std::string& o) {
         // Pay takes no callback: its result goes to the listener from OnCreate, and the row
         // copies what the recorder has seen.
         s.Pay(600, "coins_1000", "金币", "1000枚");
         o = pay->seen; },
       {"[QGameTestSdk] Pay price:600 productId:coins_1000 productName:金币 productDesc:1000枚 触发支付成功！"}, "ok:coins_1000:36;"},
      {"CanShareRecord", [](BaseSdk& s, std::string& o) { o = flag(s.CanShareRecord()); }, {"[QGameTestSdk] CanShareRecord 返回true"}, "true"},
      {"ShareRecord", [](BaseSdk& s, std::string& o) { s.ShareRecord(mark(o, "ok"), markText(o, "fail"), mark(o, "cancel"), "t", {"a"}); },
       {"[QGameTestSdk] ShareRecord 分享成功!"}, "ok;"},
      {"ShareApp", [](BaseSdk& s, std::string& o) { s.ShareApp("t", "u", "id", mark(o, "result")); }, {"[QGameTestSdk] ShareApp 分享成功!"}, "result;"},
      {"no callbacks given", [](BaseSdk& s, std::string&) {
         // Both callbacks may be null: the lines are still written and the success is simply not
         // reported.
         s.InitSdk(nullptr, nullptr);
         s.ShowVideo("s", nullptr, nullptr); },
       {"[QGameTestSdk] InitSdk 成功！", "[QGameTestSdk] ShowVideo 成功！"}, ""},
      {"HasInters keeps the default", [](BaseSdk& s, std::string& o) { o = flag(s.HasInters()); }, {}, "false"},
      {"ShowInterstitial keeps the default", [](BaseSdk& s, std::string& o) { s.ShowInterstitial("s", mark(o, "show"), mark(o, "close")); },
       {}, "show;close;"},
  };
  // The empty prefix makes every captured line count, so the inherited defaults have to be silent
  // here, with debug mode off.
  expectCases(test, cases, "");
}

TEST_F(BaseSdkTest, DemoChannelLetsStartUpAndLoginProceedAndKeepsEveryOtherDefault) {
  // The demo channel's lines carry the same prefix as the defaults, so debug mode is on to see
  // both kinds.
  QGameSdk::LOG_MODE = true;
  DemoSdk demo;
  auto pay = std::make_shared<PayRecorder>();
  // A real receiver is connected, so the empty outcome of the Pay row means that nothing was
  // reported, not that nobody was listening.
  auto listener = std::make_shared<BaskSdkListener>(pay, nullptr);
  const std::vector<DefaultCase> cases = {
      {"OnCreate", [&](BaseSdk& s, std::string&) { s.OnCreate(listener); }, {}, ""},
      {"InitSdk", [](BaseSdk& s, std::string& o) { s.InitSdk(mark(o, "ok"), mark(o, "fail")); }, {"[DEMO_SDK] InitSdk 直接成功"}, "ok;"},
      {"LoginGoogle", [](BaseSdk& s, std::string& o) { s.LoginGoogle(placeholderLogin(o), mark(o, "fail")); },
       {"[DEMO_SDK] Login 直接成功"}, kPlaceholderLogin},
      {"Login", [](BaseSdk& s, std::string& o) { s.Login(mark(o, "ok"), mark(o, "fail")); }, {"[DEMO_SDK] Login 直接成功"}, "ok;"},
      {"ShowVideo", [](BaseSdk& s, std::string& o) { s.ShowVideo("s", mark(o, "ok"), mark(o, "fail")); },
       {"[BaseSdk] ShowVideo 空实现！sceneName：s 触发失败回调"}, "fail;"},
      {"Pay reports nothing", [&](BaseSdk& s, std::string& o) {
         // The line speaks of a simulated failure, but the recorder stays empty: neither success
         // nor failure is passed on.
         s.Pay(600, "p", "n", "d");
         o = pay->seen; },
       {"[BaseSdk] Pay 未实现！ 模拟购买失败 productId：p productName：n productDesc：d"}, ""},
  };
  // Rows not overridden by the demo channel show the [BaseSdk] tag, which tells a kept default
  // from an answer of its own.
  expectCases(demo, cases, "[QGAME_KILN] ");
}

TEST(CallbackHoldersTest, AdHandlersLogTheirNameFirstAndActionHandlersClearWhenAsked) {
  QGameSdk::LOG_MODE = true;
  engine::LogCapture log;
  std::string raised;
  ADResultHandler banner("BannerHandler");
  // Two of the four events get a subscriber. The other two still write their line when invoked but
  // add nothing to raised.
  banner.OnShowSuccess().Add([&] { raised += "shown;"; });
  banner.OnAdClosed().Add([&] { raised += "closed;"; });
  banner.InvokeOnShowSuccess();
  banner.InvokeOnShowFail();
  banner.InvokeOnAdClicked();
  banner.InvokeOnAdClosed();
  // Made without a name, so its line starts with unknown.
  ADResultHandler().InvokeOnShowFail();
  // This is a plain TEST without the fixture, so it switches the shared flag back itself.
  QGameSdk::LOG_MODE = false;
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"[QGAME_KILN] BannerHandler OnShowSuccess", "[QGAME_KILN] BannerHandler OnShowFail",
                                             "[QGAME_KILN] BannerHandler OnAdClicked", "[QGAME_KILN] BannerHandler OnAdClosed",
                                             "[QGAME_KILN] unknown OnShowFail"}));
  EXPECT_EQ(raised, "shown;closed;") << "only events with subscribers are raised";

  // The argument of Invoke says whether to clear the action afterwards. The first call keeps it,
  // the second runs and clears it, and the third finds nothing, so a; is added twice.
  ActionHandler<> action([&] { raised += "a;"; });
  action.Invoke(false);
  action.Invoke(true);
  action.Invoke(true);
  ActionHandler<int> counted([&](const int& n) { raised += std::to_string(n) + ";"; });
  // The value comes first and the clear flag second: 7 is passed on and the action cleared, so the
  // 8 below is dropped.
  counted.Invoke(7, true);
  counted.Invoke(8, true);
  EXPECT_EQ(raised, "shown;closed;a;a;7;");
  BaskSdkListener(nullptr, nullptr).InvokeOnPayResult(true, "p", "o");  // no receivers: nothing happens
}

TEST_F(BaseSdkTest, DefaultLinesAreSilentOutsideDebugMode) {
  engine::LogCapture log;
  // HasVideo and ShowBanner both write a line in the table test; with debug mode off the same
  // calls must leave the log empty.
  sdk.HasVideo();
  sdk.ShowBanner(BannerType::Bottom);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BaseSdkTest, UnreachableNetworkIsNoWithoutALogLine) {
  QGameSdk::LOG_MODE = true;
  // Replaces the machine's real network state, so the answer does not depend on where the test
  // runs.
  DeviceInfo::SetReachabilityOverride(false);
  engine::LogCapture log;
  // NO is returned before the result line that a reachable network gets, even in debug mode.
  EXPECT_EQ(sdk.GetNetworkType(), NetworkType::NO);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BaseSdkTest, ExitQuitsTheApplication) {
  // Exit takes no argument, so the application it should stop has to exist before the call.
  engine::App app(engine);
  // HasExit is about a channel's own exit dialogue or feature and says nothing about Exit, which
  // still ends the application below.
  EXPECT_FALSE(sdk.HasExit());
  sdk.Exit();
  EXPECT_TRUE(app.quitRequested());
}

TEST_F(BaseSdkTest, HttpLogLinesCarryNoSecrets) {
  QGameSdk::LOG_MODE = true;
  engine::LogCapture log;
  // The answer does not matter: both callbacks are null and the checks look at the log alone. The
  // names that should be masked are spread over the query, the body and the headers.
  sdk.HttpPost("http://127.0.0.1:9/x?token=t0k", R"({"user_id":1,"user_token":"t0k","password":"hunter2"})", nullptr,
               nullptr, {{"Authorization", "Bearer t0k"}, {"Accept", "*/*"}}, 1);
  sdk.HttpGet("http://127.0.0.1:9/x", nullptr, nullptr, {}, 1);
  // Masking goes by name and keeps the structure: token, user_token, password and Authorization
  // turn into ***, while user_id and Accept stay readable.
  EXPECT_TRUE(log.containsExact(
      "[QGAME_KILN] [BaseSdk] HttpPost url:http://127.0.0.1:9/x?token=*** "
      "data:{\"user_id\":1,\"user_token\":\"***\",\"password\":\"***\"}  header:{\"Authorization\":\"***\",\"Accept\":\"*/*\"}"));
  // With no headers given, the line ends right after header: and prints no empty object.
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] [BaseSdk] HttpGet url:http://127.0.0.1:9/x header:"));
  // Searches each captured line, so a line other than the two compared above would also be caught.
  EXPECT_FALSE(log.contains("t0k"));
  EXPECT_FALSE(log.contains("hunter2"));
}

TEST_F(BaseSdkTest, SeaRuleFollowsTheChannelAndForOrbTheSubChannel) {
  SeaSubChannelSdk seaSub;
  // The columns are the channel, the answer of a plain channel and the answer with the HuaWei_Sea
  // sub-channel. For Orb and Android_Light the sub-channel decides; Google and the other overseas
  // channels are true either way, and Test, WeChat and IOSInland are false even with an overseas
  // sub-channel.
  const std::tuple<AppChannel, bool, bool> cases[] = {
      {AppChannel::Orb, false, true},          {AppChannel::Android_Light, false, true}, {AppChannel::Google, true, true},
      {AppChannel::IOSOverseas, true, true},   {AppChannel::VRNGoogle, true, true},      {AppChannel::IOS_ZELK_Sea, true, true},
      {AppChannel::Test, false, false},        {AppChannel::WeChat, false, false},       {AppChannel::IOSInland, false, false}};
  for (const auto& [channel, plain, huaweiSea] : cases) {
    // IsSeaApp has to read the configured channel at each call, since the same two objects are
    // used for all rows.
    AppConfigAsset::SetChannelOverride(channel);
    EXPECT_EQ(sdk.IsSeaApp(), plain) << EnumName(channel);
    EXPECT_EQ(seaSub.IsSeaApp(), huaweiSea) << EnumName(channel);
  }
}

class NetworkLookupTest : public BaseSdkTest {
 protected:
  // server is a member and already built when this body runs, so its addresses can be set as the
  // endpoints before a test sends anything.
  NetworkLookupTest() { useLocalEndpoints(server); }
  sdktest::LocalServer server;
};

TEST_F(NetworkLookupTest, NotOverseasTimeComesFromInfoAndTeachesTheIp) {
  std::optional<int64_t> seconds;
  // The dash means that no failure has come yet, so a failure with an empty text would end the
  // wait too.
  std::string error = "-";
  sdk.GetNTP([&](int64_t s) { seconds = s; }, [&](const std::string& e) { error = e; });
  // Waits for either outcome, so a failure ends the wait at once and the next check can report it.
  ASSERT_TRUE(pump([&] { return seconds.has_value() || error != "-"; }));
  EXPECT_EQ(seconds, 1711634707) << "the fraction is cut off";
  // The time request has stored the address as well, because both come in the same answer.
  EXPECT_TRUE(sdk.HasCacheIp());
  // Counted before GetIp, so the comparison below shows that no further request was sent.
  const int before = server.hits("/info");
  std::string ip;
  sdk.GetIp([&](const std::string& i) { ip = i; }, nullptr);
  // Nothing is pumped between the call and this check, so the callback must have run inside GetIp.
  EXPECT_EQ(ip, "203.0.113.7") << "answered from the cache, at once";
  EXPECT_EQ(server.hits("/info"), before);
}

TEST_F(NetworkLookupTest, OverseasTimeSkipsASiteWithoutDateAndReadsTheNext) {
  // Google is an overseas channel, which switches GetNTP from the info request to the Date headers
  // of a list of sites.
  AppConfigAsset::SetChannelOverride(AppChannel::Google);
  std::optional<int64_t> seconds;
  // The failure callback is null. The site without a Date must not end the search, as the next one
  // still has to be asked.
  sdk.GetNTP([&](int64_t s) { seconds = s; }, nullptr);
  ASSERT_TRUE(pump([&] { return seconds.has_value(); }));
  // The seconds come from the Date header of the second site, not from the answer's body.
  EXPECT_EQ(*seconds, sdktest::LocalServer::kDateSeconds);
  EXPECT_EQ(server.hits("/nodate"), 1);
  EXPECT_EQ(server.hits("/date"), 1) << "stops at the first site with a Date";
  // One request for each of the two sites, both counted by the override in BareSdk.
  EXPECT_EQ(sdk.getCalls, 2) << "through the channel's own HttpGet";
}

TEST_F(NetworkLookupTest, OverseasTimeFailsWithTheLastErrorWhenEverySiteLacksADate) {
  AppConfigAsset::SetChannelOverride(AppChannel::Google);
  // Changes a copy and sets it as a whole, so the other endpoints keep pointing to the local
  // server.
  SdkEndpoints e = SdkEndpoints::Current();
  // The order matters: the site without a Date comes second, so its error is the last one and the
  // one expected below.
  e.SeaTimeUrls = {server.url("/missing"), server.url("/nodate")};
  SdkEndpoints::Set(e);
  std::string error;
  sdk.GetNTP(nullptr, [&](const std::string& err) { error = err; });
  ASSERT_TRUE(pump([&] { return !error.empty(); }));
  // The double space is part of the text. The failure of the first site does not appear in it.
  EXPECT_EQ(error, "header no  key:Date");
}

TEST_F(NetworkLookupTest, BadInfoAnswerFailsInsteadOfGoingSilent) {
  // A valid answer has an address and a time with a bar between them; this one cannot be split.
  server.setInfoBody("no separator here");
  std::string error;
  sdk.GetNTP(nullptr, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(pump([&] { return !error.empty(); }));
  // An answer that cannot be read must not leave an address in the cache.
  EXPECT_FALSE(sdk.HasCacheIp());
}

TEST_F(NetworkLookupTest, OverseasIpAndAreaAreFixedAnswersWithoutRequests) {
  AppConfigAsset::SetChannelOverride(AppChannel::IOSOverseas);
  std::string ip;
  std::optional<AreaData> area;
  // Neither call is followed by a pump, so both have to answer before they return.
  sdk.GetIp([&](const std::string& i) { ip = i; }, nullptr);
  sdk.GetArea([&](const AreaData& a) { area = a; }, nullptr);
  EXPECT_EQ(ip, "127.0.0.1");
  // A cached placeholder could later be taken for the device's real address.
  EXPECT_FALSE(sdk.HasCacheIp()) << "never cached";
  ASSERT_TRUE(area);
  EXPECT_EQ(area->country, "海外");
  EXPECT_EQ(area->code, 200);
  // Absent, which is not the same as present but empty.
  EXPECT_FALSE(area->net.has_value());
  // The sum of both counters is 0 only if neither service was asked.
  EXPECT_EQ(server.hits("/info") + server.hits("/json"), 0);
}

TEST_F(NetworkLookupTest, AreaAsksTheLocationServiceForTheLearntIp) {
  QGameSdk::LOG_MODE = true;
  engine::LogCapture log;
  std::optional<AreaData> area;
  std::string error;
  // Starts with an empty cache, so the address has to be learnt before the location can be asked
  // for.
  sdk.GetArea([&](const AreaData& a) { area = a; }, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(pump([&] { return area.has_value() || !error.empty(); }));
  ASSERT_TRUE(area) << error;
  EXPECT_EQ(area->ip, "203.0.113.7");
  EXPECT_EQ(area->city, "深圳");
  // The recorded request shows that the learnt address was passed on as the query parameter.
  const auto seen = server.requests("/json");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/json?ip=203.0.113.7");
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.text);
  // The list fixes the order of the steps: GetArea checks the overseas rule, GetIp checks it
  // again, the info request fetches the address and the location request uses it. An extra
  // IsSeaApp call anywhere on this path would add a line and fail here.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[QGAME_KILN] [BaseSdk] GetArea", "[QGAME_KILN] [BaseSdk] IsSeaApp flag = False",
                       "[QGAME_KILN] [BaseSdk] GetIp", "[QGAME_KILN] [BaseSdk] IsSeaApp flag = False",
                       "[QGAME_KILN] [BaseSdk] HttpGet url:" + server.url("/info") + " header:",
                       "[QGAME_KILN] [BaseSdk] HttpGet url:" + server.url("/json?ip=203.0.113.7") + " header:"}));
}

// A channel whose platform knows the device's address itself.
class OwnIpSdk : public BareSdk {
 public:
  // Shows that GetArea calls the override exactly once.
  int ipCalls = 0;
  // Answers inside the call, so GetArea has to cope with its callback running before GetIp
  // returns.
  void GetIp(SdkResult<std::string> success, SdkFail) override {
    ++ipCalls;
    if (success) success("198.51.100.9");
  }
};

TEST_F(NetworkLookupTest, AreaTakesTheAddressFromTheChannelsOwnGetIp) {
  OwnIpSdk own;
  // Goes through the base reference because the overload with a listener is hidden in BareSdk.
  static_cast<BaseSdk&>(own).OnCreate(nullptr);
  std::optional<AreaData> area;
  std::string error;
  own.GetArea([&](const AreaData& a) { area = a; }, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(pump([&] { return area.has_value() || !error.empty(); }));
  ASSERT_TRUE(area) << error;
  EXPECT_EQ(own.ipCalls, 1);
  EXPECT_EQ(own.getCalls, 1) << "the location request goes through the channel's own HttpGet";
  // The channel supplied the address, so the info service must not be asked.
  EXPECT_EQ(server.hits("/info"), 0);
  const auto seen = server.requests("/json");
  ASSERT_EQ(seen.size(), 1u);
  // The address in the query is the override's, not the one the local server would have given.
  EXPECT_EQ(seen[0].target, "/json?ip=198.51.100.9");
}

TEST_F(NetworkLookupTest, IpTransportFailureGoesToFailUnchanged) {
  SdkEndpoints e = SdkEndpoints::Current();
  // Moves the base address to a path the server does not know, so the request itself fails instead
  // of its content.
  e.PlatformApiBaseUrl = server.url("/missing-base");
  SdkEndpoints::Set(e);
  std::string error;
  // The success callback may be null; the failure still has to arrive.
  sdk.GetIp(nullptr, [&](const std::string& err) { error = err; });
  ASSERT_TRUE(pump([&] { return !error.empty(); }));
  // Looks for the status number alone, so the test does not depend on the rest of the text.
  EXPECT_NE(error.find("404"), std::string::npos);
}

TEST(HttpDateTest, ReadsTheThreeHttpDateForms) {
  using detail::NetworkLookups;
  // The same second in three notations: the usual form, the older one with hyphens and a two-digit
  // year (24 is read as 2024), and the C library's form without a zone, which is taken as GMT. All
  // three give 1711634707.
  EXPECT_EQ(NetworkLookups::ParseHttpDate("Thu, 28 Mar 2024 14:05:07 GMT"), 1711634707);
  EXPECT_EQ(NetworkLookups::ParseHttpDate("Thursday, 28-Mar-24 14:05:07 GMT"), 1711634707);
  EXPECT_EQ(NetworkLookups::ParseHttpDate("Thu Mar 28 14:05:07 2024"), 1711634707);
  // Covers a day and an hour with a leading zero.
  EXPECT_EQ(NetworkLookups::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  EXPECT_FALSE(NetworkLookups::ParseHttpDate("yesterday"));
  // The shape is right but the month is unknown, so there is no value rather than a guessed month.
  EXPECT_FALSE(NetworkLookups::ParseHttpDate("Thu, 28 Foo 2024 14:05:07 GMT"));
  // Split at the bar: the left part is kept as text, and 99.9 with its line end becomes 99, cut
  // and not rounded.
  EXPECT_EQ(NetworkLookups::ParseInfoBody("1.2.3.4|99.9\n"), std::make_pair(std::string("1.2.3.4"), int64_t{99}));
  EXPECT_FALSE(NetworkLookups::ParseInfoBody("1.2.3.4|soon"));
  // An int64_t ends near 9.2e18, so 1e30 has to be rejected before the conversion, which would be
  // undefined for it.
  EXPECT_FALSE(NetworkLookups::ParseInfoBody("1.2.3.4|1e30")) << "no whole number of seconds fits";
  // The same limit on the negative side: -1e19 lies below about -9.2e18.
  EXPECT_FALSE(NetworkLookups::ParseInfoBody("1.2.3.4|-1e19"));
}

TEST(CallBackHandlerTest, EachAnswerReachesItsOwnHandlerOnce) {
  std::vector<std::string> got;
  // Two kinds of handler are pending together, so an answer sent to the wrong id would show in the
  // letter at the start of its text.
  auto a = CallBackHandler::Create<GetCloudArchiveDataHandler>(
      [&](const CloudArchiveGetDateResult& r) { got.push_back("a:" + r.Key + ":" + std::to_string(r.Version)); },
      [&](const std::string& e) { got.push_back("a-fail:" + e); });
  auto b = CallBackHandler::Create<GetCacheSizeResultHandler>([&](int64_t size) { got.push_back("b:" + std::to_string(size)); });
  // The ids are read now because a is released below, and afterwards the id is the only way to
  // reach its handler.
  const int64_t ida = a->GetCallBackID(), idb = b->GetCallBackID();
  EXPECT_EQ(idb, ida + 1);
  a.reset();  // the registry keeps a pending handler alive
  // Answered in the opposite order of creation: the id decides who gets the record, not the
  // position.
  CallBackHandler::Run(idb, GetCacheSizeResultHandler::ResultData{4096});
  CallBackHandler::Run(ida, GetCloudArchiveDataHandler::ResultData{true, "save", 3, "c", ""});
  // The first answer removed the handler, so this second one for the same id is ignored and again
  // does not appear.
  CallBackHandler::Run(ida, GetCloudArchiveDataHandler::ResultData{true, "again", 4, "c", ""});
  // An id that was not given out is ignored as well.
  CallBackHandler::Run(999999, GetCacheSizeResultHandler::ResultData{1});
  EXPECT_EQ(got, (std::vector<std::string>{"b:4096", "a:save:3"}));
  EXPECT_FALSE(CallBackHandler::IsRegistered(ida));
  EXPECT_FALSE(CallBackHandler::IsRegistered(idb));
}

TEST(CallBackHandlerTest, FailuresAndWrongRecordTypes) {
  std::vector<std::string> got;
  // Its record will say failure, so the error text should arrive and the number of keys should
  // not.
  auto keys = CallBackHandler::Create<GetCloudArchiveKeysHandler>(
      [&](const CloudArchiveGetKeysResult& r) { got.push_back("keys:" + std::to_string(r.KeyVersion.size())); },
      [&](const std::string& e) { got.push_back("fail:" + e); });
  auto audio = CallBackHandler::Create<PreDownloadAudioFilesResultHandler>([&] { got.push_back("audio"); },
                                                                         [&](const std::string& e) { got.push_back("audio:" + e); });
  auto wrong = CallBackHandler::Create<GetCacheSizeResultHandler>([&](int64_t) { got.push_back("size"); });
  // The first member decides: with false the empty key list is ignored and the text goes to the
  // failure callback.
  CallBackHandler::Run(keys->GetCallBackID(), GetCloudArchiveKeysHandler::ResultData{false, {}, "userUnLogin"});
  // With true the success callback runs, which takes no argument here.
  CallBackHandler::Run(audio->GetCallBackID(), PreDownloadAudioFilesResultHandler::ResultData{true, ""});
  engine::LogCapture log;
  // The record is a plain text instead of the handler's ResultData, so the callback cannot run and
  // a log line reports it.
  CallBackHandler::Run(wrong->GetCallBackID(), std::string("not a record"));
  EXPECT_EQ(got, (std::vector<std::string>{"fail:userUnLogin", "audio"}));
  EXPECT_TRUE(log.contains("wrong record type"));
  // The mismatch uses up the handler too: it is removed, and a correct record sent later would not
  // reach it.
  EXPECT_FALSE(CallBackHandler::IsRegistered(wrong->GetCallBackID()));
}

class FakeAndroid : public AndroidJavaBridge {
 public:
  // Keeps the last directory asked for, so the test can check the path the SDK chooses.
  std::string askedFor;
  std::optional<std::vector<std::string>> ListAssets(const std::string& dir) override {
    askedFor = dir;
    // Each entry tests one rule: a plain bundle, one in a subdirectory, another extension, a name
    // that repeats a.bundle after its path is cut off, and a name without a dot.
    return std::vector<std::string>{"a.bundle", "sub/b.bundle", "c.txt", "x/a.bundle", "bundle"};
  }
  // Both calls to the activity do nothing, as this test is about the listing alone.
  void CallActivity(const std::string&, const std::vector<std::string>&) override {}
  void CallActivityStatic(const std::string&, const std::vector<std::string>&) override {}
};

TEST_F(BaseSdkTest, BundleListingUsesTheAndroidBridgeWhenThereIsOne) {
  // Checked before Install, while no bridge is present: the listing is then empty and not an
  // error.
  EXPECT_TRUE(sdk.GetAAAndroidBundleFiles().empty()) << "no Android runtime on a desktop";
  auto android = std::make_shared<FakeAndroid>();
  AndroidJavaBridge::Install(android);
  auto files = sdk.GetAAAndroidBundleFiles();
  // Sorted first because the order of the listing is not what is being tested.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(android->askedFor, "aa/Android");
  // Two names remain of five: paths are cut off, the repeated a.bundle is listed once, and c.txt
  // and bundle are left out.
  EXPECT_EQ(files, (std::vector<std::string>{"a.bundle", "b.bundle"}));
}

}  // namespace
