// The facade: channel binding by class name, fallbacks with no channel, the Test and Demo channels,
// the version code, debug mode, cloud-archive routing, analytics packing, ad callback routing, the
// pivot table, the remote-config time-out and LoadCdnConfig.

#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/user_data.h"
#include "sdk/i_local_host_cloud_archive_server.h"
#include "sdk/qgame_sdk.h"
#include "sdk/qgame_test_sdk.h"
#include "sdk/services/app_config.h"
#include "sdk/services/q_json.h"
#include "sdk/services/toast_gui.h"
#include "sdk_test_support.h"

using namespace QGame;

namespace {

// A channel a build could supply: records what the facade hands it.
class RecordingSdk : public BaseSdk {
 public:
  // The registry builds the channel from its class name, so a test never holds the object itself;
  // this is its way to the newest instance.
  static RecordingSdk* last;
  RecordingSdk() { last = this; }
  ~RecordingSdk() override {
    // Cleared only by the instance it points to, so destroying an older channel does not hide a
    // newer one.
    if (last == this) last = nullptr;
  }
  void InitSdk(SdkAction success, SdkAction) override {
    if (success) success();
  }
  void Track(const std::string& eventName, const KVItems& items, EventLevel level) override {
    tracks.push_back(eventName + " " + QJson::ToJson(items) + " " + EnumName(level));
  }
  void TrackUserProperty(const KVItems& items) override { properties.push_back(QJson::ToJson(items)); }
  // Held back instead of answered, so that a test can choose to fire it before or after the
  // facade's time-out.
  void RequestRemoteConfig(SdkResult<std::string> complete) override { pendingConfig = std::move(complete); }
  void ShowCustomAdPos(const std::string& id, float px, float py, float x, float y) override {
    pivots.push_back(id + ":" + std::to_string(px) + "," + std::to_string(py) + "," + std::to_string(x) + "," +
                     std::to_string(y));
  }
  void GetWeChatGameClubData(const std::vector<std::pair<int64_t, std::string>>& list,
                             SdkResult<std::optional<std::vector<GameClubDataByType>>> success, SdkFail) override {
    askedTypes = list;
    // Passes clubData on even when it is empty, which lets a test drive the facade's branch for a
    // null answer.
    if (success) success(clubData);
  }
  void CloudArchive_SetData(const std::string& key, int64_t, const std::string&) override { archived.push_back(key); }

  std::vector<std::string> tracks, properties, pivots, archived;
  SdkResult<std::string> pendingConfig;
  std::vector<std::pair<int64_t, std::string>> askedTypes;
  std::optional<std::vector<GameClubDataByType>> clubData;

