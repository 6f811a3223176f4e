// Build configuration, channel ids, development preferences, report builders, ShuShu, the toast and
// the WeChat touch adapter.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/overlay.h"
#include "sdk/sdk_class_registry.h"
#include "sdk/services/app_config.h"
#include "sdk/services/qgp_channels.h"
#include "sdk/services/report_data_creator.h"
#include "sdk/services/sdk_preference.h"
#include "sdk/services/shu_shu.h"
#include "sdk/services/toast_gui.h"
#include "sdk/services/wx_touch_input_adapter.h"
#include "sdk_test_support.h"

using namespace QGame;

namespace {

class AppConfigTest : public sdktest::SdkTest {};

TEST_F(AppConfigTest, NewAssetHasTheTableDefaults) {
  // Built without any file, so these values are the ones that absent members fall back to.
  const AppConfigAsset a;
  EXPECT_EQ(a.CHANNEL, AppChannel::Orb);
  EXPECT_EQ(a.CHANNELS, AppChannel::Android_Light);
  EXPECT_EQ(a.VERSION, "1.0.0");
  EXPECT_EQ(a.BUILD_DATE_TIME, "230830");
  EXPECT_EQ(a.BUILD_TYPE, BuildType::Release);
  EXPECT_EQ(a.BYTE_DANCE_ANDROID_CHANNEL_ID, -1);
  EXPECT_EQ(a.DOUYIN_QSDK_CHANNEL_ID, -1);
  EXPECT_TRUE(a.BYTE_DANCE_GE_IS_ON);
  EXPECT_EQ(a.BYTE_DANCE_GE_ACCESS_TOKEN, "");
  EXPECT_EQ(a.BYTE_DANCE_GE_AES_KEY, "");
  EXPECT_EQ(a.BYTE_DANCE_GE_VERSION, 0);
}

TEST_F(AppConfigTest, AbsentMembersKeepDefaultsAndBadOnesAreReported) {
  engine::LogCapture log;
  // Four cases in one text: an enum by name, an enum by number (2 is Beta), a number where a text
  // is expected, and members left out, such as BUILD_DATE_TIME.
  writeConfig(R"({"CHANNEL": "Test", "BUILD_TYPE": 2, "VERSION": 3, "BYTE_DANCE_GE_IS_ON": false})");
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Test);
  EXPECT_EQ(AppConfig::BUILD_TYPE(), BuildType::Beta);
  EXPECT_FALSE(AppConfig::BYTE_DANCE_GE_IS_ON());
  EXPECT_EQ(AppConfig::VERSION(), "1.0.0") << "a wrong type keeps the default";
  EXPECT_EQ(AppConfig::BUILD_DATE_TIME(), "230830");
  EXPECT_TRUE(log.contains("VERSION: expected a text"));
  // CHANNEL was given by name before and is a number now; 12 stands for WeChat_TEV.
  writeConfig(R"({"CHANNEL": 12})");
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::WeChat_TEV) << "a changed asset is read again";
}

TEST_F(AppConfigTest, MissingAssetIsOneClearErrorAndTheDefaultsStandIn) {
  std::filesystem::remove(assets / "QGameKilnTool_AppConfig.json");
  // Without Unload an asset that is already loaded would go on answering and hide the missing
  // file.
  AppConfigAsset::Unload();
  engine::LogCapture log;
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Orb);
  EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
  EXPECT_EQ(AppConfig::BUILD_TYPE(), BuildType::Release);
  // Three values are read but one error is expected, so the failed load is remembered and not
  // repeated for each value.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.contains("QGameKilnTool_AppConfig"));
}

