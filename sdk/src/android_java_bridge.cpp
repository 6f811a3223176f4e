#include "sdk/android_java_bridge.h"

namespace QGame {
namespace {
std::shared_ptr<AndroidJavaBridge> g_bridge;
}

AndroidJavaBridge* AndroidJavaBridge::Current() { return g_bridge.get(); }
void AndroidJavaBridge::Install(std::shared_ptr<AndroidJavaBridge> bridge) { g_bridge = std::move(bridge); }

}  // namespace QGame
