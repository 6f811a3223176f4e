// The second SDK talking to a Java activity in a real JVM: requests as messages, queries, a thrown
// exception, texts in both directions, and answers sent from Java threads.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "jvm_environment.h"
#include "sdk/second/orb_sdk_manager.h"

using namespace QGame;

namespace {

class OrbJvmTest : public ::testing::Test {
 protected:
  // The interface and the activity's list of calls outlive a single test, so both are reset before
  // the body runs.
  OrbJvmTest() {
    OrbSDKManager::SetInterface(nullptr);
    jnitest::callActivity("clearCalls");
  }
  ~OrbJvmTest() override {
    OrbSDKManager::SetInterface(nullptr);
    // A reward request sets the time scale to 0, and a test that stops before the answer would
    // leave it there for the next one.
    engine::Time::setTimeScale(1);
  }
  // Waits for the activity's reply threads, then runs one frame.
  void nextFrameAfterReplies() {
    jnitest::callActivity("awaitReplies");
    engine.frame();
  }
  engine::Engine engine;
};

TEST_F(OrbJvmTest, LoginRoundTrip) {
  OrbSDKManager& m = OrbSDKManager::Instance();
  std::string account;
  OrbSDKManager::_orbSDKInterface().OnLoginSuccess = [&](const std::string& msg) { account = msg; };
  m.Login();
  // Requests are recorded as number and payload: login is message 1 with an empty text.
  EXPECT_EQ(jnitest::activityText("calls"), "1:");
  jnitest::callActivity("awaitReplies");
  // The reply thread has finished, so a false here means that the answer is queued, not late.
  EXPECT_FALSE(m.IsLogin) << "the answer waits for the next frame";
  engine.frame();
  EXPECT_TRUE(m.IsLogin);
  EXPECT_EQ(account, "account-42");
}

TEST_F(OrbJvmTest, TypedQueriesAndAnExceptionContained) {
  OrbSDKManager& m = OrbSDKManager::Instance();
  EXPECT_TRUE(m.IsInterFlag());
  EXPECT_EQ(m.RequestChannelValue(), 1007);
  EXPECT_EQ(OrbSDKManager::_orbSDKInterface().getNewTime(), int64_t{1} << 40);
  engine::LogCapture log;
  // False is what the query gives when Java throws; the exception ends up in the log line checked
  // next.
  EXPECT_FALSE(m.IsBigNativeFlag());
  EXPECT_TRUE(log.contains("getBigNativeFlag 失败：java.lang.IllegalStateException: 广告未就绪 no native ad"));
  EXPECT_TRUE(m.IsInterFlag()) << "the next call works";
}

TEST_F(OrbJvmTest, ChineseAndEmojiRoundTripThroughBothDirections) {
  // Called for its effect: the manager should exist before the answer comes back.
  OrbSDKManager::Instance();
  const std::string text = R"({"昵称":"小蘑菇🍄","称号":"👾 第一关 \"冠军\""})";
  std::string back;
  OrbSDKManager::_orbSDKInterface().OnThirdPartyResult = [&](const std::string& msg) { back = msg; };
  OrbSDKManager::_orbSDKInterface().setUserProperty(text);
  EXPECT_EQ(jnitest::activityText("lastPayload"), text);
  nextFrameAfterReplies();
  EXPECT_EQ(back, text);
}

TEST_F(OrbJvmTest, ARewardAnsweredFromAJavaThreadEndsTheFreezeOnTheNextFrame) {
  std::string out;
  OrbSDKManager::Instance().ShowReward([&] { out += "success;"; }, [&] { out += "fail;"; }, [&] { out += "shown;"; },
                                       nullptr, nullptr, nullptr);
  EXPECT_EQ(jnitest::activityText("calls"), "5:");
  // The game freezes as soon as the request is sent, not when the advert appears.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  jnitest::callActivity("awaitReplies");
  // The reply has been sent but no callback has run, so callbacks belong to the frame and not to
  // the Java thread.
  EXPECT_EQ(out, "");
  engine.frame();
  // One answer runs two callbacks, and shown comes before success.
  EXPECT_EQ(out, "shown;success;");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
