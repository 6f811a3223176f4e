#pragma once
// The JNI implementation of the Java bridge (engine/platform/java_bridge.h). Built only where a JDK
// or the Android NDK provides jni.h (the library engine_jni); the rest of the engine never needs it.
//
// registerNatives binds the native entry of the engine's Android player class
// (JavaBridge::kPlayerClass), SendMessage(String objectName, String operation, String message),
// through which Java code on any thread reaches JavaMessages::post. An Android build calls it from
// its JNI_OnLoad, then installs create(vm) as the bridge.

#include <memory>
#include <string>

#include "engine/platform/java_bridge.h"

struct JavaVM_;
struct JNIEnv_;

namespace engine {

class JniBridge {
 public:
  // A bridge over a running VM. Calls from threads the VM does not know attach them first.
  static std::shared_ptr<JavaBridge> create(JavaVM_* vm);
  // Binds KilnPlayer.SendMessage to the engine. False (with the reason) when the class is missing.
  static bool registerNatives(JNIEnv_* env, std::string* error);
};

}  // namespace engine
