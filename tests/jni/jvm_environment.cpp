/*
 * Starts the JVM that the test program's cases share and runs them against it. Before any test,
 * main has startJvm create the JVM, register the native methods, install the bridge and store a
 * fake activity in the player class, which is then read back into g_activity. The helpers below
 * use that state, so they work only after startJvm has returned. At the end main drops the
 * activity handle first and the bridge second.
 */
#include "jvm_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/jni_bridge.h"

namespace jnitest {
namespace {

JavaVM* g_vm = nullptr;
engine::JavaObjectRef g_activity;

// Status 2 keeps a failed set-up apart from failed tests, for which RUN_ALL_TESTS returns 1.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "[jni test] %s\n", what.c_str());
  std::exit(2);
}

void startJvm() {
  std::string classPath = std::string("-Djava.class.path=") + BRICKLAND_JNI_TEST_JAR;
  JavaVMOption options[2];
  options[0].optionString = const_cast<char*>("-Xcheck:jni");
  // The option points into classPath, which therefore has to live until JNI_CreateJavaVM returns.
  options[1].optionString = classPath.data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 2;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* e = nullptr;
  if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) die("the JVM did not start");

  std::string error;
  if (!engine::JniBridge::registerNatives(e, &error)) die(error);
  engine::JavaBridge::install(engine::JniBridge::create(g_vm));

  // The activity the app would have: made here and stored in the player class's static field.
  jclass fake = e->FindClass("org/brickland/test/FakeActivity");
  jclass player = e->FindClass("org/brickland/kiln/KilnPlayer");
  if (!fake || !player) die("test classes missing from " BRICKLAND_JNI_TEST_JAR);
  jobject instance = e->NewObject(fake, e->GetMethodID(fake, "<init>", "()V"));
  jfieldID field = e->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;");
  if (!instance || !field || e->ExceptionCheck()) die("could not make the fake activity");
  // The static field now keeps the object alive, so the local references can be deleted.
  e->SetStaticObjectField(player, field, instance);
  e->DeleteLocalRef(instance);
  e->DeleteLocalRef(fake);
  e->DeleteLocalRef(player);

  engine::JavaBridge& bridge = *engine::JavaBridge::current();
  const auto cls = bridge.findClass(engine::JavaBridge::kPlayerClass);
  g_activity = bridge
                   .getStaticObjectField(cls.object, engine::JavaBridge::kCurrentActivityField,
                                         engine::JavaBridge::kActivityClass)
                   .object;
  if (!g_activity) die("current activity not readable through the bridge");
}

}  // namespace

JNIEnv* env() {
  JNIEnv* e = nullptr;
  // On a thread that is not attached to the JVM, GetEnv sets the pointer to null, and env()
  // returns that.
  g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
  return e;
}

engine::JavaObjectRef activity() {
  return g_activity;
}

void callActivity(const std::string& method) {
  const auto r = engine::JavaBridge::current()->call(g_activity, method, engine::JavaType::Void, {});
  // ASSERT leaves this helper only; the test that called it carries on.
  ASSERT_TRUE(r.ok) << method << ": " << r.error;
}

std::string activityText(const std::string& method) {
  const auto r = engine::JavaBridge::current()->call(g_activity, method, engine::JavaType::String, {});
  EXPECT_TRUE(r.ok) << method << ": " << r.error;
  return r.asString();
}

}  // namespace jnitest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  jnitest::startJvm();
  const int result = RUN_ALL_TESTS();
  // Handles go before the process ends; the JVM itself is left to the exit (destroying it waits for
  // every Java thread).
  jnitest::g_activity.reset();
  engine::JavaBridge::install(nullptr);
  return result;
}