TEST_F(AppConfigTest, ShippedAssetIsTheProductionChannelWithNoSecretsInIt) {
  // Reads the file from the source tree, not from the asset directory the other tests write to.
  std::ifstream in(std::string(BRICKLAND_SOURCE_DIR) + "/assets/QGameKilnTool_AppConfig.json");
  // The extra parentheses around the first iterator stop the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string errors;
  const AppConfigAsset a = AppConfigAsset::Parse(text, &errors);
  // An empty error text means that no member of the shipped file was rejected for its type.
  EXPECT_EQ(errors, "");
  EXPECT_EQ(a.CHANNEL, AppChannel::Orb);
  EXPECT_EQ(a.BYTE_DANCE_GE_ACCESS_TOKEN, "") << "tokens come from the build's configuration, not the repository";
  EXPECT_EQ(a.BYTE_DANCE_GE_AES_KEY, "");
}

TEST_F(AppConfigTest, ChannelIdFollowsTheConfiguredChannel) {
  EXPECT_EQ(QGPChannels::GetChannelID(), -1) << "no table asset";
  writeAsset("QGameKilnTool/QGPChannels.json",
             R"({"ByteDanceChannelID": 11, "WechatChannelID": 12, "DouyinQSDKChannelID": 13, "VivoTEVChannelID": 14})");
  // The lookup above ran without a table, so its outcome has to be dropped before the new file can
  // count.
  QGPChannels::Unload();
  // Channels may share an id: both ByteDance mini game channels give 11. Channels that no member
  // covers, such as Orb or OppoMini, give -1 even with the table loaded.
  const std::pair<AppChannel, int> cases[] = {
      {AppChannel::ByteDanceMiniGame, 11}, {AppChannel::ByteDanceMiniGameIOS, 11}, {AppChannel::WeChat, 12},
      {AppChannel::Douyin_QSDK_IOS, 13},   {AppChannel::Vivo_TEV, 14},             {AppChannel::OppoMini, -1},
      {AppChannel::Orb, -1},               {AppChannel::Google, -1},               {AppChannel::Test, -1}};
  for (const auto& [channel, id] : cases) {
    // The override changes the channel without rewriting the configuration, and the table stays
    // loaded for the whole loop.
    AppConfigAsset::SetChannelOverride(channel);
    EXPECT_EQ(QGPChannels::GetChannelID(), id) << EnumName(channel);
  }
}

TEST_F(AppConfigTest, DevelopmentPreferencesDefaultsAndTestUser) {
  EXPECT_EQ(SdkPreference::Global(), nullptr) << "empty outside the development environment";
  SdkPreference p;
  EXPECT_TRUE(p.GetVideoFlag);
  EXPECT_FALSE(p.PayDelayReturn);
  EXPECT_EQ(p.PayDelayReturnTime, 3);
  ASSERT_EQ(p.ProductInfos.size(), 1u);
  EXPECT_EQ(p.ProductInfos[0].name, "google测试商品1");
  EXPECT_EQ(p.SubscribeStates[0].expireTime, 2539998634000LL);
  EXPECT_EQ(p.ChannelName, ChannelName::Unknown);
  EXPECT_EQ(p.NetworkType, NetworkType::UnKnown);
  EXPECT_EQ(p.AreaData.country, "海外");
  EXPECT_EQ(p.GetWeChatGameClubDataReturnData.size(), 9u);
  EXPECT_EQ(p.GetWeChatGameClubDataReturnData[0], (GameClubDataByType{1, 1711595137}));
  EXPECT_EQ(p.MPushContents[2], (MPushContent{"互推广告-测试3", "icon_3", 1003}));
  // The sample text has Windows line ends, which the JSON parser on the next line accepts as white
  // space.
  EXPECT_NE(p.GameJson.find("\r\n"), std::string::npos);
  EXPECT_EQ(nlohmann::ordered_json::parse(p.GameJson)["gameChannelCodeNo"], "12345");
  p.AreaData.country = "x";
  // The reset puts back the complete default record, not just the country changed above.
  p.ResetAreaData();
  EXPECT_EQ(p.AreaData, SdkPreference::DefaultAreaData());

  // Fourteen digits of date and time are followed by the seconds once more: 07 becomes 0707, which
  // makes sixteen digits.
  EXPECT_EQ(SdkPreference::TestUserTimeText(1711634707), "2024032814050707");
  EXPECT_EQ(p.QGPApi_UserName, "");
  // The stored name is empty until this first call, which builds it from the prefix, the device id
  // and the current time.
  const std::string name = p.GetQGPApiUserName();
  const std::string prefix = "test_dev_test-device-id_";
  ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
  const std::string time = name.substr(prefix.size());
  EXPECT_EQ(time.size(), 16u) << name;
  EXPECT_TRUE(std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; })) << name;
  // Positions 12 and 13 hold the seconds, positions 14 and 15 their repetition.
  EXPECT_EQ(time.substr(12, 2), time.substr(14, 2)) << "the seconds are written twice";
  EXPECT_EQ(p.GetQGPApiUserName(), name) << "made once";
}

