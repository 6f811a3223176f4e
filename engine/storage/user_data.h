#pragma once
// The user data directory: where the preferences store and other per-user files live.
// Default: $XDG_DATA_HOME/brickland, else $HOME/.local/share/brickland, else ./brickland-data.

#include <filesystem>

namespace engine {

class UserData {
 public:
  static std::filesystem::path directory();
  // Overrides the directory (the --data-dir flag, tests). Created on first use when missing.
  static void setDirectory(const std::filesystem::path& dir);
  static void resetDirectory();
};

}  // namespace engine
