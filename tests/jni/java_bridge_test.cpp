// The typed Java bridge against a real JVM: results of every type, static calls and fields,
// exceptions, texts outside the BMP, and messages sent from Java threads.

#include "engine/platform/java_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/jni_bridge.h"
#include "jvm_environment.h"
#include "sdk/android_java_bridge.h"
#include "sdk/base_sdk.h"

using engine::JavaBridge;
using engine::JavaType;
using engine::JavaValue;

namespace {

// Dereferences the installed bridge without a check, so it depends on main having run startJvm
// before the first test.
JavaBridge& bridge() {
  return *JavaBridge::current();
}

// The result type is part of the method lookup and not just a conversion: requestChannelValue is
// found as Int, but asking for it as Long fails further down.
engine::JavaResult call(const std::string& method, JavaType result, std::vector<JavaValue> args = {}) {
  return bridge().call(jnitest::activity(), method, result, args);
}

TEST(JavaBridge, TypedResultsAndArguments) {
  EXPECT_TRUE(call("getIntersFlag", JavaType::Bool).asBool());
  // The argument is a fallback. Passing true means a result that merely fell back could not pass
  // for a real false.
  EXPECT_FALSE(call("getFloatIconFlag", JavaType::Bool).asBool(true));
  EXPECT_EQ(call("requestChannelValue", JavaType::Int).asInt(), 1007);
  // 1 << 40 needs more than 32 bits, so a value cut to an int on its way would arrive as 0.
  EXPECT_EQ(call("getNewTime", JavaType::Long).asLong(), int64_t{1} << 40);

  // The C++ type of each element selects the Java parameter type, hence the explicit int32_t,
  // int64_t and std::string. 2.5 is exact in binary, so its text is predictable.
  const auto described =
      call("describe", JavaType::String, {true, int32_t{-7}, int64_t{1} << 40, 2.5f, std::string("a b")});
  ASSERT_TRUE(described.ok) << described.error;
  EXPECT_EQ(described.asString(), "true|-7|1099511627776|2.5|a b");

  // A null String result reads as an empty text.
  const auto none = call("nothing", JavaType::String);
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.asString("x"), "");
}

TEST(JavaBridge, StaticMethodsOfTheActivitysClassAndTheCurrentActivityField) {
  const auto cls = bridge().classOf(jnitest::activity());
  ASSERT_TRUE(cls.object) << cls.error;
  // The counter is static in Java and outlives this test, so the check is relative: whatever was
  // read before must have grown by one.
  const int before = bridge().callStatic(cls.object, "staticCalls", JavaType::Int, {}).asInt(-1);
  ASSERT_TRUE(bridge().callStatic(cls.object, "countStatic", JavaType::Void, {std::string("x")}).ok);
  EXPECT_EQ(bridge().callStatic(cls.object, "staticCalls", JavaType::Int, {}).asInt(), before + 1);

  const auto player = bridge().findClass(engine::JavaBridge::kPlayerClass);
  ASSERT_TRUE(player.object) << player.error;
  // JNI finds a static field by name and type together, so the field's declared class is passed as
  // well.
  const auto again = bridge().getStaticObjectField(player.object, "currentActivity", "android.app.Activity");
  ASSERT_TRUE(again.object) << again.error;
  EXPECT_EQ(bridge().call(again.object, "requestChannelValue", JavaType::Int, {}).asInt(), 1007);

  // Two failing lookups in a row: the second can report its own failure only if the first left no
  // Java exception pending.
  EXPECT_FALSE(bridge().findClass("org.brickland.NoSuchClass").object);
  EXPECT_FALSE(bridge().getStaticObjectField(player.object, "noSuchField", "android.app.Activity").object);
}

TEST(JavaBridge, AThrowingMethodGivesAnErrorResultAndTheNextCallWorks) {
  const auto thrown = call("getBigNativeFlag", JavaType::Bool);
  EXPECT_FALSE(thrown.ok);
  EXPECT_NE(thrown.error.find("java.lang.IllegalStateException"), std::string::npos) << thrown.error;
  EXPECT_NE(thrown.error.find("广告未就绪 no native ad"), std::string::npos) << thrown.error;
  // JNI forbids most calls while an exception is pending, so a correct answer here shows that the
  // failed call cleared it.
  EXPECT_TRUE(call("getIntersFlag", JavaType::Bool).asBool());

  // A method that is not there (wrong name or wrong types) is an error of the same kind.
  const auto missing = call("requestChannelValue", JavaType::Long);
  // The method exists, but a JNI signature includes the return type, so a lookup with long finds
  // no match.
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("NoSuchMethodError"), std::string::npos) << missing.error;
  EXPECT_EQ(call("requestChannelValue", JavaType::Int).asInt(), 1007);
}

TEST(JavaBridge, AThreadTheJvmDoesNotKnowIsAttachedForItsCalls) {
  for (int round = 0; round < 2; ++round) {  // attached, detached at its end, and again
    engine::JavaResult got;
    // A new std::thread is unknown to the JVM in both rounds. join orders the worker's write to
    // got before the reads below and keeps the captured reference valid.
    std::thread worker([&got] { got = call("echo", JavaType::String, {std::string("线程 🧵")}); });
    worker.join();
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.asString(), "线程 🧵");
  }
}

