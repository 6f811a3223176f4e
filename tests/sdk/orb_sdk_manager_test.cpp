// The second SDK against a recording activity: the message table, the queries, payment checks,
// the routing of every answer type, advert status by kind, the login gate and the reward freeze.

#include "sdk/second/orb_sdk_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "orb_test_support.h"
#include "sdk/second/orb_game_hooks.h"
#include "sdk/second/orb_sdk_callback.h"
#include "sdk/second/orb_sdk_interface_android.h"

using namespace QGame;
using engine::JavaValue;

namespace {

class OrbManagerTest : public sdktest::OrbTest {
 protected:
  OrbSDKManager& manager() { return OrbSDKManager::Instance(); }
  OrbSDKInterface& iface() { return OrbSDKManager::_orbSDKInterface(); }
  void login() {
    manager();
    answer(R"({"type":2,"msg":"u"})");
    java->calls.clear();
  }
  // Records each event as a short line.
  void recordEvents() {
    manager();  // and with it the receiver of the answers
    OrbSDKInterface& i = iface();
    auto note = [this](std::string s) { events.push_back(std::move(s)); };
    i.OnInitSDKSuccessful = [note] { note("init"); };
    i.OnInitSDKFail = [note] { note("init-fail"); };
    i.OnLoginSuccess = [note](const std::string& m) { note("login:" + m); };
    i.OnLoginFail = [note] { note("login-fail"); };
    i.OnLoginOut = [note] { note("logout"); };
    i.OnSwitchAccount = [note] { note("switch"); };
    i.OnPayResult = [note](int c, const std::string& p, const std::string& o) {
      note("pay:" + std::to_string(c) + ":" + p + ":" + o);
    };
    i.OnRedeemResult = [note](int n, const std::string& t, const std::string& m) {
      note("redeem:" + std::to_string(n) + ":" + t + ":" + m);
    };
    i.OnResourceResult = [note](const std::string& m) { note("resource:" + m); };
    i.OnGameArchiveResult = [note](const std::string& m) { note("archive:" + m); };
    i.OnBlockedWordsResult = [note](bool a, bool b) { note("blocked:" + std::to_string(a) + std::to_string(b)); };
    i.OnThirdPartyResult = [note](const std::string& m) { note("third:" + m); };
    i.OnRewardVideo = [note](const std::string& c) { note("reward:" + c); };
    auto ad = [note](std::string kind) {
      return [note, kind](const AdParams& p) {
        note(kind + ":" + std::to_string(p.adType) + "/" + std::to_string(p.adStatus) + "/" + p.platform + "/" +
             p.adCode + "/" + p.adSource + "/" + p.error);
      };
    };
    i.OnSplashResult = ad("splash");
    i.OnBannerResult = ad("banner");
    i.OnIntersResult = ad("inters");
    i.OnVideoResult = ad("video");
    i.OnNativeResult = ad("native");
    i.OnFloatIconResult = ad("float");
    i.OnNativeLucencyResult = ad("lucency");
  }
  std::vector<std::string> events;
};

ORBPayParams coins() {
  return ORBPayParamsBuilder()
      .productId("coins_1000")
      .productName("1000金币")
      .productDesc("一袋金币")
      .price(600)
      .build();
}

TEST_F(OrbManagerTest, EveryRequestIsOneMessageWithItsCodeAndPayload) {
  ORBUserExtraData role = ORBUserExtraDataBuilder().dataType(2).roleID("r1").roleName("角色").serverID(7).builder();
  const ORBPayParams pay = coins();
  struct Case {
    std::function<void(OrbSDKInterface&)> request;
    int code;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { i.Login(); }, 1, ""},
      {[&](auto& i) { i.Pay(&pay); }, 2,
       R"({"productId":"coins_1000","productName":"1000金币","productDesc":"一袋金币","price":600,"extension":"",)"
       R"("buyNum":0,"coinNum":0,"serverId":"","serverName":"","roleId":"","roleName":"","roleLevel":0,"vip":"",)"
       R"("orderId":""})"},
      {[](auto& i) { i.ShowInters(); }, 3, ""},
      {[](auto& i) { i.ShowBanner("1"); }, 4, "1"},
      {[](auto& i) { i.ShowReward(); }, 5, ""},
      {[](auto& i) { i.Gift("GIFT-8"); }, 6, "GIFT-8"},
      {[](auto& i) { i.SetPropDeliveredComplete("order-1"); }, 7, "order-1"},
      {[](auto& i) { i.Exit(); }, 8, ""},
      {[](auto& i) { i.ShowSplash(); }, 11, ""},
      {[](auto& i) { i.getGameObbRes("v2"); }, 12, "v2"},
      {[](auto& i) { i.Openforum(); }, 13, ""},
      {[](auto& i) { i.HideBanner(); }, 14, ""},
      {[](auto& i) { i.hideBigNative(); }, 16, ""},
      {[](auto& i) { i.OpenMoreGame(); }, 18, ""},
      {[](auto& i) { i.showBigNative(); }, 19, ""},
      {[](auto& i) { i.UmCustomEvent("level_end", R"({"lv":3})"); }, 20,
       R"({"eventId":"level_end","data":"{\"lv\":3}"})"},
      {[](auto& i) { i.switchAccount(); }, 22, ""},
      {[](auto& i) { i.Logout(); }, 23, ""},
      {[](auto& i) { i.UmRegisterEvent("reg"); }, 24, "reg"},
      {[](auto& i) { i.setGameArchive("3", "a_b"); }, 25, "3_a_b"},
      {[](auto& i) { i.getGameArchive("3"); }, 26, "3"},
      {[](auto& i) { i.setVibrator(int64_t{1} << 33); }, 28, "8589934592"},
      {[](auto& i) { i.getBlockedWords("词语"); }, 30, "词语"},
      {[](auto& i) { i.ClearGameArchive("3"); }, 31, "3"},
      {[](auto& i) { i.ShowHiddenVideo(); }, 32, ""},
      {[](auto& i) { i.ShowFloatIcon(0.5f, -2.0f); }, 34, R"({"PosX":0.5,"PosY":-2.0})"},
      {[](auto& i) { i.ShowFloatIcon(0.3f, 0.1f); }, 34, R"({"PosX":0.3,"PosY":0.1})"},
      {[](auto& i) { i.HideFloatIcon(); }, 35, ""},
      {[](auto& i) { i.CentermutualPush(3); }, 37, "3"},
      {[](auto& i) { i.setUserProperty(R"({"vip":1})"); }, 38, R"({"vip":1})"},
      {[&](auto& i) { i.submitExtraData(role); }, 39,
       R"({"dataType":2,"roleID":"r1","roleName":"角色","roleLevel":"","serverID":7,"serverName":"","moneyNum":0,)"
       R"("roleCreateTime":0,"roleLevelUpTime":0,"vip":"","roleGender":0,"professionID":"","professionName":"",)"
       R"("power":"","partyID":"","partyName":""})"},
      {[](auto& i) { i.showProtocol(); }, 40, ""},
      {[](auto& i) { i.showUserAgreement(); }, 41, ""},
      {[](auto& i) { i.ShowNativeLucency(10, 20.25f); }, 42, R"({"PosX":10.0,"PosY":20.25})"},
      {[](auto& i) { i.HideNativeLucency(); }, 43, ""},
      {[](auto& i) { i.CrossPushAction(9); }, 44, "9"},
  };
  OrbSDKInterface& i = iface();
  ASSERT_NE(dynamic_cast<OrbSDKInterfaceAndroid*>(&i), nullptr);
  for (const Case& c : cases) {
    java->calls.clear();
    c.request(i);
    ASSERT_EQ(java->calls.size(), 1u) << c.code;
    EXPECT_EQ(java->calls[0].target, "activity");
    EXPECT_EQ(java->sent(), (std::vector<std::pair<int, std::string>>{{c.code, c.payload}})) << c.code;
  }
}

