#pragma once
// What the SDK knows about the device on a desktop build:
//   - the unique identifier: /etc/machine-id (or /var/lib/dbus/machine-id) hashed with SHA-256
//     under an application-specific prefix, so the raw machine id never leaves the process; where
//     neither file exists, a random id made once and kept in the preferences store;
//   - internet reachability: whether a network interface other than loopback is up and has an
//     address (no traffic is sent to find out).
// Both can be overridden (tests, and platform code that knows better).

#include <optional>
#include <string>

namespace QGame {

class DeviceInfo {
 public:
  static constexpr const char* kStoredIdKey = "QGAME_SDK_DEVICE_UNIQUE_ID";

  static std::string UniqueId();
  static bool InternetReachable();

  static void SetUniqueIdOverride(std::optional<std::string> id);
  static void SetReachabilityOverride(std::optional<bool> reachable);
};

}  // namespace QGame
