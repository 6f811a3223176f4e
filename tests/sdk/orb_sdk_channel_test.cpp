// The OrbSdk channel, bound by the shipped configuration, against a recording activity: login,
// payments, gifts, sub-channel rules, logout, adverts, analytics; and the activity bridges
// AndroidKilnPlayerInstance and AndroidSdk.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "orb_test_support.h"
#include "sdk/android_kiln_player_instance.h"
#include "sdk/orb_sdk.h"
#include "sdk/qgame_sdk.h"
#include "sdk/second/orb_sdk_manager.h"

using namespace QGame;
using engine::JavaValue;

namespace {

struct Results : SdkObject, IOnPayResult, IOnGiftResult {
  static std::vector<std::string>* seen;
  void OnPayResult(bool success, const std::string& productId, const std::string& orderId) override {
    if (seen) seen->push_back(std::string(success ? "paid:" : "not paid:") + productId + ":" + orderId);
  }
  void OnGiftResult(bool success, int count, const std::string& productName) override {
    if (seen) seen->push_back(std::string(success ? "gift:" : "no gift:") + std::to_string(count) + ":" + productName);
  }
};
std::vector<std::string>* Results::seen = nullptr;

using Sent = std::vector<std::pair<int, std::string>>;

const std::string kRoleJson =
    R"({"dataType":2,"roleID":"test-device-id","roleName":"角色名称","roleLevel":"1","serverID":12345,)"
    R"("serverName":"1大区","moneyNum":100,"roleCreateTime":0,"roleLevelUpTime":0,"vip":"1","roleGender":1,)"
    R"("professionID":"123","professionName":"圣骑士","power":"123456789","partyID":"123",)"
    R"("partyName":"宇宙无敌超级厉害帮"})";

class OrbChannelTest : public sdktest::OrbTest {
 protected:
  OrbChannelTest() {
    // The configuration the game ships with.
    std::ifstream shipped(std::string(BRICKLAND_SOURCE_DIR) + "/assets/QGameKilnTool_AppConfig.json");
    std::stringstream text;
    text << shipped.rdbuf();
    writeConfig(text.str());
    Results::seen = &seen;
    SdkClassRegistry::Register<Results>(SdkClassRegistry::kGameModule, QGameSdk::PAY_RESULT_CLASS_NAME);
    SdkClassRegistry::Register<Results>(SdkClassRegistry::kGameModule, QGameSdk::GIFT_RESULT_CLASS_NAME);
    QGameSdk::SetInstanceNull();
  }
  ~OrbChannelTest() override {
    Results::seen = nullptr;
    SdkClassRegistry::Unregister(SdkClassRegistry::kGameModule, QGameSdk::PAY_RESULT_CLASS_NAME);
    SdkClassRegistry::Unregister(SdkClassRegistry::kGameModule, QGameSdk::GIFT_RESULT_CLASS_NAME);
    OrbSdk::QuitApplication = savedQuit;
    QGameSdk::SetInstanceNull();
  }
  OrbSdk& orb() {
    auto* channel = dynamic_cast<OrbSdk*>(QGameSdk::Instance().Sdk());
    EXPECT_NE(channel, nullptr);
    return *channel;
  }
  void loggedIn() {
    orb().Login(nullptr, nullptr);
    answer(R"({"type":2,"msg":"u"})");
    java->calls.clear();
  }
  void answerPay(const std::string& code, const std::string& product, const std::string& order) {
    answer(R"({"type":5,"msg":"{\"payResult\":\")" + code + R"(\",\"productId\":\")" + product +
           R"(\",\"orderId\":\")" + order + R"(\"}"})");
  }