TEST_F(OrbManagerTest, QueriesAskTheActivityAndAFailedCallAnswersNo) {
  java->answers = {{"getIntersFlag", true},         {"getVideoFlag", true},
                   {"getHiddenVideoFlag", true},    {"getBigNativeFlag", true},
                   {"getFloatIconFlag", true},      {"getNativeLucencyFlag", true},
                   {"isSupportExit", true},         {"isSingleGame", true},
                   {"getCustomSwitch", true},       {"requestChannelValue", int32_t{1007}},
                   {"getNewTime", int64_t{1} << 40}};
  OrbSDKManager& m = manager();
  EXPECT_TRUE(m.IsInterFlag());
  EXPECT_TRUE(m.IsVideoFlag());
  EXPECT_TRUE(m.IsHiddenVideoFlag());
  EXPECT_TRUE(m.IsBigNativeFlag());
  EXPECT_TRUE(m.getFloatIconFlag());
  EXPECT_TRUE(m.getNativeLucencyFlag());
  EXPECT_TRUE(m.isSupportExit());
  EXPECT_TRUE(m.isSingleGame());
  EXPECT_TRUE(m.getCustomSwitch());
  EXPECT_EQ(m.RequestChannelValue(), 1007);
  EXPECT_EQ(iface().getNewTime(), int64_t{1} << 40);
  EXPECT_EQ(java->methods(),
            (std::vector<std::string>{"getIntersFlag", "getVideoFlag", "getHiddenVideoFlag", "getBigNativeFlag",
                                      "getFloatIconFlag", "getNativeLucencyFlag", "isSupportExit", "isSingleGame",
                                      "getCustomSwitch", "requestChannelValue", "getNewTime"}));
  java->answers.clear();
  engine::LogCapture log;
  EXPECT_FALSE(m.IsInterFlag());
  EXPECT_EQ(m.RequestChannelValue(), 0);
  EXPECT_TRUE(log.contains("[OrbSDKInterfaceAndroid] getIntersFlag 失败：java.lang.NoSuchMethodError"));
}