TEST(ReportDataCreatorTest, BuildsEventAndDataTexts) {
  ReportDataCreator c;
  // The level is written as its number, so Level_3 becomes 3, and the members keep the order
  // eventName, data, level.
  EXPECT_EQ(c.CreateReportJson("level_end", "score", 12, EventLevel::Level_3),
            R"({"eventName":"level_end","data":{"score":12},"level":3})");
  // A blank field name drops the pair but not the event: data becomes an empty object.
  EXPECT_EQ(c.CreateReportJson("e", "  ", 12, EventLevel::Level_1), R"({"eventName":"e","data":{},"level":1})");
  EXPECT_EQ(c.CreateReportJson("e", "\u3000\u00a0\t", 12, EventLevel::Level_1),
            R"({"eventName":"e","data":{},"level":1})")
      << "full-width and no-break spaces are white space too";
  // Blankness is only tested, the name is not trimmed: the leading full-width space stays in the
  // key.
  EXPECT_EQ(c.CreateDataReportJson("\u3000分数", 1, EventLevel::Level_0), R"({"　分数":1})");
  EXPECT_EQ(c.CreateReportJson("e", "f", "v", EventLevel::Level_0), R"({"eventName":"e","data":{"f":"v"},"level":0})");
  EXPECT_EQ(c.CreateDataReportJson("f", 0.5f, EventLevel::Level_9), R"({"f":0.5})");
  // Nine values make four pairs and a leftover. a is set to 1 and later to 2 but keeps its first
  // place, 0.1f is written as 0.1, and odd is dropped because no value follows it.
  EXPECT_EQ(c.CreateReportJson("e", {QValue("a"), QValue(1), QValue("b"), QValue(0.1f), QValue("c"), QValue(true),
                                     QValue("a"), QValue(int64_t{2}), QValue("odd")},
                               EventLevel::Level_2),
            R"({"eventName":"e","data":{"a":2,"b":0.1,"c":true},"level":2})")
      << "pairs; a later equal key replaces; a last key without a value is ignored";
  EXPECT_EQ(c.CreateDataReportJson({QValue("k"), QValue("v")}, EventLevel::Level_0), R"({"k":"v"})");
  // An empty value is kept, unlike a blank field name.
  EXPECT_EQ(c.CreateDataReportJson("f", "", EventLevel::Level_0), R"({"f":""})");
}

// Records which overload was reached: s for text, f for float, i for int and a for a list, so a
// call forwarded to the wrong overload shows in its first letter.
struct RecordingCaller : IShuShuDotEventCaller {
  std::vector<std::string> calls;
  void ShuShuDotEvent(const std::string& e, const std::string& d, const std::string& v, EventLevel l) override {
    calls.push_back("s:" + e + ":" + d + ":" + v + ":" + EnumName(l));
  }
  void ShuShuDotEvent(const std::string& e, const std::string& d, float v, EventLevel l) override {
    calls.push_back("f:" + e + ":" + d + ":" + std::to_string(v) + ":" + EnumName(l));
  }
  void ShuShuDotEvent(const std::string& e, const std::string& d, int v, EventLevel l) override {
    calls.push_back("i:" + e + ":" + d + ":" + std::to_string(v) + ":" + EnumName(l));
  }
  void ShuShuDotEvent(const std::string& e, const std::vector<QValue>& values, EventLevel l) override {
    calls.push_back("a:" + e + ":" + std::to_string(values.size()) + ":" + EnumName(l));
  }
};

