/*
 * Works out the per-user data folder afresh on each call, from the override or else the
 * environment, and tries to create it before returning it.
 */
#include "engine/storage/user_data.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {
std::optional<std::filesystem::path> g_override;
}

std::filesystem::path UserData::directory() {
  std::filesystem::path dir;
  if (g_override) {
    dir = *g_override;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = std::filesystem::path(xdg) / "brickland";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::filesystem::path(home) / ".local" / "share" / "brickland";
  } else {
    dir = std::filesystem::current_path() / "brickland-data";
  }
  // With an error code a failed creation does not throw; the path comes back either way, so having
  // it does not prove the folder exists.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

void UserData::setDirectory(const std::filesystem::path& dir) { g_override = dir; }
void UserData::resetDirectory() { g_override.reset(); }

}  // namespace engine