TEST_F(OrbManagerTest, TheSecondarySlotsKeepTheirDefaultsOnAndroid) {
  OrbSDKInterface& i = iface();
  i.unlockAchievement("first_boss");
  i.showAchievements();
  i.submitScore("world1", 12345);
  i.showLeaderboard("world1");
  i.showRating();
  i.createShortcut();
  i.showProfile();
  i.showGridGames();
  i.hideGridGames();
  EXPECT_FALSE(i.hasShortcut());
  EXPECT_FALSE(i.getGridGamesFlag());
  EXPECT_TRUE(java->calls.empty()) << "the Android activity offers none of them";
}

TEST_F(OrbManagerTest, WithoutAnActivityEverySendFailsWithAnErrorLine) {
  java->hasActivity = false;
  engine::LogCapture log;
  iface().Login();
  EXPECT_TRUE(java->calls.empty());
  EXPECT_TRUE(log.contains("[OrbSDKInterfaceAndroid] SendMessageToAndroid 1 失败：no activity"));
}

TEST_F(OrbManagerTest, AnIncompletePaymentNeverReachesAndroidAndFailsAtOnce) {
  recordEvents();
  engine::LogCapture log;
  ORBPayParams p = coins();
  p.productName.clear();
  iface().Pay(&p);
  iface().Pay(nullptr);
  EXPECT_TRUE(java->sent().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"pay:1:coins_1000:", "pay:1::"}));
  EXPECT_TRUE(log.containsExact("支付失败，产品名称为空"));
  EXPECT_TRUE(log.containsExact("支付失败，请检查必传参数是否正确"));
  EXPECT_TRUE(log.containsExact("支付失败，支付的信息 ORBPayParams 为空"));
  EXPECT_FALSE(log.contains("产品id为空"));
}

TEST_F(OrbManagerTest, EachAnswerTypeRaisesItsEvent) {
  recordEvents();
  struct Case {
    std::string json;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {R"({"type":0,"msg":""})", {"init"}},
      {R"({"type":1})", {"init-fail"}},
      {R"({"type":3,"msg":""})", {"login-fail"}},
      {R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"coins_1000\",\"orderId\":\"o-9\"}"})",
       {"pay:0:coins_1000:o-9"}},
      {R"({"type":5,"msg":"{\"payResult\":1,\"productId\":\"p\"}"})", {"pay:1:p:"}},
      {R"({"type":6,"msg":"{\"propNumber\":3,\"propType\":\"coin\",\"msg\":\"success\"}"})", {"redeem:3:coin:success"}},
      {R"({"type":"7","msg":"1"})", {"reward:1"}},
      {R"({"type":8,"msg":"obb"})", {"resource:obb"}},
      {R"({"type":10})", {"switch"}},
      {R"({"type":12,"msg":"存档数据"})", {"archive:存档数据"}},
      {R"({"type":13,"msg":"true_false"})", {"blocked:10"}},
      {R"({"type":13,"msg":"False_True"})", {"blocked:01"}},
      {R"({"type":14,"msg":"{\"adType\":1,\"adStatus\":504,\"adCode\":\"c1\",\"adSource\":\"net\"}"})",
       {"splash:1/504/android/c1/net/"}},
      {R"({"type":14,"msg":"{\"adType\":\"2\",\"adStatus\":\"502\",\"error\":\"no fill\",\"adCode\":\"\"}"})",
       {"banner:2/502/android///no fill"}},
      {R"({"type":14,"msg":"{\"adType\":3,\"adStatus\":507}"})", {"inters:3/507/android///"}},
      {R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":506}"})", {"video:4/506/android///"}},
      {R"({"type":14,"msg":"{\"adType\":5,\"adStatus\":505}"})", {"native:5/505/android///"}},
      {R"({"type":14,"msg":"{\"adType\":6,\"adStatus\":501}"})", {"float:6/501/android///"}},
      {R"({"type":14,"msg":"{\"adType\":7,\"adStatus\":504}"})", {"lucency:7/504/android///"}},
      {R"({"type":14,"msg":"{\"adType\":9,\"adStatus\":504}"})", {}},
      {R"({"type":15,"msg":"第三方"})", {"third:第三方"}},
      {R"({"type":4,"msg":"x"})", {}},
      {R"({"type":11,"msg":"x"})", {}},
      {R"({"type":99,"msg":"x"})", {}},
  };
  for (const Case& c : cases) {
    events.clear();
    answer(c.json);
    EXPECT_EQ(events, c.events) << c.json;
  }
}