TEST(ShuShuTest, ForwardsEachFormAndReportsAnEmptyTextAsOneAtLevelZero) {
  RecordingCaller caller;
  ShuShu s(&caller);
  // The empty text arrives at the int overload as the value 1, and the Level_7 given here is
  // replaced by Level_0.
  s.DotEvent("e", "f", std::string(""), EventLevel::Level_7);
  s.DotEvent("e", "f", std::string("x"), EventLevel::Level_7);
  s.DotEvent("e", "f", 3, EventLevel::Level_2);
  s.DotEvent("e", {QValue("a"), QValue(1)}, EventLevel::Level_4);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"i:e:f:1:Level_0", "s:e:f:x:Level_7", "i:e:f:3:Level_2",
                                                    "a:e:2:Level_4"}));
  ShuShu silent(nullptr);
  silent.DotEvent("e", "f", 1, EventLevel::Level_0);  // dropped without a caller
}

class ToastTest : public sdktest::SdkTest {};

TEST_F(ToastTest, BackgroundWidthIsEightyPercentClampedTo600And1920) {
  // The three rows cover the middle and both limits: 80% of 1280 is 1024, 80% of 600 is 480 and is
  // raised to 600, and 80% of 3000 is 2400 and is cut to 1920.
  for (const auto& [screen, width] : std::vector<std::pair<int, float>>{{1280, 1024}, {600, 600}, {3000, 1920}}) {
    engine::Overlay::setScreenSize(screen, 720);
    ToastGUI& toast = ToastGUI::Instance();
    toast.ShowToast("你好", 2);
    EXPECT_FLOAT_EQ(toast.RectBg.width, width) << screen;
    // The background stays centred in every row, also at 600, where it fills the screen and x is
    // 0.
    EXPECT_FLOAT_EQ(toast.RectBg.x + toast.RectBg.width / 2, screen / 2.0f);
    EXPECT_FLOAT_EQ(toast.RectBg.height, toast.RectLabel.height + 44);
    // The label's middle is at half the fixed screen height: 720 / 2 = 360.
    EXPECT_FLOAT_EQ(toast.RectLabel.y + toast.RectLabel.height / 2, 360);
  }
}

TEST_F(ToastTest, FontShrinksUntilTheTextFitsAndStaysAtTheSmallestOtherwise) {
  ToastGUI& toast = ToastGUI::Instance();
  toast.ShowToast("短", 1);
  // 118 is the size for a text that fits at once; longer texts go down from there.
  EXPECT_EQ(toast.labelStyle().fontSize, 118);
  toast.ShowToast("这是一条很长很长很长很长的提示信息", 1);
  EXPECT_LT(toast.labelStyle().fontSize, 118);
  // The limit for the label is 80% of the background's width, not of the screen's.
  EXPECT_LT(toast.RectLabel.width, 0.8f * toast.RectBg.width);
  // 500 letters are too wide even at the smallest size, so the search ends at 24.
  toast.ShowToast(std::string(500, 'w'), 1);
  EXPECT_EQ(toast.labelStyle().fontSize, 24);
  // Tags with and without a value are removed, and the text between them stays.
  EXPECT_EQ(ToastGUI::PlainText("<color=#ff0000>红</color><b>b</b>"), "红b");
}