TEST(JavaBridge, ChineseAndEmojiRoundTripExactly) {
  // Characters outside the BMP and the zero byte are the cases where JNI's modified UTF-8 differs
  // from standard UTF-8. The explicit length 8 (3 + 1 + 4) keeps the text from ending at the zero
  // byte.
  const std::vector<std::string> texts = {"", "关卡 1-1 完成", "🍄👾 emoji outside the BMP 🎮",
                                          "混合 mixed ✓ \t\n \"quoted\" \\", std::string("nul\0byte", 8)};
  for (const std::string& text : texts) {
    const auto echoed = call("echo", JavaType::String, {text});
    ASSERT_TRUE(echoed.ok) << echoed.error;
    EXPECT_EQ(echoed.asString(), text);
  }
  // Broken UTF-8 never reaches Java as such: each bad byte becomes U+FFFD.
  EXPECT_EQ(call("echo", JavaType::String,
                 {std::string("a\xff"
                              "b")})
                .asString(),
            "a\xEF\xBF\xBD"
            "b");
}

// Stands in for the receiver object the activity's messages are addressed to.
class Inbox : public engine::Component {
 public:
  std::vector<std::string> received;
  void recieveMessageFromAndroid(const std::string& data) { received.push_back(data); }
  BL_OPERATIONS_DECLARE();
};
BL_OPERATIONS(Inbox, engine::Component, BL_OP(Inbox, recieveMessageFromAndroid))

TEST(JavaBridge, AMessageFromAJavaThreadArrivesOnTheNextFrame) {
  engine::Engine engine;
  // The object's name is the address of the message, so it has to be exactly OrbReceive.
  Inbox& inbox = engine::SceneManager::activeScene().createObject("OrbReceive").addComponent<Inbox>();
  const std::string text = "回声 🐢 echo";
  // Message 38 is echoed back by the fake activity from a thread of its own, as a type 15 answer.
  ASSERT_TRUE(call("ReciveMessageFromKiln", JavaType::Void, {int32_t{38}, text}).ok);
  // Waiting for the Java thread first makes the next check meaningful: the message has been sent
  // by then, yet it is delivered only by frame().
  jnitest::callActivity("awaitReplies");
  EXPECT_TRUE(inbox.received.empty());
  engine.frame();
  ASSERT_EQ(inbox.received.size(), 1u);
  // Plain joining gives valid JSON here because the text holds nothing that needs escaping.
  EXPECT_EQ(inbox.received[0], "{\"type\":15,\"msg\":\"" + text + "\"}");
}

TEST(JavaBridge, AMessageForAMissingObjectIsAnErrorLine) {
  engine::Engine engine;
  engine::LogCapture log;
  // No OrbReceive object was created. The call itself still succeeds; the failure shows when the
  // frame tries to deliver the reply.
  ASSERT_TRUE(call("ReciveMessageFromKiln", JavaType::Void, {int32_t{1}, std::string()}).ok);
  jnitest::callActivity("awaitReplies");
  engine.frame();
  EXPECT_TRUE(log.contains("OrbReceive"));
}

}  // namespace

namespace {

TEST(JavaBridge, TextArraysBothWays) {
  const std::vector<std::string> texts = {"一", "🍄", "", "three"};
  // Reversing shows that order and count survive both directions, with an empty element and one
  // outside the BMP among them.
  const auto back = call("reversed", JavaType::StringArray, {texts});
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.asStringArray(), (std::vector<std::string>{"three", "", "🍄", "一"}));
  EXPECT_TRUE(call("reversed", JavaType::StringArray, {std::vector<std::string>{}}).asStringArray().empty());
  const auto none = call("noTexts", JavaType::StringArray);
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.asStringArray().empty());
}

TEST(JavaBridge, TheSdksAndroidDoorListsAssetsAndCallsTheActivity) {
  auto door = QGame::AndroidJavaBridge::OverEngineJavaBridge();
  ASSERT_TRUE(door);
  QGame::AndroidJavaBridge::Install(door);
  // The listing goes through the installed door, so Install has to come first.
  auto bundles = QGame::BaseSdk::BundleFileNames(QGame::BaseSdk::ListAndroidAssets("aa/Android"));
  EXPECT_EQ(bundles, (std::vector<std::string>{"levels.bundle", "关卡.bundle"}));
  EXPECT_EQ(door->ListAssets("empty"), std::vector<std::string>{});
  engine::LogCapture log;
  // A failed listing is nullopt while an empty directory is an empty list, so a caller can tell
  // the two apart.
  EXPECT_EQ(door->ListAssets("broken/dir"), std::nullopt);
  EXPECT_TRUE(log.contains("java.io.IOException: cannot list broken/dir"));

  jnitest::callActivity("clearCalls");
  door->CallActivity("ReportEvent", {"{\"eventName\":\"开始\"}"});
  EXPECT_EQ(jnitest::activityText("calls"), "ReportEvent:{\"eventName\":\"开始\"}");
  door->CallActivityStatic("countStatic", {"x"});
  // The static call returns nothing, so the absence of an error line is the evidence that it
  // worked.
  EXPECT_FALSE(log.contains("[AndroidJavaBridge] countStatic"));
  // The door is shared by the whole process and is removed so that later tests start without one.
  QGame::AndroidJavaBridge::Install(nullptr);
}

}  // namespace