  std::vector<std::string> seen;
  std::function<void(int)> savedQuit = OrbSdk::QuitApplication;
};

TEST_F(OrbChannelTest, TheShippedConfigurationBindsOrbSdk) {
  engine::LogCapture log;
  QGameSdk& sdk = QGameSdk::Instance();
  ASSERT_NE(dynamic_cast<OrbSdk*>(sdk.Sdk()), nullptr);
  for (const char* line : {"[QGameSdk] Channel:Orb", "[QGAME_KILN_TOOL] 构建sdk实例 QGame.OrbSdk",
                           "[OrbSdk] OnCreate...", "[OrbSdk] OnCreate Done!"}) {
    EXPECT_TRUE(log.containsExact(line)) << line;
  }
  EXPECT_EQ(sdk.GetVersionCode(), "1.0.0.230830_a_release");
}

TEST_F(OrbChannelTest, LoginSucceedsAtOnceAndEachLaterSuccessOnlySubmitsTheRoleAgain) {
  QGameSdk& sdk = QGameSdk::Instance();
  int ok = 0, failed = 0;
  sdk.InitSdk([&] { ++ok; }, [&] { ++failed; });
  EXPECT_TRUE(java->sent().empty()) << "initialisation does not ask the second SDK";
  sdk.Login([&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(java->sent(), (Sent{{1, ""}, {39, kRoleJson}}));
  EXPECT_FALSE(OrbSDKManager::Instance().IsLogin) << "the platform has not answered yet";

  java->calls.clear();
  answer(R"({"type":2,"msg":"account"})");
  answer(R"({"type":10})");
  EXPECT_EQ(java->sent(), (Sent{{39, kRoleJson}, {39, kRoleJson}}));
  engine::LogCapture log;
  answer(R"({"type":3})");
  EXPECT_TRUE(log.containsExact("登录失败！"));
  EXPECT_TRUE(log.containsExact("Login failed!"));
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(failed, 0);
}

TEST_F(OrbChannelTest, PaymentResultsReachTheReceiverAndSuccessConfirmsDelivery) {
  orb().Pay(600, "coins_1000", "1000金币", "一袋金币");
  EXPECT_EQ(java->sent(), (Sent{{1, ""}})) << "logged out: a login, not a payment";
  EXPECT_EQ(seen, (std::vector<std::string>{"not paid:coins_1000:"}));

  loggedIn();
  seen.clear();
  orb().Pay(600, "coins_1000", "1000金币", "一袋金币");
  ASSERT_EQ(java->sent().size(), 1u);
  EXPECT_EQ(java->sent()[0].first, 2);
  EXPECT_NE(java->sent()[0].second.find(R"("productDesc":"一袋金币","price":600,"extension":"")"), std::string::npos);
  java->calls.clear();
  answerPay("0", "coins_1000", "o-1");
  answerPay("1", "coins_5000", "o-2");
  answerPay("2", "coins_5000", "o-3");
  EXPECT_EQ(seen, (std::vector<std::string>{"paid:coins_1000:o-1", "not paid:coins_5000:o-2"}));
  EXPECT_EQ(java->sent(), (Sent{{7, "o-1"}}));
}

TEST_F(OrbChannelTest, GiftAnswersSucceedOnlyOnTheExactWordSuccess) {
  orb().Gift("CODE-1");
  EXPECT_EQ(java->sent(), (Sent{{6, "CODE-1"}}));
  answer(R"({"type":6,"msg":"{\"propNumber\":100,\"propType\":\"coin\",\"msg\":\"success\"}"})");
  answer(R"({"type":6,"msg":"{\"propNumber\":\"5\",\"propType\":\"coin\",\"msg\":\"Success\"}"})");
  EXPECT_EQ(seen, (std::vector<std::string>{"gift:100:coin", "no gift:5:coin"}));
  EXPECT_TRUE(orb().CanGift());
}

TEST_F(OrbChannelTest, SubChannelRules) {
  struct Case {
    int channel;
    bool moreGame, counsel;
  };
  for (const Case& c : std::vector<Case>{
           {1007, true, true}, {1008, false, true}, {1182, false, false}, {2037, false, false}, {-1, false, true}}) {
    java->answers["requestChannelValue"] = int32_t{c.channel};
    EXPECT_EQ(static_cast<int>(orb().GetChannelName()), c.channel);
    EXPECT_EQ(orb().HasMoreGame(), c.moreGame) << c.channel;
    EXPECT_EQ(orb().HasGameCounsel(), c.counsel) << c.channel;
  }
  QGameSdk::LOG_MODE = true;
  engine::LogCapture log;
  java->answers["requestChannelValue"] = int32_t{1007};
  orb().HasMoreGame();
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] [OrbSdk] GetChannelName result:Oppo"));
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] [OrbSdk] HasMoreGame flag:True "));
}

TEST_F(OrbChannelTest, LogoutEndsTheProcessOnlyOnThe4399SubChannels) {
  std::vector<int> quits;
  OrbSdk::QuitApplication = [&](int code) { quits.push_back(code); };
  struct Case {
    int channel;
    bool supportsExit;
    Sent sent;
    size_t quits;
  };
  const std::vector<Case> cases = {
      {1006, true, {{8, ""}}, 1}, {2019, false, {}, 2}, {1007, true, {}, 2}, {-1, true, {}, 2}};
  for (const Case& c : cases) {
    java->answers["requestChannelValue"] = int32_t{c.channel};
    java->answers["isSupportExit"] = c.supportsExit;
    loggedIn();
    answer(R"({"type":9})");
    EXPECT_EQ(java->sent(), c.sent) << c.channel;
    EXPECT_EQ(quits.size(), c.quits) << c.channel;
  }
  EXPECT_EQ(quits, (std::vector<int>{0, 0}));
}

TEST_F(OrbChannelTest, BannersIntersAndBigNativesGoThroughTheSharedHandlers) {
  java->answers = {{"getIntersFlag", true}, {"getBigNativeFlag", true}};
  std::string out;
  auto note = [&out](std::string s) { return [&out, s] { out += s + ";"; }; };
  std::vector<std::pair<SdkEvent<>*, SdkEvent<>::Token>> tokens;
  auto listen = [&](SdkEvent<>& e, std::string s) { tokens.emplace_back(&e, e.Add(note(std::move(s)))); };
  listen(QGameADListener::BannerHandler.OnShowFail(), "banner failed");
  listen(QGameADListener::InterHandler.OnAdClosed(), "inters closed");
  listen(QGameADListener::BigNativeHandler.OnShowSuccess(), "native shown");

  orb().ShowBanner(BannerType::Top);
  answer(R"({"type":14,"msg":"{\"adType\":2,\"adStatus\":502}"})");
  orb().ShowInters("pause", note("game onClose"));
  answer(R"({"type":14,"msg":"{\"adType\":3,\"adStatus\":507}"})");
  orb().ShowBigNative("menu");
  answer(R"({"type":14,"msg":"{\"adType\":5,\"adStatus\":504}"})");
  EXPECT_EQ(out, "banner failed;inters closed;game onClose;native shown;");
  EXPECT_EQ(java->sent(), (Sent{{4, "1"}, {3, ""}, {19, ""}}));
  for (auto& [event, token] : tokens) event->Remove(token);
}

TEST_F(OrbChannelTest, TheGamesVideoCallbacksRunOnce) {
  std::string out;
  auto note = [&out](std::string s) { return [&out, s] { out += s + ";"; }; };
  const auto token = QGameADListener::VideoHandler.OnShowFail().Add(note("handler failed"));

  java->answers = {{"getVideoFlag", false}};
  orb().ShowVideo("store", note("success"), note("fail"));
  EXPECT_EQ(out, "handler failed;fail;") << "no video ready";

  java->answers = {{"getVideoFlag", true}};
  out.clear();
  orb().ShowVideo("store", note("success"), note("fail"));
  answer(R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":505}"})");
  answer(R"({"type":7,"msg":"0"})");
  EXPECT_EQ(out, "handler failed;fail;") << "a failed show, then a refused reward";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  out.clear();
  orb().ShowVideo("store", note("success"), note("fail"));
  answer(R"({"type":7,"msg":"1"})");
  answer(R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":507}"})");
  EXPECT_EQ(out, "success;");
  QGameADListener::VideoHandler.OnShowFail().Remove(token);
}

