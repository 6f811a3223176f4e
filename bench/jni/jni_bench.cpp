// The Java bridge against a real JVM: the cost of one typed call (a flag query, a text echo with
// Chinese and emoji, five typed arguments), and of one message from Java to a named object.

#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/platform/dispatcher.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/jni_bridge.h"

namespace {

// Starts a Java VM inside the process, installs the bridge on it and times calls in both
// directions. The calls into Java share this one activity reference, which startJvm fills before
// the first benchmark runs. The message benchmark takes the other direction: it queues a message
// and drains the queue on the same thread, so one iteration covers the whole trip.
engine::JavaObjectRef g_activity;

void startJvm() {
  std::string classPath = std::string("-Djava.class.path=") + BRICKLAND_JNI_BENCH_JAR;
  JavaVMOption options[1];
  // The option points into classPath's own buffer, so the string has to outlive JNI_CreateJavaVM.
  options[0].optionString = classPath.data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 1;
  args.options = options;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) std::exit(2);
  std::string error;
  if (!engine::JniBridge::registerNatives(env, &error)) std::exit(2);
  engine::JavaBridge::install(engine::JniBridge::create(vm));
  jclass fake = env->FindClass("org/brickland/test/FakeActivity");
  jobject instance = env->NewObject(fake, env->GetMethodID(fake, "<init>", "()V"));
  auto& bridge = *engine::JavaBridge::current();
  jclass player = env->FindClass("org/brickland/kiln/KilnPlayer");
  // The static field must be set first: the bridge reads the activity back from it just below, and
  // an empty result ends the process with code 2.
  env->SetStaticObjectField(player, env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"),
                            instance);
  g_activity = bridge
                   .getStaticObjectField(bridge.findClass(engine::JavaBridge::kPlayerClass).object,
                                         engine::JavaBridge::kCurrentActivityField, engine::JavaBridge::kActivityClass)
                   .object;
  if (!g_activity) std::exit(2);
}

void BM_FlagQuery(benchmark::State& state) {
  auto& bridge = *engine::JavaBridge::current();
  for (auto _ : state) benchmark::DoNotOptimize(bridge.call(g_activity, "getIntersFlag", engine::JavaType::Bool, {}));
}
BENCHMARK(BM_FlagQuery);

void BM_TextEcho(benchmark::State& state) {
  auto& bridge = *engine::JavaBridge::current();
  // Chinese characters take three bytes in UTF-8 and emoji four; JNI's modified UTF-8 writes an
  // emoji as a surrogate pair instead, so this text exercises both cases.
  const std::vector<engine::JavaValue> args{std::string("第一关完成 🍄👾 level one cleared, 金币 +100")};
  for (auto _ : state) benchmark::DoNotOptimize(bridge.call(g_activity, "echo", engine::JavaType::String, args));
}
BENCHMARK(BM_TextEcho);

void BM_FiveTypedArguments(benchmark::State& state) {
  auto& bridge = *engine::JavaBridge::current();
  // The exact C++ types matter here: 1 << 40 is 1,099,511,627,776, which needs the 64-bit type.
  const std::vector<engine::JavaValue> args{true, int32_t{7}, int64_t{1} << 40, 2.5f, std::string("x")};
  for (auto _ : state) benchmark::DoNotOptimize(bridge.call(g_activity, "describe", engine::JavaType::String, args));
}
BENCHMARK(BM_FiveTypedArguments);

class Inbox : public engine::Component {
 public:
  size_t got = 0;
  void Deliver(const std::string&) { ++got; }
  BL_OPERATIONS_DECLARE();
};
// Lists Deliver under its name, which is how the posted text "Deliver" can reach the method.
BL_OPERATIONS(Inbox, engine::Component, BL_OP(Inbox, Deliver))

// Posting (what the native entry does) and delivery by name on the main thread.
void BM_MessageToNamedObject(benchmark::State& state) {
  engine::Engine engine;
  // Fills the scene with 200 other names, so the target is not found in an empty scene.
  for (int i = 0; i < 200; ++i) engine::SceneManager::activeScene().createObject("other" + std::to_string(i));
  Inbox& inbox = engine::SceneManager::activeScene().createObject("OrbReceive").addComponent<Inbox>();
  for (auto _ : state) {
    engine::JavaMessages::post("OrbReceive", "Deliver", R"({"type":7,"msg":"1"})");
    engine::MainThreadDispatcher::drain();
  }
  benchmark::DoNotOptimize(inbox.got);
}
BENCHMARK(BM_MessageToNamedObject);

}  // namespace

int main(int argc, char** argv) {
  startJvm();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Released while the bridge is still installed; left alone, this global would be destroyed only
  // after main returns.
  g_activity.reset();
  engine::JavaBridge::install(nullptr);
  return 0;
}
