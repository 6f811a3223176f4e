#pragma once
// The SDK's door to the Android runtime (the current activity, its asset manager, Java methods by
// name). Desktop builds have none installed; the Android build installs its implementation at start
// with AndroidJavaBridge::Install, and everything that needs Java asks Current() first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QGame {

class AndroidJavaBridge {
 public:
  virtual ~AndroidJavaBridge() = default;

  // list(dir) of the application context's asset manager; nullopt when the call failed.
  virtual std::optional<std::vector<std::string>> ListAssets(const std::string& dir) = 0;
  // A void instance method of the current activity, called with text arguments.
  virtual void CallActivity(const std::string& methodName, const std::vector<std::string>& args) = 0;
  // A void static method of the activity's class.
  virtual void CallActivityStatic(const std::string& methodName, const std::vector<std::string>& args) = 0;

  static AndroidJavaBridge* Current();
  static void Install(std::shared_ptr<AndroidJavaBridge> bridge);
  // This door over the engine's Java bridge (engine/platform/java_bridge.h), as the Android build
  // installs it: the listing through the player class's listAssets, the calls on the activity read
  // from its currentActivity. Null while the engine has no Java bridge.
  static std::shared_ptr<AndroidJavaBridge> OverEngineJavaBridge();
};

}  // namespace QGame
