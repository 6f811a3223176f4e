#pragma once
// Bridges to the app's current Android activity through the engine's Java bridge.
//
// AndroidKilnPlayerInstance (used by the OrbSdk channel for analytics events) reads the activity
// once, from the static field "currentActivity" of the engine's player class, and calls its void
// methods (Call) and the void static methods of its class (CallStatic) by name, with up to three
// bool, int, int64, float or text parameters passed unchanged. AndroidSdk is the same with an
// on/off switch: disabled, it makes no Java handles and its calls return at once.
//
// Where there is no Java runtime (desktop) the handles stay empty and calls are dropped with an
// information line; without an activity, or when the callee throws, a call is an error line (the
// exception is caught) and the caller continues.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/java_bridge.h"

namespace QGame {

namespace detail {
inline engine::JavaValue ToJava(bool v) {
  return v;
}
inline engine::JavaValue ToJava(int v) {
  return int32_t{v};
}
inline engine::JavaValue ToJava(int64_t v) {
  return v;
}
inline engine::JavaValue ToJava(float v) {
  return v;
}
inline engine::JavaValue ToJava(const std::string& v) {
  return v;
}
inline engine::JavaValue ToJava(const char* v) {
  return std::string(v ? v : "");
}

template <class T>
constexpr engine::JavaType JavaTypeFor() {
  if constexpr (std::is_same_v<T, bool>)
    return engine::JavaType::Bool;
  else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int32_t>)
    return engine::JavaType::Int;
  else if constexpr (std::is_same_v<T, int64_t>)
    return engine::JavaType::Long;
  else if constexpr (std::is_same_v<T, float>)
    return engine::JavaType::Float;
  else {
    static_assert(std::is_same_v<T, std::string>, "results are bool, int, int64_t, float or std::string");
    return engine::JavaType::String;
  }
}

// The activity and its class, and the calls both bridges make.
class ActivityBridge {
 public:
  engine::JavaObjectRef JavaClassHandle;
  engine::JavaObjectRef ActivityHandle;

  void Open(const char* ownerTag);
  // False (after an error line) when the call failed.
  bool Invoke(bool isStatic, const std::string& methodName, const std::vector<engine::JavaValue>& args,
              engine::JavaType result, engine::JavaResult* out);

 private:
  engine::JavaObjectRef activityClass_;
  std::string tag_;
};
}  // namespace detail

class AndroidKilnPlayerInstance {
 public:
  static constexpr const char* ANDROID_JAVE_CLASS_NAME = engine::JavaBridge::kPlayerClass;

  AndroidKilnPlayerInstance();

  engine::JavaObjectRef& JavaClassHandle() { return bridge_.JavaClassHandle; }
  engine::JavaObjectRef& ActivityHandle() { return bridge_.ActivityHandle; }

  template <class... P>
  void Call(const std::string& methodName, const P&... params) {
    static_assert(sizeof...(P) <= 3, "up to three parameters");
    DebugLog("Call methodName:" + methodName);
    bridge_.Invoke(false, methodName, {detail::ToJava(params)...}, engine::JavaType::Void, nullptr);
  }
  template <class... P>
  void CallStatic(const std::string& methodName, const P&... params) {
    static_assert(sizeof...(P) <= 3, "up to three parameters");
    DebugLog("CallStatic methodName:" + methodName);
    bridge_.Invoke(true, methodName, {detail::ToJava(params)...}, engine::JavaType::Void, nullptr);
  }
  // The instance method's result; the type's zero value when the call failed.
  template <class T, class... P>
  T CallReturn(const std::string& methodName, const P&... params) {
    static_assert(sizeof...(P) <= 1, "up to one parameter");
    engine::JavaResult r;
    if (!bridge_.Invoke(false, methodName, {detail::ToJava(params)...}, detail::JavaTypeFor<T>(), &r)) return T{};
    const T* v = std::get_if<T>(&r.value);
    return v ? *v : T{};
  }

 private:
  static void DebugLog(const std::string& log);
  detail::ActivityBridge bridge_;
};

class AndroidSdk {
 public:
  static constexpr const char* ANDROID_JAVE_CLASS_NAME = engine::JavaBridge::kPlayerClass;

  AndroidSdk() : AndroidSdk(false) {}
  explicit AndroidSdk(bool isEnable);

  bool IsEnable = false;
  engine::JavaObjectRef& JavaClassHandle() { return bridge_.JavaClassHandle; }
  engine::JavaObjectRef& ActivityHandle() { return bridge_.ActivityHandle; }

  template <class... P>
  void Call(const std::string& methodName, const P&... params) {
    static_assert(sizeof...(P) <= 3, "up to three parameters");
    if (!IsEnable) return;
    DebugLog("Call methodName:" + methodName);
    bridge_.Invoke(false, methodName, {detail::ToJava(params)...}, engine::JavaType::Void, nullptr);
  }
  template <class... P>
  void CallStatic(const std::string& methodName, const P&... params) {
    static_assert(sizeof...(P) <= 3, "up to three parameters");
    if (!IsEnable) return;
    DebugLog("CallStatic methodName:" + methodName);
    bridge_.Invoke(true, methodName, {detail::ToJava(params)...}, engine::JavaType::Void, nullptr);
  }
  template <class T, class... P>
  T CallReturn(const std::string& methodName, const P&... params) {
    static_assert(sizeof...(P) <= 1, "up to one parameter");
    if (!IsEnable) return T{};
    engine::JavaResult r;
    if (!bridge_.Invoke(false, methodName, {detail::ToJava(params)...}, detail::JavaTypeFor<T>(), &r)) return T{};
    const T* v = std::get_if<T>(&r.value);
    return v ? *v : T{};
  }

 private:
  static void DebugLog(const std::string& log);
  detail::ActivityBridge bridge_;
};

}  // namespace QGame
