/*
 * Resolves the Java player class and current activity once, then routes instance and static calls
 * to that activity, logging failures under the owner's tag. Open must run before Invoke, which
 * uses the stored handles and tag and does not look them up again. AndroidKilnPlayerInstance opens
 * its bridge in the constructor; AndroidSdk does so only when enabled.
 */
#include "sdk/android_kiln_player_instance.h"

#include "engine/core/log.h"
#include "sdk/qgame_sdk.h"

namespace QGame {
namespace detail {

void ActivityBridge::Open(const char* ownerTag) {
  tag_ = std::string("[") + ownerTag + "] ";
  engine::JavaBridge* bridge = engine::JavaBridge::current();
  if (!bridge) return;  // desktop: calls report it
  auto cls = bridge->findClass(engine::JavaBridge::kPlayerClass);
  JavaClassHandle = cls.object;
  if (!JavaClassHandle) {
    engine::Log::error(tag_ + engine::JavaBridge::kPlayerClass + ": " + cls.error);
    return;
  }
  auto activity = bridge->getStaticObjectField(JavaClassHandle, engine::JavaBridge::kCurrentActivityField,
                                               engine::JavaBridge::kActivityClass);
  ActivityHandle = activity.object;
  if (!ActivityHandle) {
    engine::Log::error(tag_ + "no current activity " + activity.error);
    return;
  }
  // Static calls go to this class, so it is taken from the activity itself, not from the player
  // class.
  activityClass_ = bridge->classOf(ActivityHandle).object;
}

bool ActivityBridge::Invoke(bool isStatic, const std::string& methodName, const std::vector<engine::JavaValue>& args,
                            engine::JavaType result, engine::JavaResult* out) {
  engine::JavaBridge* bridge = engine::JavaBridge::current();
  engine::JavaResult r;
  if (!bridge) {
    // A desktop run: there is no Java side to reach, which is no fault of the call.
    engine::Log::info(tag_ + methodName + " dropped: no Java runtime");
    if (out) *out = engine::JavaResult::failure("no Java runtime");
    return false;
  }
  // Reached when Open found no activity; the call then fails with a log line instead of using an
  // empty handle.
  if (!ActivityHandle) {
    r = engine::JavaResult::failure("no activity");
  } else {
    r = isStatic ? bridge->callStatic(activityClass_, methodName, result, args)
                 : bridge->call(ActivityHandle, methodName, result, args);
  }
  if (!r.ok) engine::Log::error(tag_ + methodName + " 调用失败：" + r.error);
  if (out) *out = std::move(r);
  // r has been moved into out when out is given, so the status is read from there.
  return out ? out->ok : r.ok;
}

}  // namespace detail

AndroidKilnPlayerInstance::AndroidKilnPlayerInstance() {
  bridge_.Open("AndroidKilnPlayerInstance");
}

void AndroidKilnPlayerInstance::DebugLog(const std::string& log) {
  QGameSdk::Log("[AndroidKilnPlayerInstance] " + log);
}

AndroidSdk::AndroidSdk(bool isEnable) : IsEnable(isEnable) {
  // When disabled, bridge_ stays unopened and no creation message is logged.
  if (!IsEnable) return;
  bridge_.Open("AndroidSdk");
  QGameSdk::Log("AndroidSdk instance 创建成功");
}

void AndroidSdk::DebugLog(const std::string& log) {
  engine::Log::info("@@##qgamesdk:" + log);
}

}  // namespace QGame