 protected:
  void OnCreate() override {}
};
RecordingSdk* RecordingSdk::last = nullptr;

// A pay receiver that the registry creates by name. Results go to a static pointer because the
// test cannot reach the object; while the pointer is null they are dropped.
struct RecordingPay : SdkObject, IOnPayResult {
  static std::vector<std::string>* seen;
  void OnPayResult(bool success, const std::string& productId, const std::string& orderId) override {
    if (seen) seen->push_back(std::string(success ? "ok:" : "no:") + productId + ":" + orderId);
  }
};
std::vector<std::string>* RecordingPay::seen = nullptr;

class QGameSdkTest : public sdktest::SdkTest {
 protected:
  ~QGameSdkTest() override {
    // The class registry is static, so a class left in it would still be found by later tests that
    // expect it to be absent.
    for (const auto& name : registered) SdkClassRegistry::Unregister(SdkClassRegistry::kGameModule, name);
  }
  // Supplies a channel class under a bound name, as a build of that channel would.
  void supplyChannel(const std::string& fullName) {
    SdkClassRegistry::Register<RecordingSdk>(SdkClassRegistry::kGameModule, fullName);
    registered.push_back(fullName);
  }
  std::vector<std::string> registered;
};

TEST_F(QGameSdkTest, TestChannelIsBuiltByItsClassNameAndAnswersSuccess) {
  // Opened before the first Instance() call, because the channel lines checked below are written
  // while the facade is being built.
  engine::LogCapture log;
  QGameSdk& sdk = QGameSdk::Instance();
  EXPECT_TRUE(QGameSdk::HasInstance());
  EXPECT_EQ(&QGameSdk::Instance(), &sdk);
  EXPECT_EQ(sdk.gameObject().name(), "QgameSdk");
  EXPECT_TRUE(sdk.gameObject().persistent());
  ASSERT_NE(dynamic_cast<QGameTestSdk*>(sdk.Sdk()), nullptr);
  for (const char* line : {"[QGameSdk] Channel:Test", "[QGAME_KILN_TOOL] 构建sdk实例 QGame.QGameTestSdk",
                           "[QGameTestSdk] OnCreate...", "[QGameTestSdk] OnCreate Done!"}) {
    EXPECT_TRUE(log.containsExact(line)) << line;
  }
  int ok = 0, failed = 0;
  sdk.InitSdk([&] { ++ok; }, [&] { ++failed; });
  sdk.Login([&] { ++ok; }, [&] { ++failed; });
  sdk.ShowVideo("store", [&] { ++ok; }, [&] { ++failed; });
  std::pair<std::string, std::string> google;
  sdk.LoginGoogle([&](const std::string& a, const std::string& b) { google = {a, b}; }, nullptr);
  // One success each from InitSdk, Login and ShowVideo.
  EXPECT_EQ(ok, 3);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(google.first.size(), 10u);
  EXPECT_EQ(google.second.size(), 8u);
  EXPECT_TRUE(std::all_of(google.second.begin(), google.second.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
  EXPECT_TRUE(sdk.GetVideoFlag());
  EXPECT_TRUE(sdk.CanShareRecord());
  // Drops the earlier lines so that the two checks below can only match output of HasVideo.
  log.clear();
  EXPECT_TRUE(sdk.HasVideo());
  EXPECT_TRUE(log.containsExact("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag")) << "written even out of debug mode";
  EXPECT_TRUE(log.containsExact("[QGameTestSdk] HasVideo 返回true"));
}

TEST_F(QGameSdkTest, TestChannelPaymentsSucceedWithAFreshOrderIdForTheReceiverOfTheBuild) {
  std::vector<std::string> seen;
  RecordingPay::seen = &seen;
  // Registered under the name the facade looks up for pay results, replacing the default receiver
  // that merely logs.
  SdkClassRegistry::Register<RecordingPay>(SdkClassRegistry::kGameModule, QGameSdk::PAY_RESULT_CLASS_NAME);
  registered.push_back(QGameSdk::PAY_RESULT_CLASS_NAME);
  engine::LogCapture log;
  QGameSdk::Instance().Pay(600, "coins_1000", "金币", "1000枚");
  QGameSdk::Instance().Pay(600, "coins_1000", "金币", "1000枚");
  // `seen` is a local vector, so the static pointer is reset before the assertions, which can
  // leave the test early.
  RecordingPay::seen = nullptr;
  EXPECT_TRUE(log.containsExact("[QGameTestSdk] Pay price:600 productId:coins_1000 productName:金币 productDesc:1000枚 触发支付成功！"));
  ASSERT_EQ(seen.size(), 2u);
  // A version-4 GUID: 8-4-4-4-12 lower-case hex digits.
  const std::string prefix = "ok:coins_1000:";
  // rfind with position 0 can match only at the start, which makes this a "starts with" test.
  ASSERT_EQ(seen[0].rfind(prefix, 0), 0u) << seen[0];
  const std::string order = seen[0].substr(prefix.size());
  ASSERT_EQ(order.size(), 36u) << order;
  for (size_t i = 0; i < order.size(); ++i) {
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 8+1+4 = 13, 18 and 23, for 36
    // characters in total.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_TRUE(dash ? order[i] == '-' : std::isxdigit(static_cast<unsigned char>(order[i])) && !std::isupper(order[i]))
        << order;
  }
  // Index 14 opens the third group (8 + 1 + 4 + 1), where a GUID carries its version digit.
  EXPECT_EQ(order[14], '4');
  // Both strings share the same prefix, so a difference means that the order ids differ.
  EXPECT_NE(seen[0], seen[1]);
}

TEST_F(QGameSdkTest, DefaultPayReceiverLogsTheProduct) {
  engine::LogCapture log;
  QGameSdk::Instance().Pay(1, "remove_ads", "去广告", "");
  // With no receiver registered, the built-in one logs the product id, not the display name.
  EXPECT_TRUE(log.containsExact("支付成功：remove_ads"));
}

TEST_F(QGameSdkTest, UnboundChannelFallsBackToDemoWhichLetsStartUpProceed) {
  // The channel has to be chosen before the first Instance() call, which is when the class is
  // bound.
  useChannel(0);
  engine::LogCapture log;
  QGameSdk& sdk = QGameSdk::Instance();
  EXPECT_TRUE(log.containsExact("未绑定SDK Class Channel:0 采用默认实现：DemoSdk"));
  // Falling back counts as one error in the log, although start-up goes on.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  ASSERT_NE(sdk.Sdk(), nullptr);
  int ok = 0;
  sdk.InitSdk([&] { ++ok; }, nullptr);
  sdk.Login([&] { ++ok; }, nullptr);
  EXPECT_EQ(ok, 2);
  EXPECT_FALSE(sdk.GetVideoFlag()) << "everything else keeps the defaults";
  int failed = 0;
  // The demo channel has no video to show, so the fail callback runs; the null success callback is
  // accepted.
  sdk.ShowVideo("", nullptr, [&] { ++failed; });
  EXPECT_EQ(failed, 1);
}

TEST_F(QGameSdkTest, BoundClassMissingFromTheBuildLeavesNoChannelAndEveryCallTakesItsFallback) {
  useChannel(3);  // IOSInland: its class is not part of this program
  engine::LogCapture log;
  QGameSdk& sdk = QGameSdk::Instance();
  EXPECT_EQ(sdk.Sdk(), nullptr);
  EXPECT_TRUE(log.contains("QGame.IOSSdkInstance"));
  std::string out;
  // Each closure copies its label but refers to `out`, so the string records which callbacks ran
  // and in what order.
  auto note = [&out](std::string what) { return [&out, what] { out += what + ";"; }; };
  auto noteText = [&out](std::string what) { return [&out, what](const std::string& t) { out += what + "(" + t + ");"; }; };
  sdk.InitSdk(note("init"), note("init-fail"));
  sdk.ShowVideo("s", note("video"), note("video-fail"));
  sdk.OpenCustomerService(note("cs"), note("cs-fail"));
  sdk.RestoreCompletedPayInfo([&](auto&) { out += "restore;"; }, noteText("restore-fail"));
  sdk.UploadShareTask("t", "u", "", note("upload"), noteText("upload-fail"));
  sdk.GetShareTaskDetail("t", [&](auto&) { out += "detail;"; }, noteText("detail-fail"));
  sdk.GetWeChatGameClubData({}, [&](auto&) { out += "club;"; }, noteText("club-fail"));
  // Writes the flag and the list size side by side: true with an empty list gives "products(10)",
  // which reads as 1 and 0, not ten.
  sdk.RequestProductInfo([&](bool ok, auto& v) { out += "products(" + std::to_string(ok) + std::to_string(v.size()) + ");"; });
  sdk.RequestSubscribeStates([&](bool ok, auto& v) { out += "subs(" + std::to_string(ok) + std::to_string(v.size()) + ");"; }, false);
  sdk.RequestRemoteConfig(noteText("config"), 5);
  sdk.GetGameJson("1", noteText("json"));
  // What is absent matters as much as what is present. InitSdk, ShowVideo and GetGameJson add
  // nothing, so with no channel neither their success nor their failure callback runs.
  // RequestRemoteConfig completes at once with empty text, without waiting for its 5 second limit.
  EXPECT_EQ(out,
            "cs-fail;restore-fail(no support);upload-fail(not support);detail-fail(not support);club-fail(no support);"
            "products(10);subs(10);config();");
  EXPECT_FALSE(sdk.GetVideoFlag());
  EXPECT_FALSE(sdk.GetIntersFlag());
  EXPECT_FALSE(sdk.HasExit());
  EXPECT_FALSE(sdk.CanGift());
  EXPECT_FALSE(sdk.StartRecord());
  // Unlike StartRecord, stopping reports success even though there is no channel to record with.
  EXPECT_TRUE(sdk.StopRecord());
  EXPECT_EQ(sdk.GetRecordDuration(), 0.0f);
  EXPECT_EQ(sdk.GetChannelName(), ChannelName::Unknown);
  EXPECT_EQ(sdk.GetDeviceType(), DeviceType::UnKnown);
  EXPECT_EQ(sdk.GetNetworkType(), NetworkType::UnKnown);
  EXPECT_EQ(sdk.GetNetWorkCountryIso(), "");
  // Without a channel the user id falls back to the device id, hence the same value on the next
  // line.
  EXPECT_EQ(sdk.GetSDKUserID(), "test-device-id");
  EXPECT_EQ(sdk.GetDeviceUniqueID(), "test-device-id");
  EXPECT_EQ(sdk.GetMiniGameScreenSize(), engine::Vec2(1280, 720));
  EXPECT_FALSE(sdk.IsSeaApp());
  EXPECT_NE(sdk.CreateWeChatGameClubButton(0, 0, 1, 1, ""), nullptr);
  EXPECT_TRUE(sdk.GetAAAndroidBundleFiles().empty());
  const int id = sdk.ShowToast("提示", false, 1);
  // The toast is drawn by the facade's own ToastGUI, and the id returned is that of the pop-up.
  EXPECT_EQ(id, ToastGUI::Instance().PopUpID);
  EXPECT_EQ(ToastGUI::Instance().TxtContent, "提示");
}

TEST_F(QGameSdkTest, VersionCodeJoinsVersionDateAbbreviationAndBuildType) {
  struct Case {
    int channel;
    std::string config, code;
  };
  // The first two rows use the defaults for everything but the channel. The third overrides all
  // parts: version 2.3.1, date 240101, abbreviation "t" and "Beta" in lower case join to
  // 2.3.1.240101_t_beta. The last shows that the build type may also be a number, with 3 giving
  // "rc".
  const Case cases[] = {
      {1, "", "1.0.0.230830_a_release"},
      {0, "", "1.0.0.230830_unknown_release"},
      {6, R"(, "VERSION": "2.3.1", "BUILD_DATE_TIME": "240101", "BUILD_TYPE": "Beta")", "2.3.1.240101_t_beta"},
      {19, R"(, "BUILD_TYPE": 3)", "1.0.0.230830_di2_rc"},
  };
  for (const Case& c : cases) {
    // The config fragments begin with a comma, so they can be appended straight after the channel
    // number.
    writeConfig("{\"CHANNEL\": " + std::to_string(c.channel) + c.config + "}");
    EXPECT_EQ(QGameSdk::VersionCodeFor(AppConfig::CHANNEL(), AppConfig::VERSION(), AppConfig::BUILD_DATE_TIME(),
                                       AppConfig::BUILD_TYPE()),
              c.code);
  }
  // The success line checked below is written only in debug mode.
  QGameSdk::LOG_MODE = true;
  engine::LogCapture log;
  // The config written by the last loop pass is still in force, so this expects the code of
  // channel 19.
  EXPECT_EQ(QGameSdk::Instance().GetVersionCode(), "1.0.0.230830_di2_rc");
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] [SDK调用成功] GetVersionCode result：1.0.0.230830_di2_rc"));
}

TEST_F(QGameSdkTest, DebugModeIsSwitchedOnByTheTriggerFileOnAndroidOnly) {
  struct Case {
    const char* where;  // relative to the test folder
    bool found;
  };
  const std::filesystem::path deep = dir / "a" / "b" / "c" / "d" / "data";
  std::filesystem::create_directories(deep);
  // The search looks in the data folder itself and in the folder four levels above it: from
  // a/b/c/d/data, going up passes d, c, b and reaches a. A file in between, such as in a/b (three
  // up) or a/b/c/d (one up), must not count.
  const Case cases[] = {{"nowhere", false}, {"a/b/c/d/data", true}, {"a", true}, {"a/b", false}, {"a/b/c/d", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Clears the places used by earlier passes, so that at most one trigger file exists; removing
    // a file that is not there does no harm.
    for (const char* p : {"a/b/c/d/data", "a", "a/b", "a/b/c/d"}) std::filesystem::remove(dir / p / QGameSdk::kDebugFileName);
    // The temporary stream creates the empty file and closes it at the end of the statement,
    // before the search runs.
    if (std::string(c.where) != "nowhere") std::ofstream(dir / c.where / QGameSdk::kDebugFileName) << "";
    EXPECT_EQ(QGameSdk::DebugTriggerFileFound(deep), c.found);
    EXPECT_EQ(QGameSdk::DebugTriggerFileFound(deep.string() + "/"), c.found) << "a trailing separator changes nothing";
  }

  // Start-up: the file in the data directory switches debug mode on for the process, on Android.
#if defined(__ANDROID__)
  constexpr bool kLooks = true;
#else
  // Elsewhere the start-up check is skipped, so the same file must leave debug mode off and log
  // nothing.
  constexpr bool kLooks = false;
#endif
  // Set before Instance(), which consults this directory while the facade is being built.
  engine::UserData::setDirectory(deep);
  std::ofstream(deep / QGameSdk::kDebugFileName) << "";
  // The flag is static. Starting from false means that a true value below can only come from the
  // trigger file.
  QGameSdk::LOG_MODE = false;
  engine::LogCapture log;
  QGameSdk::Instance();
  EXPECT_EQ(QGameSdk::LOG_MODE, kLooks);
  EXPECT_EQ(log.containsExact("发现qgamesdk_debug.bin or qgamesdk_debug.txt 开启动态调试模式"), kLooks);

  QGameSdk::LOG_MODE = false;
  engine::LogCapture quiet;
  QGameSdk::Log("hidden");
  QGameSdk::LOG_MODE = true;
  QGameSdk::Log("shown");
  EXPECT_FALSE(quiet.contains("hidden"));
  EXPECT_TRUE(quiet.containsExact("[QGAME_KILN] shown"));
}

// Stands for the local simulation of cloud saves. It keeps the start interval and the written
// keys, and GetData echoes the requested key so that a test can see the request went through here.
class FakeLocalServer : public ILocalHostCloudArchiveServer {
 public:
  int started = 0;
  std::vector<std::string> keys;
  void StartServer(int interval) override { started = interval; }
  void SetData(const std::string& key, int64_t, const std::string&) override { keys.push_back(key); }
  void GetData(const std::string& key, SdkResult<CloudArchiveGetDateResult> success, SdkFail) override {
    if (success) success({key, 0, ""});
  }
  void GetKeys(SdkResult<CloudArchiveGetKeysResult> success, SdkFail) override {
    if (success) success({});
  }
  void UploadSync() override {}
};

TEST_F(QGameSdkTest, CloudArchiveGoesToTheLocalSimulationForChannelsWithoutCloudSaves) {
  for (int channel = 0; channel <= 22; ++channel) {
    // Channels 5, 7 to 11 and 15 to 19 have cloud saves of their own; the other twelve of these 23
    // values use the local simulation.
    const bool cloud = channel == 5 || (channel >= 7 && channel <= 11) || (channel >= 15 && channel <= 19);
    EXPECT_EQ(QGameSdk::UseLocalHostCloudArchiveServer(static_cast<AppChannel>(channel)), !cloud) << channel;
  }
  FakeLocalServer local;
  // Must be in place before Instance(), since building the facade already starts the server for
  // such a channel.
  ILocalHostCloudArchiveServer::SetProvider([&local] { return &local; });
  QGameSdk& sdk = QGameSdk::Instance();  // channel Test: no cloud saves
  // The facade passes 30 as the interval; the fake keeps it, so this also proves that StartServer
  // ran.
  EXPECT_EQ(local.started, 30);
  int initialised = 0;
  sdk.CloudArchive_Initialize([&] { ++initialised; }, nullptr);
  sdk.CloudArchive_SetData("slot1", 5, "{}");
  std::string key;
  sdk.CloudArchive_GetData("slot2", [&](const CloudArchiveGetDateResult& r) { key = r.Key; }, nullptr);
  // The fake has no initialise call, so the facade itself reports success here.
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(local.keys, (std::vector<std::string>{"slot1"}));
  EXPECT_EQ(key, "slot2");
}

TEST_F(QGameSdkTest, CloudArchiveGoesToTheChannelWhenItHasCloudSaves) {
  supplyChannel("QGame.WeChatSdk");
  useChannel(7);
  FakeLocalServer local;
  ILocalHostCloudArchiveServer::SetProvider([&local] { return &local; });
  QGameSdk::Instance().CloudArchive_SetData("slot1", 5, "{}");
  ASSERT_NE(RecordingSdk::last, nullptr);
  EXPECT_EQ(RecordingSdk::last->archived, (std::vector<std::string>{"slot1"}));
  // The other half of the routing: with channel 7 the provider is available, yet its server is
  // neither written to nor started.
  EXPECT_TRUE(local.keys.empty());
  EXPECT_EQ(local.started, 0);
}

TEST_F(QGameSdkTest, AnalyticsArePackedIntoBagsAndReachTheChannelAsTrack) {
  supplyChannel("QGame.QAGoogleSdk");
  useChannel(2);
  QGameSdk& sdk = QGameSdk::Instance();
  // Valid only after Instance() above, which creates the channel.
  RecordingSdk& ch = *RecordingSdk::last;
  // The list alternates keys and values. The trailing "b" has no value and is dropped, leaving
  // {"a":1} at the default Level_0.
  sdk.DoEventMultiple("e1", {QValue("a"), QValue(1), QValue("b")});
  // An empty value is sent as 1, so the field still counts as an occurrence: {"f":1}.
  sdk.Track("e2", "f", QValue(), EventLevel::Level_3);
  sdk.DotEvent("e3", "coins", 5, EventLevel::Level_1);
  sdk.DoEventMultipleWithLevel("e4", EventLevel::Level_9, {QValue("x"), QValue(true)});
  engine::LogCapture log;
  // The key "k" appears twice, so the whole event is held back and logged; the expected list below
  // ends with e4.
  sdk.DoEventMultiple("e5", {QValue("k"), QValue(1), QValue("k"), QValue(2)});
  EXPECT_EQ(ch.tracks, (std::vector<std::string>{R"(e1 {"a":1} Level_0)", R"(e2 {"f":1} Level_3)",
                                                 R"(e3 {"coins":5} Level_1)", R"(e4 {"x":true} Level_9)"}));
  EXPECT_TRUE(log.contains("e5")) << "a repeated key is reported, not reported as an event";

  QGameSdk::LOG_MODE = true;
  // With the switch off both forms send nothing, but they differ in the log: SetUserProperty stays
  // silent, while TrackUserProperty notes that it skipped the report.
  QGameSdk::UserPropertyIsEnable = false;
  log.clear();
  sdk.SetUserProperty(std::vector<QValue>{QValue("p"), QValue(1)});
  EXPECT_TRUE(log.lines().empty());
  sdk.TrackUserProperty(KVItems{{"p", 1}});
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] [QGameSdk] 用户属性开关已关闭，略过上报"));
  EXPECT_TRUE(ch.properties.empty());
  // The switch is static, so it is turned on again both for the checks below and for later tests.
  QGameSdk::UserPropertyIsEnable = true;
  sdk.SetUserProperty(std::vector<QValue>{QValue("p"), QValue(1)});
  sdk.TrackUserProperty("vip", QValue(true));
  EXPECT_EQ(ch.properties, (std::vector<std::string>{R"({"p":1})", R"({"vip":true})"}));
}

TEST_F(QGameSdkTest, RewardAndInterstitialResultsReachTheStoredCallbacks) {
  useChannel(3);  // no channel: the stored callbacks are the whole story
  QGameSdk& sdk = QGameSdk::Instance();
  std::vector<std::string> order;
  const auto token = QGameSdk::OnVideoRewardSuccessEvent.Add([&] { order.push_back("event"); });
  sdk.ShowVideo("s", [&] { order.push_back("success"); }, [&] { order.push_back("fail"); });
  sdk.OnRewardVideoCallBack(true);
  sdk.OnRewardVideoCallBack(false);
  sdk.InvokeVideoSuccess();
  // The token identifies the subscriber to remove. The event is static and the lambda refers to
  // the local `order`, so it has to go before the test ends.
  QGameSdk::OnVideoRewardSuccessEvent.Remove(token);
  sdk.InvokeVideoSuccess();
  // Traced by call: true gives "success" then "event", false gives "fail", InvokeVideoSuccess
  // gives "success" then "event" again, and after the removal just "success". The stored callback
  // runs before the event and is kept after use, so repeated reports reach it again.
  EXPECT_EQ(order, (std::vector<std::string>{"success", "event", "fail", "success", "event", "success"}));
  int closed = 0;
  sdk.ShowInters("pause", [&] { ++closed; });
  sdk.OnExtraCallBack(CallBackCode::IntersOnClose, "ignored");
  // A code the facade does not handle is ignored, so `closed` stays at 1 from the line above.
  sdk.OnExtraCallBack(static_cast<CallBackCode>(5), "");
  EXPECT_EQ(closed, 1);
}

TEST_F(QGameSdkTest, EventRaisersReachTheirOwnEventAndSubscribersMayChangeDuringARaise) {
  std::vector<std::string> seen;
  QGameSdk::InvokeOnCloudArchiveSyncBegin();  // no subscribers: nothing happens
  const auto begin = QGameSdk::OnCloudArchiveSyncBeginEvent.Add([&] { seen.push_back("begin"); });
  QGameSdk::OnCloudArchiveSyncEndEvent.Add([&] { seen.push_back("end"); });
  QGameSdk::OnIOSPauseGameEvent.Add([&](bool pause) { seen.push_back(pause ? "pause" : "resume"); });
  QGameSdk::InvokeOnCloudArchiveSyncBegin();
  QGameSdk::InvokeOnCloudArchiveSyncEnd();
  QGameSdk::InvokeIOSPauseEvent(true);
  QGameSdk::InvokeIOSPauseEvent(false);
  QGameSdk::OnCloudArchiveSyncBeginEvent.Remove(begin);
  // The subscriber was removed just before, so this raise must not add a second "begin".
  QGameSdk::InvokeOnCloudArchiveSyncBegin();
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "pause", "resume"}));

  // A raise runs over the subscribers it started with: one that removes itself and adds another
  // changes the next raise, not this one.
  seen.clear();
  // Declared ahead of the lambda and captured by reference, because the token is known only once
  // Add returns, while the callback needs it later to remove itself.
  SdkEvent<>::Token self = 0;
  self = QGameSdk::OnRecordCompleteEvent.Add([&] {
    seen.push_back("once");
    QGameSdk::OnRecordCompleteEvent.Remove(self);
    QGameSdk::OnRecordCompleteEvent.Add([&] { seen.push_back("added"); });
  });
  QGameSdk::OnRecordCompleteEvent.Add([&] { seen.push_back("second"); });
  QGameSdk::OnRecordCompleteEvent.Raise();
  QGameSdk::OnRecordCompleteEvent.Raise();
  // The first raise runs "once" and "second"; the callback added during it waits. The second raise
  // runs "second", then "added", as new subscribers go to the end.
  EXPECT_EQ(seen, (std::vector<std::string>{"once", "second", "second", "added"}));
}

