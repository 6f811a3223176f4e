/*
 * Holds one process-wide bridge to Java, reached through Current and replaced through Install, and
 * offers an implementation over the engine's JavaBridge. That implementation looks up its player
 * and activity handles once, when constructed, and reuses them for later calls. Failed calls are
 * logged here, and only ListAssets also passes the failure on to its caller.
 */
#include "sdk/android_java_bridge.h"

#include "engine/core/log.h"
#include "engine/platform/java_bridge.h"

namespace QGame {
namespace {
std::shared_ptr<AndroidJavaBridge> g_bridge;

class EngineJavaDoor : public AndroidJavaBridge {
 public:
  explicit EngineJavaDoor(std::shared_ptr<engine::JavaBridge> java) : java_(std::move(java)) {
    // Each handle is derived from the one before, so a failed step leaves the later ones empty.
    player_ = java_->findClass(engine::JavaBridge::kPlayerClass).object;
    if (player_) {
      activity_ = java_
                      ->getStaticObjectField(player_, engine::JavaBridge::kCurrentActivityField,
                                             engine::JavaBridge::kActivityClass)
                      .object;
    }
    if (activity_) activityClass_ = java_->classOf(activity_).object;
  }

  // An empty optional means the Java call failed, which keeps it apart from an empty list.
  std::optional<std::vector<std::string>> ListAssets(const std::string& dir) override {
    const auto r = java_->callStatic(player_, "listAssets", engine::JavaType::StringArray, {dir});
    if (!r.ok) {
      engine::Log::error("[AndroidJavaBridge] listAssets " + dir + ": " + r.error);
      return std::nullopt;
    }
    return r.asStringArray();
  }
  void CallActivity(const std::string& methodName, const std::vector<std::string>& args) override {
    report(methodName, java_->call(activity_, methodName, engine::JavaType::Void, texts(args)));
  }
  void CallActivityStatic(const std::string& methodName, const std::vector<std::string>& args) override {
    report(methodName, java_->callStatic(activityClass_, methodName, engine::JavaType::Void, texts(args)));
  }

 private:
  static std::vector<engine::JavaValue> texts(const std::vector<std::string>& args) {
    return {args.begin(), args.end()};
  }
  static void report(const std::string& methodName, const engine::JavaResult& r) {
    if (!r.ok) engine::Log::error("[AndroidJavaBridge] " + methodName + ": " + r.error);
  }

  std::shared_ptr<engine::JavaBridge> java_;
  engine::JavaObjectRef player_, activity_, activityClass_;
};
}  // namespace

// The pointer is borrowed: a later Install may destroy the bridge behind it. Null means none is
// installed.
AndroidJavaBridge* AndroidJavaBridge::Current() {
  return g_bridge.get();
}
void AndroidJavaBridge::Install(std::shared_ptr<AndroidJavaBridge> bridge) {
  g_bridge = std::move(bridge);
}

// Only builds the bridge; the caller must pass it to Install before Current can return it.
std::shared_ptr<AndroidJavaBridge> AndroidJavaBridge::OverEngineJavaBridge() {
  auto java = engine::JavaBridge::currentShared();
  if (!java) return nullptr;
  return std::make_shared<EngineJavaDoor>(std::move(java));
}

}  // namespace QGame