TEST_F(OrbManagerTest, LoginAndLogoutAnswersSetTheFlag) {
  recordEvents();
  EXPECT_FALSE(manager().IsLogin);
  answer(R"({"type":2,"msg":"account-1"})");
  EXPECT_TRUE(manager().IsLogin);
  answer(R"({"type":9,"msg":""})");
  EXPECT_FALSE(manager().IsLogin);
  EXPECT_EQ(events, (std::vector<std::string>{"login:account-1", "logout"}));
}

TEST_F(OrbManagerTest, MalformedAnswersAreLoggedAndChangeNothing) {
  recordEvents();
  for (const char* bad :
       {"{not json", "[1,2]", R"({"msg":"no type"})", R"({"type":"seven"})", R"({"type":2.5})",
        R"({"type":5,"msg":"garbage"})", R"({"type":5,"msg":"{\"payResult\":\"x\"}"})", R"({"type":6,"msg":"{}"})",
        R"({"type":13,"msg":"yes"})", R"({"type":14,"msg":"[]"})", R"({"type":14,"msg":"{\"adType\":\"two\"}"})"}) {
    engine::LogCapture log;
    answer(bad);
    EXPECT_TRUE(log.contains("[OrbSDKCallback] 消息无法解析")) << bad;
  }
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(manager().IsLogin);
}