// A reward or close callback that starts the next show replaces the stored callback while it runs;
// the running one (and what it captured) must survive until it returns.
TEST_F(QGameSdkTest, StoredCallbackMayStartTheNextShowWhileItRuns) {
  useChannel(3);  // no channel: the stored callbacks stay as set
  QGameSdk& sdk = QGameSdk::Instance();
  std::vector<std::string> order;
  std::function<void()> again;
  const std::string tag(64, 'v');  // long enough to live on the heap inside the callback
  struct Case {
    const char* name;
    std::function<void(std::function<void()>)> store;  // stores the callback
    std::function<void()> report;                      // the channel's report
  };
  // Pairs each way of storing a callback with each report that triggers it. The direct rows bypass
  // OnRewardVideoCallBack, and both interstitial calls share one close report.
  const Case cases[] = {
      {"video success", [&](auto cb) { sdk.ShowVideo("s", cb, nullptr); }, [&] { sdk.OnRewardVideoCallBack(true); }},
      {"video success (direct)", [&](auto cb) { sdk.ShowVideo("s", cb, nullptr); }, [&] { sdk.InvokeVideoSuccess(); }},
      {"video fail", [&](auto cb) { sdk.ShowVideo("s", nullptr, cb); }, [&] { sdk.OnRewardVideoCallBack(false); }},
      {"video fail (direct)", [&](auto cb) { sdk.ShowVideo("s", nullptr, cb); }, [&] { sdk.InvokeVideoFail(); }},
      {"inters close", [&](auto cb) { sdk.ShowInters("s", cb); },
       [&] { sdk.OnExtraCallBack(CallBackCode::IntersOnClose, ""); }},
      {"interstitial close", [&](auto cb) { sdk.ShowInterstitial("s", nullptr, cb); },
       [&] { sdk.OnExtraCallBack(CallBackCode::IntersOnClose, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    order.clear();
    // `tag` and `store` are captured by value, so they live inside the callback itself. Storing
    // "next" replaces that callback, and the read of `tag` afterwards would touch freed memory if
    // the facade did not keep the running one alive.
    c.store([&, tag, store = c.store] {
      store([&order] { order.push_back("next"); });  // replaces this very callback
      order.push_back(tag.substr(0, 1));             // reads what this callback captured
    });
    c.report();
    // The first report runs the original, which writes "v"; the second runs its replacement, which
    // writes "next". A single "next" shows that the replacement does not run within the report
    // that stored it.
    c.report();
    EXPECT_EQ(order, (std::vector<std::string>{"v", "next"}));
  }
}

TEST_F(QGameSdkTest, PivotTypesBecomeFractionsMeasuredFromTheTop) {
  supplyChannel("QGame.QAGoogleSdk");
  useChannel(2);
  QGameSdk& sdk = QGameSdk::Instance();
  sdk.ShowCustomAdPos("ad", PivotType::BottomCenter, 10, 20);
  sdk.ShowCustomAdPos("ad", PivotType::UpperRight, 1, 2);
  engine::LogCapture log;
  // The table below covers nine pivots, and 9 is none of them. Such a value is logged and not
  // passed on, so the channel sees two calls, not three.
  sdk.ShowCustomAdPos("ad", static_cast<PivotType>(9), 1, 2);
  // std::to_string prints floats with six decimals. BottomCenter turns into 0.5 and 1, while the
  // position 10, 20 passes through unchanged.
  EXPECT_EQ(RecordingSdk::last->pivots, (std::vector<std::string>{"ad:0.500000,1.000000,10.000000,20.000000",
                                                                  "ad:1.000000,0.000000,1.000000,2.000000"}));
  EXPECT_TRUE(log.containsExact("未处理的类型:9"));
  // The column sets x (left 0, centre 0.5, right 1) and the row sets y, which grows downwards:
  // upper 0, middle 0.5, bottom 1.
  const std::pair<PivotType, engine::Vec2> table[] = {
      {PivotType::UpperLeft, {0, 0}},    {PivotType::UpperCenter, {0.5f, 0}},    {PivotType::UpperRight, {1, 0}},
      {PivotType::MiddleLeft, {0, 0.5f}}, {PivotType::MiddleCenter, {0.5f, 0.5f}}, {PivotType::MiddleRight, {1, 0.5f}},
      {PivotType::BottomLeft, {0, 1}},   {PivotType::BottomCenter, {0.5f, 1}},   {PivotType::BottomRight, {1, 1}}};
  for (const auto& [pivot, fraction] : table) EXPECT_EQ(QGameSdk::PivotOf(pivot), fraction) << EnumName(pivot);
}

TEST_F(QGameSdkTest, RemoteConfigAnsweredAfterItsTimeOutIsDeliveredOnceAsEmpty) {
  supplyChannel("QGame.QAGoogleSdk");
  useChannel(2);
  engine::Time::clock().fixedRealTime = true;  // real time follows the frames
  QGameSdk& sdk = QGameSdk::Instance();
  std::vector<std::string> got;
  engine::Time::setTimeScale(0);  // paused: the time-out still runs
  sdk.RequestRemoteConfig([&](const std::string& text) { got.push_back(text); }, 0.5f);
  // The 0.5 second limit must fall after frame 20 and by frame 40, so these counts fit a frame
  // step between about 12.5 and 25 ms. A different step needs different counts.
  engine.runFrames(20);
  EXPECT_TRUE(got.empty());
  engine.runFrames(20);
  ASSERT_EQ(got, std::vector<std::string>{""});
  // The channel answers after the empty result has gone out; the caller must not be called a
  // second time.
  RecordingSdk::last->pendingConfig("{\"late\":true}");
  engine.runFrames(5);
  EXPECT_EQ(got, std::vector<std::string>{""});

  got.clear();
  sdk.RequestRemoteConfig([&](const std::string& text) { got.push_back(text); }, 0.5f);
  RecordingSdk::last->pendingConfig("{\"early\":true}");
  // Runs well past the limit, to show that an answer in time also cancels the empty one that the
  // time-out would deliver.
  engine.runFrames(60);
  // Time scale and clock mode are shared by the whole process, so they are put back for later
  // tests.
  engine::Time::setTimeScale(1);
  engine::Time::clock().fixedRealTime = false;
  EXPECT_EQ(got, std::vector<std::string>{"{\"early\":true}"});
}

TEST_F(QGameSdkTest, GameClubSingleValuesPickTheirType) {
  supplyChannel("QGame.QAGoogleSdk");
  useChannel(2);
  QGameSdk& sdk = QGameSdk::Instance();
  RecordingSdk& ch = *RecordingSdk::last;
  std::vector<std::string> got;
  auto ok = [&](int64_t v) { got.push_back(std::to_string(v)); };
  auto fail = [&](const std::string& e) { got.push_back(e); };
  // Holds types 1 and 4 but none for the publish count, so the third query below finds no match.
  ch.clubData = std::vector<GameClubDataByType>{{1, 1711595137}, {4, 100}};
  sdk.GetWeChatGameClubDataJoinTime(ok, fail);
  // A single-value query asks the channel for just its own type, here 1 with an empty second part.
  EXPECT_EQ(ch.askedTypes, (std::vector<std::pair<int64_t, std::string>>{{1, ""}}));
  sdk.GetWeChatGameClubDataPostLikeNumber(ok, fail);
  sdk.GetWeChatGameClubDataPostPublishNumber(ok, fail);
  // Now the channel succeeds with no list at all, which the facade reports with a different
  // message from a list lacking the type.
  ch.clubData.reset();
  sdk.GetWeChatGameClubDataJoinTime(ok, fail);
  EXPECT_EQ(got, (std::vector<std::string>{"1711595137", "100", "找不到匹配数据", "返回数据为null"}));
}

class FacadeHttpTest : public QGameSdkTest {
 protected:
  // Members are constructed before this body runs, so the server is ready when the endpoints are
  // pointed at it.
  FacadeHttpTest() { useLocalEndpoints(server); }
  sdktest::LocalServer server;
};

TEST_F(FacadeHttpTest, LoadCdnConfigBreaksCachesAndAlwaysCompletes) {
  useChannel(3);
  QGameSdk::LOG_MODE = true;
  QGameSdk& sdk = QGameSdk::Instance();
  engine::LogCapture log;
  std::vector<QJsonObject> got;
  // Taken before the request, so that the stamp in the URL can be bracketed between two readings
  // of the same clock.
  const int64_t before = QGameSdk::TimeStampNow();
  sdk.LoadCdnConfig(server.url("/cfg"), [&](const QJsonObject& m) { got.push_back(m); }, 5);
  ASSERT_TRUE(pump([&] { return got.size() == 1; }));
  EXPECT_EQ(got[0].ToJson(), R"({"speed":3,"name":"春季","flags":{"on":true}})");
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] load config done"));
  const auto seen = server.requests("/cfg");
  ASSERT_EQ(seen.size(), 1u);
  // The cache breaker is a query with an empty name, as in "/cfg?=123"; the number starts after
  // the six characters of "/cfg?=".
  const int64_t stamp = std::stoll(seen[0].target.substr(std::string("/cfg?=").size()));
  EXPECT_EQ(seen[0].target.rfind("/cfg?=", 0), 0u);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, QGameSdk::TimeStampNow());

  // Both a missing page and a body that is not JSON must still complete, with an empty object. The
  // two requests may finish in either order, since both results are checked the same way.
  sdk.LoadCdnConfig(server.url("/missing"), [&](const QJsonObject& m) { got.push_back(m); }, 0);
  sdk.LoadCdnConfig(server.url("/notjson"), [&](const QJsonObject& m) { got.push_back(m); }, 0);
  ASSERT_TRUE(pump([&] { return got.size() == 3; }));
  EXPECT_EQ(got[1].Count(), 0u);
  EXPECT_EQ(got[2].Count(), 0u);
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] load config error"));
}