TEST_F(ToastTest, ShowsForItsDurationInRealTimeWhilePausedAndANewOneReplacesIt) {
  ToastGUI& toast = ToastGUI::Instance();
  EXPECT_EQ(toast.gameObject().name(), "QGAME_TOAST_GUI");
  EXPECT_EQ(&ToastGUI::Instance(), &toast);
  // The two numbers differ by one although the first toast is still showing when the second
  // replaces it.
  const int first = toast.ShowToast("一", 2);
  const int second = toast.ShowToast("二", 2);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(toast.TxtContent, "二");
  // What the frame queued for the overlay, read just before drawing consumes it.
  engine::Overlay::Frame queued;
  // The hook writes to a local variable, so no frame may run once this test's body has ended.
  engine.hooks().afterUpdate.push_back([&queued] { queued = engine::Overlay::current(); });
  // With the game's clock stopped, the toast can end only by the real time given to frame().
  engine::Time::setTimeScale(0);
  int visibleFrames = 0;
  // 200 frames of 1/60 s are about 3.3 s, long enough to see the 2 s toast disappear.
  for (int i = 0; i < 200; ++i) {
    // Cleared before each frame, so a text left from the frame before is not counted as visible.
    engine::Overlay::clear();
    engine.frame(1.0f / 60.0f);
    if (!queued.texts.empty()) {
      ++visibleFrames;
      EXPECT_EQ(queued.texts.back().text, "二");
      EXPECT_EQ(queued.texts.back().depth, ToastGUI::kDepth);
      ASSERT_FALSE(queued.rects.empty());
      EXPECT_EQ(queued.rects.back().depth, ToastGUI::kDepth);
    }
  }
  engine::Time::setTimeScale(1);
  // 2 s at 60 frames a second are 120 frames. One more or less is allowed, since adding up 1/60 as
  // a float is not exact.
  EXPECT_GE(visibleFrames, 119);
  EXPECT_LE(visibleFrames, 121) << "2 s at 60 frames a second, however the game's clock stands";
  EXPECT_FALSE(toast.IsPlaying);
}

// Has no behaviour: the tests just ask whether the adapter put it on the object.
class TouchOverride : public engine::Component {};

class TouchAdapterTest : public sdktest::SdkTest {
 protected:
  // The registry outlives the test, so the name is taken out again for the tests that follow.
  ~TouchAdapterTest() override { SdkClassRegistry::Unregister(SdkClassRegistry::kGameModule, "WXTouchInputOverride"); }
  // Uses a new object for each call, so an override added by an earlier call cannot count for a
  // later one. The component is looked for right after addComponent, without a frame in between.
  bool addAdapter() {
    engine::GameObject& go = engine::SceneManager::activeScene().createObject("touch");
    go.addComponent<WXTouchInputAdapter>();
    return go.getComponent<TouchOverride>() != nullptr;
  }
};

TEST_F(TouchAdapterTest, AddsTheOverrideOnWeChatBuildsOnly) {
  engine::LogCapture log;
  AppConfigAsset::SetChannelOverride(AppChannel::WeChat);
  // The channel is right, but no class is registered under the name yet, so the adapter logs a
  // failure and adds nothing.
  EXPECT_FALSE(addAdapter());
  EXPECT_TRUE(log.containsExact("#qgame sdk 创建：WXTouchInputOverride 失败"));
  // Registered after a failed attempt: the lookup is made anew for each adapter, so the earlier
  // miss does not matter.
  SdkClassRegistry::Register<TouchOverride>(SdkClassRegistry::kGameModule, "WXTouchInputOverride");
  for (AppChannel c : {AppChannel::WeChat, AppChannel::WeChat_TEV, AppChannel::WeChat_QSDK}) {
    AppConfigAsset::SetChannelOverride(c);
    EXPECT_TRUE(addAdapter()) << EnumName(c);
  }
  EXPECT_TRUE(log.containsExact("#qgame sdk 创建：WXTouchInputOverride 成功"));
  // Emptied so that the last check sees the Orb case alone, where not even a failure line is
  // expected.
  log.clear();
  AppConfigAsset::SetChannelOverride(AppChannel::Orb);
  EXPECT_FALSE(addAdapter());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