TEST_F(OrbManagerTest, TheDiagnosticLineOfEveryAnswerHidesSecrets) {
  manager();
  engine::LogCapture log;
  answer(R"({"type":8,"msg":"{\"token\":\"s3cr3t\",\"file\":\"main.obb\"}"})");
  EXPECT_TRUE(log.containsExact(R"([OrbSDKCallback] type:8 msg:{"token":"***","file":"main.obb"})"));
  EXPECT_FALSE(log.contains("s3cr3t"));
  // The login and archive answers, whatever shape their secrets take.
  answer(R"({"type":2,"msg":"uid=42; session_token=s3cr3t-2"})");
  answer(R"({"type":12,"msg":"{\"save\":\"{\\\"token\\\":\\\"s3cr3t-3\\\"}\"}"})");
  EXPECT_TRUE(log.contains("[OrbSDKCallback] type:2 msg:uid=42; session_token=***"));
  EXPECT_TRUE(log.containsExact(R"(msg::::::::::存档{"save":"{\"token\":\"***\"}"})"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
}

TEST_F(OrbManagerTest, AdvertStatusReachesTheCallbacksOfItsOwnKindOnly) {
  java->answers = {{"getIntersFlag", true},    {"getVideoFlag", true},     {"getHiddenVideoFlag", true},
                   {"getBigNativeFlag", true}, {"getFloatIconFlag", true}, {"getNativeLucencyFlag", true}};
  std::string out;
  auto cb = [&out](std::string s) { return [&out, s] { out += s + ";"; }; };
  struct Kind {
    int adType;
    std::function<void()> show;
    bool loadFailureFails;
  };
  OrbSDKManager& m = manager();
  const std::vector<Kind> kinds = {
      {2, [&] { m.ShowBanner("0", cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, true},
      {3, [&] { m.ShowInters(cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, false},
      {4, [&] { m.ShowReward(nullptr, nullptr, cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, false},
      {4, [&] { m.ShowHidenVideo(nullptr, nullptr, cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, false},
      {5, [&] { m.ShowBigNative(cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, false},
      {6, [&] { m.ShowFloatIcon(1, 2, cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, false},
      {7, [&] { m.ShowNativeLucency(1, 2, cb("shown"), cb("failed"), cb("clicked"), cb("closed")); }, false},
  };
  auto report = [this](int type, int status) {
    answer(R"({"type":14,"msg":"{\"adType\":)" + std::to_string(type) + R"(,\"adStatus\":)" + std::to_string(status) +
           "}\"}");
  };
  for (const Kind& k : kinds) {
    OrbSDKManager::SetInterface(nullptr);  // no handlers left from the kind before
    k.show();
    out.clear();
    for (int status : {501, 502, 504, 505, 506, 507, 503}) report(k.adType, status);
    EXPECT_EQ(out, std::string(k.loadFailureFails ? "failed;" : "") + "shown;failed;clicked;closed;") << k.adType;
    out.clear();
    for (int other = 1; other <= 7; ++other) {
      if (other != k.adType) report(other, 504);
    }
    EXPECT_EQ(out, "") << k.adType;
  }
  engine::Time::setTimeScale(1);
}

TEST_F(OrbManagerTest, OnlyTheLatestShowHearsReportsAndAShowWithoutAnAdvertFailsAtOnce) {
  java->answers = {{"getIntersFlag", false}};
  std::string out;
  OrbSDKManager& m = manager();
  m.ShowBanner(
      "0", nullptr, [&] { out += "first;"; }, nullptr, nullptr);
  m.ShowBanner(
      "1", nullptr, [&] { out += "second;"; }, nullptr, nullptr);
  answer(R"({"type":14,"msg":"{\"adType\":2,\"adStatus\":502}"})");
  answer(R"({"type":14,"msg":"{\"adType\":2,\"adStatus\":501}"})");
  EXPECT_EQ(out, "second;");
  out.clear();
  java->calls.clear();
  m.ShowInters(
      nullptr, [&] { out += "no inters;"; }, nullptr, nullptr);
  EXPECT_EQ(out, "no inters;");
  EXPECT_TRUE(java->sent().empty());
}

TEST_F(OrbManagerTest, PaymentsWaitForTheLogin) {
  recordEvents();
  OrbSDKManager& m = manager();
  m.Pay(coins());
  EXPECT_EQ(java->sent(), (std::vector<std::pair<int, std::string>>{{1, ""}})) << "a login instead of the payment";
  EXPECT_EQ(events, (std::vector<std::string>{"pay:1:coins_1000:"})) << "and the caller hears it failed";

  java->calls.clear();
  std::vector<std::string> results;
  m.PayCall(
      coins(), [&](const ORBPayParams& p) { results.push_back("ok:" + p.orderId); },
      [&](const ORBPayParams& p) { results.push_back("no:" + p.productId); });
  EXPECT_EQ(java->sent(), (std::vector<std::pair<int, std::string>>{{1, ""}}));
  EXPECT_EQ(results, (std::vector<std::string>{"no:coins_1000"}));

  login();
  m.Login();
  EXPECT_TRUE(java->sent().empty()) << "already logged in";
  results.clear();
  m.PayCall(
      coins(), [&](const ORBPayParams& p) { results.push_back("ok:" + p.productId + ":" + p.orderId); },
      [&](const ORBPayParams& p) { results.push_back("no:" + p.productId); });
  ASSERT_EQ(java->sent().size(), 1u);
  EXPECT_EQ(java->sent()[0].first, 2);
  answer(R"({"type":5,"msg":"{\"payResult\":\"2\",\"productId\":\"coins_1000\",\"orderId\":\"o\"}"})");
  answer(R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"coins_5000\",\"orderId\":\"o-1\"}"})");
  answer(R"({"type":5,"msg":"{\"payResult\":\"1\",\"productId\":\"coins_1000\",\"orderId\":\"o-2\"}"})");
  EXPECT_EQ(results, (std::vector<std::string>{"ok:coins_5000:o-1", "no:coins_1000"}));

  java->calls.clear();
  m.LogOut();
  answer(R"({"type":9})");
  m.LogOut();
  EXPECT_EQ(java->sent(), (std::vector<std::pair<int, std::string>>{{23, ""}})) << "logout only while logged in";
}

TEST_F(OrbManagerTest, ARewardedVideoFreezesTheGameAndRestoresTheScaleInForce) {
  java->answers = {{"getVideoFlag", true}, {"getHiddenVideoFlag", true}};
  OrbSDKManager& m = manager();
  std::string out;
  auto cb = [&out](std::string s) { return [&out, s] { out += s + ";"; }; };
  struct Case {
    float before;
    std::string endJson;
    std::string callbacks;
  };
  const std::vector<Case> cases = {
      {1.0f, R"({"type":7,"msg":"1"})", "success;"},
      {0.0f, R"({"type":7,"msg":"1"})", "success;"},  // a video from the store, over a frozen level
      {0.5f, R"({"type":7,"msg":"0"})", "fail;"},
      {1.0f, R"({"type":7,"msg":"2"})", ""},
      {1.0f, R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":505}"})", "failed;"},
      {1.0f, R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":507}"})", "closed;"},
  };
  for (const Case& c : cases) {
    engine::Time::setTimeScale(c.before);
    out.clear();
    m.ShowReward(cb("success"), cb("fail"), nullptr, cb("failed"), nullptr, cb("closed"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(m.RewardFreezeActive());
    answer(R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":504}"})");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still playing";
    answer(c.endJson);
    EXPECT_EQ(engine::Time::timeScale(), c.before) << c.endJson;
    EXPECT_EQ(out, c.callbacks) << c.endJson;
    EXPECT_FALSE(m.RewardFreezeActive());
  }

  // A second video while the first holds the freeze keeps the scale the first one found.
  engine::Time::setTimeScale(0.75f);
  m.ShowReward(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  m.ShowReward(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  answer(R"({"type":7,"msg":"1"})");
  EXPECT_EQ(engine::Time::timeScale(), 0.75f);

  // The hidden video leaves the time scale alone.
  m.ShowHidenVideo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.75f);
  EXPECT_EQ(java->sent().back().first, 32);
}

TEST_F(OrbManagerTest, AVideoThatCannotBeAskedForEndsTheFreezeAtOnce) {
  java->answers = {{"getVideoFlag", true}};
  java->failSends = true;
  std::string out;
  manager().ShowReward([&] { out += "success;"; }, [&] { out += "fail;"; }, nullptr, [&] { out += "failed;"; }, nullptr,
                       nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(out, "failed;");
}

TEST_F(OrbManagerTest, NoVideoReadyToastsAndFailsUnlessAShowFailureCallbackIsGiven) {
  java->answers = {{"getVideoFlag", false}};
  std::vector<std::string> toasts;
  OrbGameHooks hooks;
  hooks.ShowToast = [&](const std::string& t) { toasts.push_back(t); };
  OrbGameHooks::Install(hooks);
  std::string out;
  manager().ShowReward([&] { out += "success;"; }, [&] { out += "fail;"; }, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(toasts, (std::vector<std::string>{"暂时没有广告！"}));
  EXPECT_EQ(out, "fail;");
  out.clear();
  manager().ShowReward([&] { out += "success;"; }, [&] { out += "fail;"; }, nullptr, [&] { out += "failed;"; }, nullptr,
                       nullptr);
  EXPECT_EQ(out, "failed;");
  EXPECT_EQ(toasts.size(), 1u);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(java->sent().empty());
}

TEST_F(OrbManagerTest, TheGameChoosesTheInterfaceForNoAdvertAndMiniGameBuilds) {
  struct MiniGame : OrbSDKInterfaceDefault {
    std::string ToString() const override { return "game.MiniGameManager"; }
    bool getVideoFlag() override { return true; }
  };
  struct Case {
    bool noAd, tikTok, offered;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {false, false, true, "QGame.OrbSDKInterfaceAndroid"},
      {false, true, true, "game.MiniGameManager"},
      {false, true, false, "QGame.OrbSDKInterfaceDefault"},
      {true, true, true, "QGame.OrbSDKInterfaceDefault"},
  };
  for (const Case& c : cases) {
    OrbGameHooks hooks;
    hooks.IsNoAd = [c] { return c.noAd; };
    hooks.IsTiKTok = [c] { return c.tikTok; };
    if (c.offered) hooks.MiniGameInterface = [] { return std::make_shared<MiniGame>(); };
    OrbGameHooks::Install(hooks);
    OrbSDKManager::SetInterface(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(OrbSDKManager::_orbSDKInterface().ToString(), c.expected);
    EXPECT_TRUE(log.containsExact("OrbSDKInterface:" + c.expected));
  }
}

}  // namespace