TEST_F(FacadeHttpTest, WithoutAChannelTimeAndIpUseTheFacadesOwnClientAndCache) {
  useChannel(3);
  QGameSdk& sdk = QGameSdk::Instance();
  std::optional<int64_t> seconds;
  sdk.GetNTP([&](int64_t s) { seconds = s; }, nullptr);
  ASSERT_TRUE(pump([&] { return seconds.has_value(); }));
  EXPECT_EQ(*seconds, 1711634707);
  std::string ip;
  sdk.GetIp([&](const std::string& i) { ip = i; }, nullptr);
  // Read without pumping: the answer that brought the time also held the address, so GetIp is
  // served from the cache. The single hit on /info confirms it.
  EXPECT_EQ(ip, "203.0.113.7");
  EXPECT_EQ(server.hits("/info"), 1);
  std::optional<HttpGetSuccessResult> got;
  sdk.HttpGet(server.url("/ok"), [&](const HttpGetSuccessResult& r) { got = r; }, nullptr);
  ASSERT_TRUE(pump([&] { return got.has_value(); }));
  EXPECT_EQ(got->Data, "hello");
}

TEST_F(QGameSdkTest, ForgettingTheSingletonBuildsASecondFacade) {
  QGameSdk& first = QGameSdk::Instance();
  // Forgets the instance without destroying it, so `first` may still be used below and keeps its
  // own channel object.
  QGameSdk::SetInstanceNull();
  EXPECT_FALSE(QGameSdk::HasInstance());
  QGameSdk& second = QGameSdk::Instance();
  EXPECT_NE(&first, &second);
  EXPECT_NE(first.Sdk(), second.Sdk());
}

}  // namespace
