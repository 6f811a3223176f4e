#pragma once
// One JVM for the whole test program (a process can start only one), with CheckJNI on, the test
// classes on its class path, the engine's native entry registered, the JNI bridge installed and a
// FakeActivity as the player class's current activity.

#include <jni.h>

#include <string>

#include "engine/platform/java_bridge.h"

namespace jnitest {

JNIEnv* env();
// The FakeActivity object, through the bridge.
engine::JavaObjectRef activity();
// Runs a no-argument method of the fake activity that returns nothing or text.
void callActivity(const std::string& method);
std::string activityText(const std::string& method);

}  // namespace jnitest