TEST_F(OrbChannelTest, EventsGoToTheActivitysReportEventAndUserPropertiesToTheSecondSdk) {
  KVItems items{{QValue(std::string("level")), QValue(int64_t{3})}, {QValue(std::string("won")), QValue(true)}};
  QGameSdk::LOG_MODE = true;
  engine::LogCapture log;
  orb().Track("level_end", items, EventLevel::Level_1);
  ASSERT_FALSE(java->calls.empty());
  const auto& call = java->calls.back();
  EXPECT_EQ(call.target, "activity");
  EXPECT_EQ(call.method, "ReportEvent");
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(std::get<std::string>(call.args[0]),
            R"({"eventName":"level_end","data":{"level":3,"won":"true"},"level":1})");
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] [AndroidKilnPlayerInstance] Call methodName:ReportEvent"));
  java->calls.clear();
  orb().TrackUserProperty(items);
  EXPECT_EQ(java->sent(), (Sent{{38, R"({"level":3,"won":"true"})"}}));
}

TEST_F(OrbChannelTest, WithoutAJavaRuntimeStartUpStillProceeds) {
  engine::JavaBridge::install(nullptr);
  OrbSDKManager::SetInterface(nullptr);
  engine::LogCapture log;
  QGameSdk& sdk = QGameSdk::Instance();
  int ok = 0, failed = 0;
  sdk.InitSdk([&] { ++ok; }, [&] { ++failed; });
  sdk.Login([&] { ++ok; }, [&] { ++failed; });
  orb().ShowVideo(
      "store", [&] { ++ok; }, [&] { ++failed; });
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(orb().HasInters());
  orb().Track("level_end", {}, EventLevel::Level_0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << "a desktop run is no fault";
  EXPECT_TRUE(log.contains("SendMessageToAndroid 1 dropped: no Java runtime"));
}

TEST_F(OrbChannelTest, ActivityBridgesCallByNameWithTypedParameters) {
  QGameSdk::LOG_MODE = true;
  java->answers["requestChannelValue"] = int32_t{1007};
  AndroidKilnPlayerInstance player;
  ASSERT_TRUE(player.ActivityHandle());
  player.Call("Vibrate", 40, std::string("短"), true);
  player.CallStatic("SetFlag", 1.5f);
  EXPECT_EQ(player.CallReturn<int>("requestChannelValue"), 1007);
  EXPECT_EQ(player.CallReturn<bool>("missing"), false);
  ASSERT_EQ(java->calls.size(), 4u);
  EXPECT_EQ(java->calls[0].method, "Vibrate");
  EXPECT_EQ(java->calls[0].args, (std::vector<JavaValue>{int32_t{40}, std::string("短"), true}));
  EXPECT_EQ(java->calls[1].target, "static activity class");
  EXPECT_EQ(java->calls[1].args, (std::vector<JavaValue>{1.5f}));

  java->calls.clear();
  engine::LogCapture log;
  AndroidSdk off;
  off.Call("Vibrate", 1);
  off.CallStatic("SetFlag");
  EXPECT_TRUE(java->calls.empty());
  EXPECT_FALSE(off.ActivityHandle());
  EXPECT_TRUE(log.lines().empty());
  AndroidSdk on(true);
  on.Call("Vibrate", int64_t{5});
  EXPECT_TRUE(log.containsExact("[QGAME_KILN] AndroidSdk instance 创建成功"));
  EXPECT_TRUE(log.containsExact("@@##qgamesdk:Call methodName:Vibrate"));
  ASSERT_EQ(java->calls.size(), 1u);
  EXPECT_EQ(java->calls[0].args, (std::vector<JavaValue>{int64_t{5}}));
}

}  // namespace
