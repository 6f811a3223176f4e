/*
 * Supplies a device id and a quick network check, each of which can be overridden. The id is a
 * hash of the machine id, or failing that a random value kept in the preferences, and it is
 * computed once and cached. One mutex guards the overrides and the cached id.
 */
#include "sdk/services/device_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fstream>
#include <mutex>

#include "engine/storage/preferences.h"

namespace QGame {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_idOverride;
std::optional<bool> g_reachOverride;
std::optional<std::string> g_cachedId;

// Writes the high half of each byte first, so 0xAF gives "af".
std::string hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// Takes the first line of the first file that has a non-empty one; an empty result sends the
// caller to the random id.
std::string readMachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
  }
  return "";
}

// Changing the prefix or the digest length would change the id of every device that has a machine
// id.
std::string hashedId(const std::string& machineId) {
  const std::string input = "brickland.qgame-sdk:" + machineId;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr) != 1) return "";
  return hex(digest, 16);  // 32 hex digits are plenty for an id
}

// Sixteen random bytes give 32 digits, the same length as the hashed id. Once stored, the value is
// reused instead of drawn again.
std::string storedRandomId() {
  engine::Preferences& prefs = engine::Preferences::instance();
  std::string id = prefs.getString(DeviceInfo::kStoredIdKey);
  if (!id.empty()) return id;
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  id = hex(bytes, sizeof bytes);
  prefs.setString(DeviceInfo::kStoredIdKey, id);
  return id;
}

}  // namespace

std::string DeviceInfo::UniqueId() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The override is checked before the cache and never written to it, so removing it brings the
  // computed id back.
  if (g_idOverride) return *g_idOverride;
  if (!g_cachedId) {
    const std::string machine = readMachineId();
    std::string id = machine.empty() ? "" : hashedId(machine);
    if (id.empty()) id = storedRandomId();
    g_cachedId = id;
  }
  return *g_cachedId;
}

// Sends nothing: it looks for an interface other than loopback that is up, running and has an IPv4
// or IPv6 address.
bool DeviceInfo::InternetReachable() {
  {
    // The lock ends with this block, so the interface scan runs without holding it.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_reachOverride) return *g_reachOverride;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // getifaddrs() may list an interface without an address.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

void DeviceInfo::SetUniqueIdOverride(std::optional<std::string> id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_idOverride = std::move(id);
}

void DeviceInfo::SetReachabilityOverride(std::optional<bool> reachable) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_reachOverride = reachable;
}

}  // namespace QGame
